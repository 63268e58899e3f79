#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows Qt kit restored from an archive by scripts/qt-windows.sh, on a small kit of its own
# making (the files that name the kit's folder, the completion marker): a sound archive is restored
# into an empty cache and its folder names rewritten for that cache, a damaged one is never used in
# part, and an archive written with --archive restores elsewhere. Runs with --no-build, so a case
# that would build the kit fails instead; nothing is downloaded.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
script="$root/scripts/qt-windows.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

name="$(bash "$script" --name)" || { echo "FAIL: --name"; exit 1; }
[[ "$name" =~ ^qt-[0-9.]+-mingw-[0-9a-f]{12}$ ]] || fail "--name gave '$name'"

# A kit as the build leaves it in /original/cache: qmake's and pkg-config's files name that folder.
make_kit() { # folder-to-create-the-kit-in, with-marker(yes|no)
  local kit="$1/$name"
  mkdir -p "$kit/bin" "$kit/lib/pkgconfig" "$kit/lib/cmake/Qt6"
  printf 'prefix=/original/cache/%s\nlibdir=${prefix}/lib\n' "$name" >"$kit/lib/pkgconfig/Qt6Core.pc"
  printf '[Paths]\nPrefix=../\nHostPrefix=../../../../usr\nHostBinaries=lib/qt6/bin\n%s\n%s\n' \
    "HostData=../original/cache/$name" "TargetSpec=win32-g++" >"$kit/bin/target_qt.conf"
  echo 'get_filename_component(_qt6_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)' \
    >"$kit/lib/cmake/Qt6/Qt6Config.cmake"
  [[ "$2" == no ]] || touch "$kit/.complete"
}

# An archive of `name` in `folder`, spoiled as `how` says.
make_archive() { # folder how
  local folder="$1" how="$2" source="$work/source-$RANDOM$RANDOM"
  mkdir -p "$folder" "$source"
  local inside="$name"
  case "$how" in
    no-marker) make_kit "$source" no ;;
    other-folder) make_kit "$source" yes; mv "$source/$name" "$source/qt-other"; inside=qt-other ;;
    *) make_kit "$source" yes ;;
  esac
  local archive="$folder/$name.tar.xz"
  tar -C "$source" -cJf "$archive" "$inside"
  case "$how" in
    truncated) head -c 200 "$archive" >"$archive.cut" && mv "$archive.cut" "$archive" ;;
  esac
  (cd "$folder" && sha256sum "$name.tar.xz" >"$name.tar.xz.sha256")
  case "$how" in
    no-checksum) rm "$archive.sha256" ;;
    changed-after-checksum) printf 'x' >>"$archive" ;;
  esac
}

# Runs the script on an empty cache, with ARB_QT_ARCHIVES as given; sets out, err and status.
run_script() { # cache archives args...
  local cache="$1" archives="$2"
  shift 2
  out="$(ARB_QT_CACHE="$cache" ARB_QT_ARCHIVES="$archives" bash "$script" "$@" 2>"$work/err")"
  status=$?
  err="$(cat "$work/err")"
}

# A restored kit is complete, names its new folder, and left nothing else in the cache.
check_restored() { # case cache
  local case="$1" kit="$2/$name"
  [[ "$status" == 0 && "$out" == "$kit" ]] || fail "$case: exit $status, printed '$out'; $err"
  [[ -f "$kit/.complete" ]] || fail "$case: no .complete in $kit"
  [[ "$err" == *"kit restored from "*" in "*" s"* ]] || fail "$case: said '$err'"
  grep -qx "prefix=$kit" "$kit/lib/pkgconfig/Qt6Core.pc" ||
    fail "$case: pkg-config prefix is $(grep prefix= "$kit/lib/pkgconfig/Qt6Core.pc")"
  # What qmake itself reads from the moved kit: its own folder, and the host's tools where they are.
  local qmake=/usr/lib/qt6/bin/qmake
  if [[ -x "$qmake" ]]; then
    local data host
    data="$("$qmake" -qtconf "$kit/bin/target_qt.conf" -query QT_HOST_DATA)"
    host="$("$qmake" -qtconf "$kit/bin/target_qt.conf" -query QT_HOST_PREFIX)"
    [[ "$(realpath -m "$data")" == "$kit" ]] || fail "$case: qmake's QT_HOST_DATA is $data"
    [[ "$(realpath -m "$host")" == /usr ]] || fail "$case: qmake's QT_HOST_PREFIX is $host"
  fi
  [[ -z "$(find "$2" -mindepth 1 -maxdepth 1 ! -name "$name" ! -name "$name.lock")" ]] ||
    fail "$case: left behind: $(ls -A "$2")"
}

# A refused archive leaves no kit, the reason in one line, and the build announced.
check_refused() { # case cache reason
  local case="$1" cache="$2" reason="$3"
  [[ "$status" == 3 ]] || fail "$case: exit $status, expected 3 (not built); $err"
  [[ ! -e "$cache/$name" ]] || fail "$case: a kit was left in the cache"
  [[ -z "$(find "$cache" -mindepth 1 -maxdepth 1 -name '.restore-*')" ]] ||
    fail "$case: an unpacked archive was left in the cache"
  [[ "$err" == *"$reason"* ]] || fail "$case: expected '$reason' in: $err"
  [[ "$err" == *"the kit will be built"* ]] || fail "$case: the build is not announced: $err"
}

run_script "$work/cache-sound" "$work/sound" --no-build
check_refused "no archive" "$work/cache-sound" "no archive $name.tar.xz in $work/sound"

make_archive "$work/sound" sound
run_script "$work/cache-sound" "$work/sound" --no-build
check_restored "sound archive" "$work/cache-sound"

# case | how the archive is spoiled | the reason given
cases=(
  "no checksum|no-checksum|no $name.tar.xz.sha256 beside it"
  "changed after its checksum|changed-after-checksum|its SHA-256 is"
  "truncated before its checksum|truncated|it does not unpack"
  "kit not marked complete|no-marker|it holds no complete kit"
  "another folder inside|other-folder|it holds no complete kit"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case how reason <<<"$row"
  folder="$work/archives-$how"
  make_archive "$folder" "$how"
  run_script "$work/cache-$how" "$folder" --no-build
  check_refused "$case" "$work/cache-$how" "$reason"
  [[ "$err" == *"no usable archive $name.tar.xz in $folder;"* ]] || fail "$case: said '$err'"
done

# A damaged archive in the first folder gives way to a sound one in the next.
run_script "$work/cache-second" "$work/archives-truncated:$work/sound" --no-build
check_restored "second folder" "$work/cache-second"
[[ "$err" == *"not using $work/archives-truncated/$name.tar.xz"* ]] ||
  fail "second folder: the damaged archive is not named: $err"

# --archive packs the restored kit, and that archive restores into a third cache.
run_script "$work/cache-sound" "" --archive "$work/written"
[[ "$status" == 0 && "$out" == "$work/written/$name.tar.xz" && -f "$out.sha256" ]] ||
  fail "--archive: exit $status, printed '$out'; $err"
(cd "$work/written" && sha256sum --quiet -c "$name.tar.xz.sha256") || fail "--archive: checksum"
run_script "$work/cache-third" "$work/written" --no-build
check_restored "archive written by --archive" "$work/cache-third"

if ((failures)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all kit restore cases passed"
