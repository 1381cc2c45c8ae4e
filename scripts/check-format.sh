#!/usr/bin/env bash
# Fails, naming the files, when clang-format 14 would change a tracked C++ source or header.
set -euo pipefail

cd "$(dirname "$0")/.."
if git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror; then
    echo "clang-format: every tracked source and header is formatted"
else
    echo "clang-format: run clang-format-14 -i on the files above" >&2
    exit 1
fi
