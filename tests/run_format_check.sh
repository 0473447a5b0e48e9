#!/usr/bin/env bash
# Every C++ source is as `make format` leaves it (clang-format with the tree's .clang-format).
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format not found (package clang-format)"; exit 1; }
mapfile -t sources < <(git ls-files '*.cpp' '*.hpp' 2>/dev/null || find src tests bench fuzz -name '*.[ch]pp')
clang-format --dry-run --Werror "${sources[@]}"
