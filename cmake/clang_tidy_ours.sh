#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy for one source of the analysis build (cmake/analyze.cmake), which CMake runs as
#   clang_tidy_ours.sh BINARY_DIR CLANG_TIDY [OPTION...] SOURCE -- COMPILE-COMMAND...
# A source inside the build folder is generated (moc's output), not ours to check: it passes
# unchecked. CMake 3.27's SKIP_LINTING could say so instead; the project needs only 3.25.
set -euo pipefail
binary_dir="$1"
shift
args=("$@")
for ((i = 1; i < ${#args[@]}; i++)); do
    if [[ "${args[i]}" == -- ]]; then
        [[ "${args[i - 1]}" == "$binary_dir"/* ]] && exit 0
        break
    fi
done
exec "$@"
