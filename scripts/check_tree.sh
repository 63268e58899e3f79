#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the source tree before anything is built, in a second or two:
#   - every C/C++ file is formatted as .clang-format says;
#   - every source file (C/C++, CMake, shell) starts with its SPDX licence line;
#   - every folder includes only what docs/architecture.md's table says it may (the one statement
#     of those rules; the code below enforces it, so change both together).
# Prints one line per problem, naming the file and the fix, and fails if there is any.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root" || exit 2

# Every file of the tree except build folders, git's own and the fuzz and hostile corpora (data).
tree_files() { # find-name-patterns...
    local names=() first=1
    for pattern in "$@"; do
        ((first)) || names+=(-o)
        names+=(-name "$pattern")
        first=0
    done
    find . \( -path './build*' -o -path './.git' -o -name corpus \) -prune -o \
        -type f \( "${names[@]}" \) -print | sed 's|^\./||' | sort
}

problems=0
problem() {
    echo "check_tree: $*"
    problems=$((problems + 1))
}

mapfile -t cxx_files < <(tree_files '*.cpp' '*.h' '*.c')
mapfile -t build_files < <(tree_files 'CMakeLists.txt' '*.cmake' '*.sh')
build_files+=(.ci/run)

# Format.
if ! command -v clang-format >/dev/null; then
    problem "clang-format is not installed; run: bash scripts/deps.sh"
else
    while IFS= read -r file; do
        problem "$file: not formatted; run: clang-format -i $file"
    done < <(clang-format --dry-run -Werror "${cxx_files[@]}" 2>&1 |
        sed -n 's|^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*|\1|p' | sort -u)
fi

# Licence line.
for file in "${cxx_files[@]}"; do
    IFS= read -r first <"$file"
    [[ "$first" == "// SPDX-License-Identifier: MIT" ]] ||
        problem "$file: first line must be '// SPDX-License-Identifier: MIT'; add it at the top"
done
for file in "${build_files[@]}"; do
    { IFS= read -r first; IFS= read -r second; } <"$file"
    [[ "$first" == "#!"* ]] && first="$second"
    [[ "$first" == "# SPDX-License-Identifier: MIT" ]] ||
        problem "$file: must start with '# SPDX-License-Identifier: MIT' (after any #! line); add it"
done

# Includes. A quoted include names a header of the project: "layer/x.h", or "x.h" beside the file.
allowed_layers() { # folder -> the layers its files may include (docs/architecture.md)
    case "$1" in
    files) echo "files platform" ;;
    table) echo "table files platform" ;;
    board) echo "board files platform" ;;
    output) echo "output table board files platform" ;;
    monitor) echo "monitor output table board files platform" ;;
    gen) echo "gen output table board files platform" ;;
    cli) echo "cli gen monitor output table board files platform" ;;
    app) echo "app gen monitor output table board files platform" ;;
    esac
}
for layer in files table board output monitor gen cli app; do
    [[ -d "$layer" ]] || continue
    allowed=" $(allowed_layers "$layer") "
    while IFS=: read -r file line text; do
        if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<(Q|qt|q[a-z0-9_]*\.h\>) ]]; then
            [[ "$layer" == app ]] ||
                problem "$file:$line: $layer/ must not include Qt; keep Qt in app/ and pass plain values down"
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"\.\./ ]]; then
            problem "$file:$line: include a header of another folder by its layer path (\"table/x.h\"), not by ../"
        elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
            target="${BASH_REMATCH[1]}"
            [[ "$allowed" == *" $target "* ]] ||
                problem "$file:$line: $layer/ may include only$(sed 's| \([a-z]*\)| \1/|g' <<<"${allowed% }"); it includes $target/, a layer above or beside it: move the code or pass it in from above"
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$layer" --include='*.cpp' --include='*.h' --include='*.c')
done

# Inside app/: its parts' rows of the same table.
allowed_app_parts() { # part of app/ -> the parts of app/ its files may include
    case "$1" in
    shared) echo "shared" ;;
    window) echo "window shared" ;;
    monitor) echo "monitor shared" ;;
    esac
}
for part in shared window monitor; do
    [[ -d "app/$part" ]] || continue
    allowed=" $(allowed_app_parts "$part") "
    while IFS=: read -r file line text; do
        [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"app/([a-z_]+)/ ]] || continue
        [[ "$allowed" == *" ${BASH_REMATCH[1]} "* ]] ||
            problem "$file:$line: app/$part/ may include only$(sed 's| \([a-z]*\)| app/\1/|g' <<<"${allowed% }"); it includes app/${BASH_REMATCH[1]}/: pass it in from app/start_window or move the code to app/shared/"
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "app/$part" --include='*.cpp' --include='*.h')
done

if ((problems)); then
    echo "check_tree: $problems problem(s); fix them before building"
    exit 1
fi
echo "check_tree: ${#cxx_files[@]} C/C++ files formatted, licence lines and layer includes in order"
