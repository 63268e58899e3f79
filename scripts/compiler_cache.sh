# SPDX-License-Identifier: MIT
# Sourced by the build scripts: compiles through ccache, so a second run, or a fresh clone on the
# same machine, recompiles only what changed. Paths are taken relative to the repository, so a
# clone elsewhere finds the same entries.
bash "$root/scripts/deps.sh" ccache
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
ccache --max-size=20G >/dev/null
