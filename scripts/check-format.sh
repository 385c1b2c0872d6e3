#!/usr/bin/env bash
# Checks that every tracked C++ source and header is laid out as .clang-format
# says, without changing any file. Lists each file that differs and exits 1;
# exits 0 when the tree is clean, 2 when clang-format is missing.
#   scripts/check-format.sh            the whole tree
#   scripts/check-format.sh FILE...    only these files
# To reformat instead: clang-format -i FILE...
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is not installed (scripts/deps.sh installs it)" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "format: no files to check" >&2
    exit 2
fi

for f in "${files[@]}"; do
    if [ ! -f "$f" ]; then
        echo "format: no such file: $f" >&2
        exit 2
    fi
done

# The layout depends on the formatter's version, so say which one judged it.
echo "format: $(clang-format --version | head -n 1), ${#files[@]} files"
if ! clang-format --style=file --dump-config "${files[0]}" >/dev/null; then
    echo "format: .clang-format could not be read" >&2
    exit 2
fi
# One run over every file; each place that differs is reported as
# "FILE:LINE:COL: error: code should be clang-formatted".
report=$(clang-format --style=file --dry-run -Werror "${files[@]}" 2>&1 >/dev/null)
status=$?
if [ $status -eq 0 ]; then
    echo "format: all ${#files[@]} files match .clang-format"
    exit 0
fi
mapfile -t bad < <(grep -E '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u)
if [ ${#bad[@]} -eq 0 ]; then
    # clang-format failed for another reason (an unreadable file, say).
    echo "$report" >&2
    exit 2
fi
printf 'format: differs: %s\n' "${bad[@]}"
echo "format: ${#bad[@]} of ${#files[@]} files differ from .clang-format (clang-format -i FILE fixes one)"
exit 1
