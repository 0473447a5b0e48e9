#!/usr/bin/env bash
# The README's package list is the install step's own (scripts/install-deps --list all).
set -euo pipefail
cd "$1"
expected=$(scripts/install-deps --list all | sed 's/^/    /')
actual=$(sed -n '/^<!-- packages: /,/^<!-- end of packages -->/p' README.md | sed '1d;$d')
if [ "$expected" != "$actual" ]; then
  echo "README's package list differs from scripts/install-deps --list all:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
