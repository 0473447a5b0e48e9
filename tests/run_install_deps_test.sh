#!/usr/bin/env bash
# The install step: silent when nothing is missing; where it cannot install (no root,
# no sudo, no apt-get), one message that names every missing package, and a failure.
set -euo pipefail
script="$1/scripts/install-deps"
fail() { echo "FAIL: $*"; exit 1; }

# This machine has run the install step already (make test runs it first).
out=$("$script" test 2>&1) || fail "install-deps test failed here: $out"
[ -z "$out" ] || fail "install-deps said something with nothing missing: $out"

# A machine with none of the tools, as a user without sudo: only the shell's helpers.
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
for tool in cat awk sort tr dirname; do ln -s "$(command -v "$tool")" "$bare/$tool"; done
printf '#!/bin/sh\necho 1000\n' > "$bare/id" && chmod +x "$bare/id"
set +e
out=$(PATH="$bare" "$(command -v bash)" "$script" build 2>&1)
status=$?
set -e
[ $status -ne 0 ] || fail "install-deps succeeded although it could install nothing"
expected="install-deps: cannot install packages here (needs apt-get as root or through sudo); install: g++ cmake make"
[ "$out" = "$expected" ] || fail "message was: $out"

# An unknown group is a usage error.
set +e
"$script" nonsense >/dev/null 2>&1
status=$?
set -e
[ $status -eq 2 ] || fail "unknown group gave status $status"
echo PASS
