#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test twice: in an optimised build, and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. The second runs even when the first
# fails, so one run shows every failure; the script fails at the end if either did.
# Before building, scripts/check_tree.sh checks format, licence lines and layer includes. Each
# stage says how long it took (scripts/stage_timer.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/stage_timer.sh"
stage "packages" bash "$root/scripts/deps.sh"
stage "tree check" bash "$root/scripts/check_tree.sh"
source "$root/scripts/compiler_cache.sh"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

build() { # build-dir, extra cmake args...
  local dir="$1"; shift
  # Chained: called where a failure is caught, a function does not stop at a failing line.
  cmake -S "$root" -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j"$jobs"
}
run_suite() { # name, build-dir, extra cmake args...
  local name="$1" dir="$2"; shift 2
  stage "$name build" build "$dir" "$@" &&
    stage "$name tests" ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

failed=()
echo "== optimised build =="
# Release, as run.sh, bench.sh and package.sh build it: -O3 brings warnings of its own.
run_suite "optimised" "$root/build/test-release" -DCMAKE_BUILD_TYPE=Release -DARB_BENCH=ON ||
  failed+=("optimised")
echo "== sanitizer build (ASan + UBSan) =="
run_suite "sanitizer" "$root/build/test-asan" -DCMAKE_BUILD_TYPE=Debug -DARB_SANITIZE=ON -DARB_BENCH=OFF ||
  failed+=("sanitizer")
if ((${#failed[@]})); then
  echo "FAILED: the ${failed[*]} build's tests (see above)" >&2
  exit 1
fi
