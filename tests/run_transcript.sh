#!/bin/bash
# Runs the program on NAME.in, given as a file and then through a pipe, and compares
# stdout with NAME.out byte for byte and the exit status with NAME.status each time.
# From a file the output goes out in large blocks, through a pipe before every read:
# the bytes must be the same.
set -u
program=$1
case=$2
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
expected_status=$(cat "$case.status")
failed=0
for input in file pipe; do
  if [ $input = file ]; then
    "$program" < "$case.in" > "$actual"
    status=$?
  else
    cat "$case.in" | "$program" > "$actual"
    status=${PIPESTATUS[1]}
  fi
  if ! cmp -s "$actual" "$case.out"; then
    echo "input from a $input: stdout differs from $case.out (- expected, + actual, ^M is CR):"
    diff -u <(cat -A "$case.out") <(cat -A "$actual") 2>/dev/null | head -60 ||
      cmp "$actual" "$case.out"
    failed=1
  fi
  if [ "$status" != "$expected_status" ]; then
    echo "input from a $input: exit status $status, expected $expected_status"
    failed=1
  fi
done
exit $failed
