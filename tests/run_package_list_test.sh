#!/usr/bin/env bash
# The package list of doc/DEVELOPING.md is the install step's own (scripts/install-deps --list all).
set -euo pipefail
cd "$1"
expected=$(scripts/install-deps --list all | sed 's/^/    /')
actual=$(sed -n '/^<!-- packages: /,/^<!-- end of packages -->/p' doc/DEVELOPING.md | sed '1d;$d')
if [ "$expected" != "$actual" ]; then
  echo "doc/DEVELOPING.md's package list differs from scripts/install-deps --list all:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
