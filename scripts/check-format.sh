#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says; `clang-format -i FILE`
# lays one out so. Outside a git checkout, the C++ files of the source folders are checked.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
        -print | sort)
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-format.sh: the files above are not formatted (clang-format -i FILE)" >&2
    exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted as .clang-format says"
