# SPDX-License-Identifier: MIT
# Sourced by scripts/qt-windows.sh: a built Qt kit packed as one archive with its SHA-256 beside it,
# and unpacked again in another cache, so that a new machine spends a minute on the kit, not an hour.
#
# An archive `qt-<version>-mingw-<key>.tar.xz` holds the folder of that name, `.complete` marker
# included; `<archive>.sha256` holds its SHA-256 in sha256sum's format. A restore uses an archive
# only when the checksum matches, it unpacks whole and the kit inside is marked complete; it unpacks
# beside the cache's kit and moves into place in one step, so a kit is either whole or absent.

# Says one line on standard error (qt-windows.sh's own `say`).
kit_archive_say() { printf 'qt-windows: %s\n' "$*" >&2; }

# The folders to look in for an archive, one a line: those ARB_QT_ARCHIVES names (colon-separated),
# else the shared folder beside the checkout and, for a clone of a checkout on this machine, beside
# that checkout (CI runs in a fresh clone wherever it is made).
kit_archive_folders() { # checkout
  local checkout="$1" origin folder
  if [[ -n "${ARB_QT_ARCHIVES+set}" ]]; then
    tr ':' '\n' <<<"$ARB_QT_ARCHIVES" | sed '/^$/d'
    return
  fi
  local candidates=("$checkout/../shared/qt-kit")
  origin="$(git -C "$checkout" remote get-url origin 2>/dev/null || true)"
  [[ -d "$origin" ]] && candidates+=("$origin/../shared/qt-kit")
  for folder in "${candidates[@]}"; do
    [[ -d "$folder" ]] && (cd "$folder" && pwd)
  done | awk '!seen[$0]++'
}

# Rewrites the few files that name the folder the kit was installed in: the pkg-config files, one of
# Qt's CMake files for building Qt itself, and qmake's target_qt.conf, whose host paths are relative
# to the kit's depth. The CMake package files the window's build reads find their place themselves.
relocate_kit() { # unpacked-kit-folder final-kit-folder
  local kit="$1" final="$2" old pattern replacement
  old="$(sed -n 's/^prefix=//p' "$kit/lib/pkgconfig/Qt6Core.pc" 2>/dev/null)"
  [[ -n "$old" && "$old" != "$final" ]] || return 0
  pattern="$(printf '%s' "$old" | sed 's/[][\.*^$|]/\\&/g')"
  replacement="$(printf '%s' "$final" | sed 's/[\&|]/\\&/g')"
  grep -rlIF --null -e "$old" "$kit" | xargs -0 -r sed -i "s|$pattern|$replacement|g"
  local conf="$kit/bin/target_qt.conf" host
  [[ -f "$conf" ]] || return 0
  # HostPrefix is relative to bin/, HostData to HostPrefix; the host's Qt stays where it is.
  host="$(realpath -m "$old/bin/$(sed -n 's/^HostPrefix=//p' "$conf")")"
  sed -i -e "s|^HostPrefix=.*|HostPrefix=$(realpath -m --relative-to="$final/bin" "$host")|" \
    -e "s|^HostData=.*|HostData=$(realpath -m --relative-to="$host" "$final")|" "$conf"
}

# Unpacks `archive` as the kit `final` (a folder named as the archive, in the cache), or says in one
# line why it does not and leaves nothing behind. The caller holds the kit's lock.
restore_kit() { # archive final-kit-folder
  local archive="$1" final="$2" started=$SECONDS
  local name unpack expected actual
  name="$(basename "$final")"
  if [[ ! -f "$archive.sha256" ]]; then
    kit_archive_say "not using $archive: no $(basename "$archive").sha256 beside it"
    return 1
  fi
  expected="$(awk 'NR == 1 { print $1 }' "$archive.sha256")"
  actual="$(sha256sum <"$archive" | cut -d' ' -f1)"
  if [[ "$actual" != "$expected" ]]; then
    kit_archive_say "not using $archive: its SHA-256 is $actual, the .sha256 file says" \
      "${expected:-nothing}"
    return 1
  fi
  unpack="$(mktemp -d "$(dirname "$final")/.restore-$name.XXXXXX")"
  local failure=""
  if ! tar -xJf "$archive" -C "$unpack" --no-same-owner 2>"$unpack.log"; then
    failure="it does not unpack ($(grep -v '^tar: Exiting' "$unpack.log" | head -n 1))"
  elif [[ ! -f "$unpack/$name/.complete" ]]; then
    failure="it holds no complete kit (no $name/.complete)"
  fi
  if [[ -n "$failure" ]]; then
    rm -rf "$unpack" "$unpack.log"
    kit_archive_say "not using $archive: $failure"
    return 1
  fi
  relocate_kit "$unpack/$name" "$final"
  rm -rf "$final"
  if ! mv "$unpack/$name" "$final"; then
    rm -rf "$unpack" "$unpack.log"
    kit_archive_say "not using $archive: the kit could not be moved into $final"
    return 1
  fi
  rm -rf "$unpack" "$unpack.log"
  kit_archive_say "kit restored from $archive in $((SECONDS - started)) s"
}

# Packs the complete kit `kit` into `folder` as qt-<version>-mingw-<key>.tar.xz with its .sha256;
# written under temporary names and renamed, so a cut-short run leaves no archive that looks whole.
write_kit_archive() { # kit-folder folder
  local kit="$1" folder="$2" name archive
  name="$(basename "$kit")"
  archive="$folder/$name.tar.xz"
  mkdir -p "$folder"
  tar -C "$(dirname "$kit")" -cf - "$name" | xz -T0 -6 >"$archive.part"
  (cd "$folder" && sha256sum "$name.tar.xz.part" | sed 's/\.part$//' >"$name.tar.xz.sha256.part")
  mv "$archive.part" "$archive"
  mv "$archive.sha256.part" "$archive.sha256"
  kit_archive_say "archive written: $archive ($(du -h "$archive" | cut -f1)), with its .sha256"
  echo "$archive"
}
