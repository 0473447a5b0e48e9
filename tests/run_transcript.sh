#!/bin/bash
# Runs the program on NAME.in and compares stdout with NAME.out byte for byte and the
# exit status with NAME.status.
set -u
program=$1
case=$2
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
"$program" < "$case.in" > "$actual"
status=$?
expected_status=$(cat "$case.status")
failed=0
if ! cmp -s "$actual" "$case.out"; then
  echo "stdout differs from $case.out (- expected, + actual, ^M is CR):"
  diff -u <(cat -A "$case.out") <(cat -A "$actual") 2>/dev/null | head -60 ||
    cmp "$actual" "$case.out"
  failed=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
