#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows release: build/package-windows/arbdemo-<version>-win64.zip, a folder to unpack
# anywhere and start arbdemo.exe from. It holds the programs, the Qt libraries and plugins they
# load (as DLLs, so that users can replace them, with Qt's licence texts), the examples and the
# documents. Builds the Qt kit first when it is missing (scripts/qt-windows.sh).
#
#   scripts/package-windows.sh
#   JOBS=4 scripts/package-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/package-windows"
build="$out/build"
jobs="${JOBS:-$(nproc)}"

kit="$(bash "$root/scripts/qt-windows.sh" | tail -n 1)"
bash "$root/scripts/deps.sh" cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DARB_BENCH=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DQT_HOST_PATH=/usr >/dev/null
cmake --build "$build" -j"$jobs"

version="$(sed -n 's/^#define ARB_VERSION "\(.*\)"$/\1/p' "$build/generated/arb_version.h")"
name="arbdemo-$version-win64"
stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage"

programs=("$build/app/arbdemo.exe" "$build/cli/arbplay.exe")
[[ -f "$build/cli/arbgen.exe" ]] && programs+=("$build/cli/arbgen.exe")
for program in "${programs[@]}"; do
  x86_64-w64-mingw32-strip -o "$stage/$(basename "$program")" "$program"
done
# Qt finds its plugins in these folders beside the program.
mkdir -p "$stage/platforms" "$stage/styles"
cp "$kit/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$kit"/plugins/styles/*.dll "$stage/styles/" 2>/dev/null || true

# Every DLL the programs and plugins name that is not part of Windows itself: Qt's from the kit,
# the compiler's runtime from MinGW-w64. Followed until nothing new is named.
search=("$kit/bin" /usr/x86_64-w64-mingw32/lib /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
needs() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while ((${#queue[@]})); do
  file="${queue[0]}"
  queue=("${queue[@]:1}")
  while IFS= read -r dll; do
    [[ -f "$stage/$dll" ]] && continue
    for folder in "${search[@]}"; do
      if [[ -f "$folder/$dll" ]]; then
        x86_64-w64-mingw32-strip -o "$stage/$dll" "$folder/$dll"
        queue+=("$stage/$dll")
        break
      fi
    done # not found: one of Windows' own
  done < <(needs "$file")
done

cp -r "$root/examples" "$stage/examples"
cp "$root/README.md" "$root/LICENSE" "$root/CHANGELOG.md" "$stage/"
cp "$root/packaging/windows/README-windows.txt" "$stage/"
mkdir -p "$stage/licenses/qt"
cp "$kit"/LICENSES/* "$stage/licenses/qt/"
sed -i 's/$/\r/' "$stage/README-windows.txt" # Notepad of old shows LF-only text as one line

(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$out/$name.zip: $(du -h "$out/$name.zip" | cut -f1), $(find "$stage" -type f | wc -l) files"
