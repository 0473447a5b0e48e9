#!/bin/bash
# The program runs in a small stack (ulimit -s 136, in KiB): its buffers are not on
# the stack. Every transcript gives the same bytes and status there.
set -u
program=$1
transcripts=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
failed=0
for input in "$transcripts"/*.in; do
  case=${input%.in}
  (ulimit -s 136 && exec "$program") < "$input" > "$out" 2> /dev/null
  status=$?
  if [ "$status" != "$(cat "$case.status")" ] || ! cmp -s "$out" "$case.out"; then
    echo "$(basename "$case"): status $status or stdout differs in a stack of 136 KiB"
    failed=1
  fi
done
exit $failed
