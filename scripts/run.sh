#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds both programs (the window, arbdemo, and the command-line
# player, arbplay), says where arbplay is, and starts the window. Without arguments it opens on
# the examples, the sine loaded; otherwise the arguments go to the program (a table or a folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DARB_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target arbdemo arbplay -j"$(nproc)"
echo "arbplay, the command-line player, is $root/build/release/cli/arbplay (--help lists its options)."
if [[ $# -eq 0 ]]; then
  set -- "$root/examples/sine-with-header.tsv"
fi
exec "$root/build/release/app/arbdemo" "$@"
