# SPDX-License-Identifier: MIT
# Sourced by the test scripts: `stage NAME COMMAND...` runs COMMAND and says on standard error how
# long it took, one line, so the slowest part of a run is seen at a glance. Where ARB_STAGE_TIMES
# names a file (.ci/run sets it), each line is added there too, and `stage_summary` lists them all.
# COMMAND should be a program or a function whose steps are chained with &&: called under
# `||`, a function does not stop at a failing line.

stage_line() { # seconds name status
  printf '%-24s %3d min %2d s%s' "$2" $(($1 / 60)) $(($1 % 60)) "$( (($3)) && echo '  FAILED')"
}

stage() { # name command...
  local name="$1" started=$SECONDS status=0
  shift
  "$@" || status=$?
  local seconds=$((SECONDS - started))
  printf 'stage: %s\n' "$(stage_line "$seconds" "$name" "$status")" >&2
  if [[ -n "${ARB_STAGE_TIMES:-}" ]]; then
    printf '%s\t%s\t%s\n' "$seconds" "$name" "$status" >>"$ARB_STAGE_TIMES"
  fi
  return "$status"
}

stage_summary() { # whole-run-seconds
  [[ -s "${ARB_STAGE_TIMES:-}" ]] || return 0
  echo "Stage times, in the order they ran:"
  local seconds name status
  while IFS=$'\t' read -r seconds name status; do
    echo "  $(stage_line "$seconds" "$name" "$status")"
  done <"$ARB_STAGE_TIMES"
  echo "  $(stage_line "$1" "whole run" 0)"
}
