#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Qt kit the window needs on 64-bit Windows (Core, Gui, Widgets, Test and the windows and
# offscreen platforms, as DLLs) from Debian's own qt6-base source, cross-compiled with MinGW-w64.
# Debian ships no Qt for Windows, and a cross build needs host tools of the same version, which
# qt6-base-dev brings: so the source is the one of the host's Qt.
#
# The kit goes to a cache folder named by Qt's version and a hash of the configure line, the
# patches and the toolchain file, and is reused when present. When it is not, an archive of that
# very kit (scripts/qt_kit_archive.sh) is restored where one lies in the archive folders, since
# building takes an hour of a machine; else it is built. Restore and build run under one lock and
# mark the kit complete only at their end, so a run cut short leaves nothing that looks usable. The
# last line printed is the kit's folder.
#
#   scripts/qt-windows.sh                      # ~/.cache/arbdemo/qt-<version>-mingw-<hash>
#   ARB_QT_CACHE=/some/folder JOBS=4 scripts/qt-windows.sh
#   ARB_QT_ARCHIVES=/a:/b scripts/qt-windows.sh  # archive folders; default ../shared/qt-kit
#   scripts/qt-windows.sh --archive DIR        # the kit, then DIR/qt-<version>-mingw-<hash>.tar.xz
#   scripts/qt-windows.sh --no-build           # from the cache or an archive, else fail (exit 3)
#   scripts/qt-windows.sh --name               # the kit's name only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${ARB_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/arbdemo}"
jobs="${JOBS:-$(nproc)}"
started=$SECONDS
source "$root/scripts/qt_kit_archive.sh"

mode=obtain archive_folder=""
case "${1:-}" in
  "") ;;
  --archive) mode=archive archive_folder="${2:?--archive needs a folder}" ;;
  --no-build | --name) mode="${1#--}" ;;
  *) echo "usage: $0 [--archive DIR | --no-build | --name]" >&2; exit 1 ;;
esac

say() { kit_archive_say "$@"; }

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
name="qt-$qt_version-mingw-$key"
kit="$cache/$name"
if [[ "$mode" == name ]]; then
  echo "$name"
  exit 0
fi

# The kit is in place: the last line is its folder, or with --archive the archive's path.
kit_ready() {
  if [[ "$mode" == archive ]]; then
    write_kit_archive "$kit" "$archive_folder"
  else
    echo "$kit"
  fi
  exit 0
}

if [[ -f "$kit/.complete" ]]; then
  say "kit in place ($((SECONDS - started)) s)"
  kit_ready
fi

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
flock -n 9 || { say "waiting for the kit's lock" && flock 9; }
if [[ -f "$kit/.complete" ]]; then # restored or built by whoever held the lock
  kit_ready
fi

bash "$root/scripts/deps.sh" xz-utils
mapfile -t archive_folders < <(kit_archive_folders "$root")
looked=() refused=0
for folder in ${archive_folders[@]+"${archive_folders[@]}"}; do
  looked+=("$folder")
  [[ -f "$folder/$name.tar.xz" ]] || continue
  if restore_kit "$folder/$name.tar.xz" "$kit"; then
    kit_ready
  fi
  refused=$((refused + 1))
done
if ((${#looked[@]})); then
  say "no$( ((refused)) && echo ' usable') archive $name.tar.xz in $(IFS=:; echo "${looked[*]}");" \
    "the kit will be built"
else
  say "no archive folder (ARB_QT_ARCHIVES, ../shared/qt-kit); the kit will be built"
fi
if [[ "$mode" == no-build ]]; then
  say "not building it (--no-build)"
  exit 3
fi

bash "$root/scripts/deps.sh" cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix qt6-base-dev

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
kit_ready
