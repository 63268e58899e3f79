#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the tests, the benchmarks and the package need, when any
# is missing; or, given package names, those.
set -euo pipefail
packages=(cmake g++ make clang libclang-rt-dev qt6-base-dev libgl-dev libgtest-dev fonts-dejavu-core
          clang-format dpkg-dev file libxcb1-dev xvfb xauth)
if (($#)); then
  packages=("$@")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
