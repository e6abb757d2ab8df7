#!/bin/bash
# Every C++ file of the tree is in the checked-in clang-format style. Usage: format_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
if ! command -v clang-format >/dev/null; then
    echo "format check skipped: clang-format is missing (sudo apt-get install clang-format)"
    exit 77
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' 2>/dev/null)
if [ ${#files[@]} -eq 0 ]; then
    echo "format check skipped: not a git checkout"
    exit 77
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "some files are not in the tree's style; run: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i" >&2
    exit 1
fi
echo "format: ${#files[@]} files in the tree's style"
