#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the whole program for 64-bit Windows with MinGW-w64 (posix threads, static
# runtime): the core libraries, arbplay.exe, arbdemo.exe against the Qt kit of
# scripts/qt-windows.sh (built first when it is missing), and every test. Then runs the tests under
# Wine, in a Wine prefix inside the build folder and without a display: the window's on Qt's
# offscreen platform. Installs what is missing first. Ends with ctest's summary line. Each stage
# says how long it took (scripts/stage_timer.sh).
#
#   scripts/test-windows.sh            # build/test-windows, 2 jobs
#   JOBS=4 scripts/test-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test-windows"
jobs="${JOBS:-2}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
source "$root/scripts/stage_timer.sh"

# MinGW-w64 with posix threads, Wine, GoogleTest's sources and fonts to build and test with.
stage "Windows packages" bash "$root/scripts/deps.sh" cmake make g++-mingw-w64-x86-64-posix \
  wine64 googletest fonts-dejavu-core
kit="$(stage "Windows Qt kit" bash "$root/scripts/qt-windows.sh" | tail -n 1)"
source "$root/scripts/compiler_cache.sh"

# A Wine prefix of its own, made once; no display, no Mono or Gecko installer, no debug chatter.
# The build runs the test programs too (to list their tests), so Wine is ready before it. The
# server stays up for the whole run instead of starting again for every program.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$build"
make_wine_prefix() { "$wine" wineboot --init >/dev/null 2>&1 && "$wineserver" -w; }
[[ -f "$WINEPREFIX/system.reg" ]] || stage "Wine prefix" make_wine_prefix
"$wineserver" -p 2>/dev/null || true # already up from an earlier run: keep it
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first program of a session starts Wine's services; two test programs racing to do that
# can hang, so one harmless program does it alone.
"$wine" cmd /c exit

# The programs find the Qt DLLs and the MinGW-w64 runtime on Windows' search path, and the offscreen
# platform its fonts in a folder of its own; Wine maps the whole file system as Z:, and hands a
# Windows program no QT_ variable but passes WINEQT_x on as QT_x.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
gcc_runtime="$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix | tail -n 1)"
export WINEPATH="$(windows_path "$kit/bin");$(windows_path /usr/x86_64-w64-mingw32/lib)"\
";$(windows_path "$gcc_runtime")"
# The offscreen platform takes the first family of its font folder for a family it does not know
# ("Sans Serif"): a folder of the plain sans and mono faces only, so that is DejaVu Sans rather
# than a mathematical face with twice the line height.
fonts="$build/fonts"
mkdir -p "$fonts"
ln -sf /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold,Mono,Mono-Bold}.ttf "$fonts/"
export WINEQT_QPA_FONTDIR="$(windows_path "$fonts")"

# A folder configured for another kit (or none) starts again: CMake keeps its first toolchain.
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -qF "$kit/" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
build() {
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=Release -DARB_APP=ON -DARB_BENCH=OFF \
    -DARB_GTEST_SOURCE=/usr/src/googletest >/dev/null && cmake --build "$build" -j"$jobs"
}
stage "Windows build" build

status=0
stage "Windows tests" ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 ||
  status=$?

# What did not run here and why, from the programs' own skip lines: Qt Test's "SKIP   :" lines,
# and GoogleTest's "[  SKIPPED ]" lines with the reason on the line before.
echo "Skipped under Wine:"
awk '/^SKIP   :/ { print "  " $0 }
     /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { sub(/ \([0-9]+ ms\)$/, ""); print "  " $4 ": " reason }
     { reason = $0 }' "$build/Testing/Temporary/LastTest.log" | sort -u
exit "$status"
