#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the programs in release without tests or benchmarks and makes the Debian package
# (build/package/arbdemo_<version>_<arch>.deb). Install it with: apt-get install ./<file>.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
build="$root/build/package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DARB_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack)
ls "$build"/*.deb
