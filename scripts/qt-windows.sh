#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Qt kit the window needs on 64-bit Windows (Core, Gui, Widgets, Test and the windows and
# offscreen platforms, as DLLs) from Debian's own qt6-base source, cross-compiled with MinGW-w64.
# Debian ships no Qt for Windows, and a cross build needs host tools of the same version, which
# qt6-base-dev brings: so the source is the one of the host's Qt.
#
# The kit goes to a cache folder named by Qt's version and a hash of the configure line, the
# patches and the toolchain file, and is reused when present. A build runs under a lock and marks
# the kit complete only at its end, so a run cut short leaves nothing that looks usable. The last
# line printed is the kit's folder.
#
#   scripts/qt-windows.sh                      # ~/.cache/arbdemo/qt-<version>-mingw-<hash>
#   ARB_QT_CACHE=/some/folder JOBS=4 scripts/qt-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${ARB_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/arbdemo}"
jobs="${JOBS:-$(nproc)}"
started=$SECONDS

say() { printf 'qt-windows: %s\n' "$*" >&2; }

# Only what the window and its tests use; each feature left out is build time saved. The direct2d
# paint engine and DirectWrite 3 fonts are off because Qt 6.4's windows platform refers to the
# DirectWrite 3 font database whenever its headers exist, while the library builds it only with
# Direct2D; the GDI and FreeType font paths serve the window.
configure_options=(
  -release -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-libjpeg
  -qt-zlib -qt-libpng -qt-pcre -qt-freetype -qt-harfbuzz -qt-doubleconversion
  -no-feature-network -no-feature-sql -no-feature-concurrent -no-feature-xml
  -no-feature-printsupport -no-feature-vulkan -no-feature-tabletevent
  -no-feature-direct2d -no-feature-directwrite3
)
toolchain="$root/cmake/mingw-w64.cmake"
patches=("$root"/packaging/windows/*.patch)
[[ -e "${patches[0]}" ]] || patches=()

installed_qt() { dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true; }
[[ -n "$(installed_qt)" ]] || bash "$root/scripts/deps.sh" qt6-base-dev
debian_version="$(installed_qt)"   # 6.4.2+dfsg-10
qt_version="${debian_version%%+*}" # 6.4.2

key="$({
  echo "$debian_version"
  printf '%s\n' "${configure_options[@]}"
  cat "$toolchain" ${patches[@]+"${patches[@]}"}
} | sha256sum | cut -c1-12)"
kit="$cache/qt-$qt_version-mingw-$key"

if [[ -f "$kit/.complete" ]]; then
  say "kit in place ($((SECONDS - started)) s)"
  echo "$kit"
  exit 0
fi

bash "$root/scripts/deps.sh" cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix qt6-base-dev
mkdir -p "$cache"
exec 9>"$cache/qt-$qt_version-mingw-$key.lock"
say "waiting for the build lock" && flock 9
if [[ -f "$kit/.complete" ]]; then # built by whoever held the lock
  echo "$kit"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$kit"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Debian's source of the installed version; a machine with only binary sources gets a deb-src
# entry for the archive it already uses.
if ! apt-get source --print-uris qt6-base="$debian_version" >/dev/null 2>&1; then
  say "adding deb-src entries for the Debian archive"
  sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
    sed 's/^Types: deb$/Types: deb-src/' >/etc/apt/sources.list.d/arbdemo-deb-src.sources
  if [[ ! -s /etc/apt/sources.list.d/arbdemo-deb-src.sources ]]; then
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/arbdemo-deb-src.list
    rm -f /etc/apt/sources.list.d/arbdemo-deb-src.sources
  fi
  apt-get update -qq
fi
say "fetching qt6-base $debian_version source"
(cd "$work" && apt-get source --download-only -qq qt6-base="$debian_version" 2>/dev/null)
dpkg-source -x --skip-patches "$work"/qt6-base_*.dsc "$work/src" >/dev/null
for p in ${patches[@]+"${patches[@]}"}; do
  say "applying $(basename "$p")"
  patch -d "$work/src" -p1 --quiet <"$p"
done

say "configuring ($(nproc) cores)"
mkdir -p "$work/build"
(cd "$work/build" && "$work/src/configure" -prefix "$kit" "${configure_options[@]}" -- \
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1 ||
  { tail -40 "$work/configure.log" >&2; exit 1; }
say "configured after $((SECONDS - started)) s; building with $jobs jobs"
# Ninja's own progress line, one in every hundred, so a long build shows that it moves.
cmake --build "$work/build" --parallel "$jobs" 2>&1 |
  awk '/^\[[0-9]+\/[0-9]+\]/ { if (++n % 100 == 1) { print "qt-windows: " $1 > "/dev/stderr"; fflush("/dev/stderr") }; next } { print }' \
    >"$work/build.log" || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
cp -r "$work/src/LICENSES" "$kit/LICENSES"
touch "$kit/.complete"
say "kit built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s: $(du -sh "$kit" | cut -f1)"
echo "$kit"
