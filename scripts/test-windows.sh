#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds everything below app/ for 64-bit Windows with MinGW-w64 (posix threads, static
# runtime): the core libraries, their tests and arbplay.exe. Then runs the tests under Wine, in a
# Wine prefix inside the build folder and without a display. Installs what is missing first. Ends
# with ctest's summary line.
#
#   scripts/test-windows.sh            # build/test-windows, 2 jobs
#   JOBS=4 scripts/test-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/test-windows"
jobs="${JOBS:-2}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# MinGW-w64 with posix threads, Wine, and GoogleTest's sources to build for Windows.
bash "$root/scripts/deps.sh" cmake make g++-mingw-w64-x86-64-posix wine64 googletest

# A Wine prefix of its own, made once; no display, no Mono or Gecko installer, no debug chatter.
# The build runs the test programs too (to list their tests), so Wine is ready before it. The
# server stays up for the whole run instead of starting again for every program.
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$build"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  "$wine" wineboot --init >/dev/null 2>&1
  "$wineserver" -w
fi
"$wineserver" -p 2>/dev/null || true # already up from an earlier run: keep it
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first program of a session starts Wine's services; two test programs racing to do that
# can hang, so one harmless program does it alone.
"$wine" cmd /c exit

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DARB_APP=OFF -DARB_BENCH=OFF \
  -DARB_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j"$jobs"

ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
