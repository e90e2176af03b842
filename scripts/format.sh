#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Formats every C++ source of the repository with the committed .clang-format (clang-format 14).
# With --check it changes nothing and fails, naming each place, when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if [ $# -gt 1 ] || { [ $# -eq 1 ] && [ "$1" != --check ]; }; then
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
fi

# The files git tracks; outside a git checkout, the sources below the source folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find app bench calc cli fuzz resources tests -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "${1:-}" = --check ]; then
    "$clang_format" --dry-run -Werror "${files[@]}"
else
    "$clang_format" -i "${files[@]}"
fi
