#!/bin/bash
# Output that cannot be written: standard output closed, a full disk, and a reader
# that goes away after 100 bytes; input that cannot be read. Each run must end at once with status 3 and one
# line on stderr, also when its input never ends (`yes ''`): only the failed write
# can stop it then.
set -u
program=$1
transcripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=60  # seconds; a run that reaches it has hung
failed=0

# More than a pipe holds, so that the writer is still writing when the reader leaves.
{ echo N; head -c 30000 /dev/zero | tr '\0' '\n'; } > "$work/long.in"

# expect NAME STATUS REASON: the status and the stderr of the case just run.
expect() {
  local name=$1 status=$2 reason=$3
  local wanted="acrewise: cannot write the output: $reason"
  if [ "$status" != 3 ]; then
    echo "$name: exit status $status, expected 3 (124: hung and killed)"
    failed=1
  fi
  if [ "$(wc -l < "$work/err")" != 1 ] || [ "$(cat "$work/err")" != "$wanted" ]; then
    echo "$name: stderr is not the one line \"$wanted\":"
    cat "$work/err"
    failed=1
  fi
}

timeout $limit "$program" < "$transcripts/worked_run_long.in" >&- 2> "$work/err"
expect "stdout closed, answer file" $? "Bad file descriptor"
# Nothing is written before the end of this run: the final flush must still fail.
timeout $limit "$program" < /dev/null >&- 2> "$work/err"
expect "stdout closed, empty input" $? "Bad file descriptor"
yes '' | timeout $limit "$program" >&- 2> "$work/err"
expect "stdout closed, endless input" "${PIPESTATUS[1]}" "Bad file descriptor"

timeout $limit "$program" < "$transcripts/worked_run_long.in" > /dev/full 2> "$work/err"
expect "/dev/full, answer file" $? "No space left on device"
yes '' | timeout $limit "$program" > /dev/full 2> "$work/err"
expect "/dev/full, endless input" "${PIPESTATUS[1]}" "No space left on device"

timeout $limit "$program" < "$work/long.in" 2> "$work/err" | head -c 100 > "$work/head"
expect "reader gone, answer file" "${PIPESTATUS[0]}" "Broken pipe"
if ! cmp -s "$work/head" <(head -c 100 "$transcripts/eof_q1.out"); then
  echo "reader gone, answer file: the first 100 bytes are not the start of the run"
  failed=1
fi
yes '' | timeout $limit "$program" 2> "$work/err" | head -c 100 > /dev/null
expect "reader gone, endless input" "${PIPESTATUS[1]}" "Broken pipe"

# Input that cannot be read at all: the run ends as at the end of its input, the
# first read's cause on stderr, status 4.
check_unreadable() {
  local name=$1 status=$2 reason=$3
  local wanted="acrewise: cannot read the input: $reason"
  if [ "$status" != 4 ] || ! cmp -s "$work/out" "$transcripts/eof_description_offer.out" ||
    [ "$(wc -l < "$work/err")" != 1 ] || [ "$(cat "$work/err")" != "$wanted" ]; then
    echo "$name: status $status (expected 4), not the run that ends at the description offer,"
    echo "  or stderr is not the one line \"$wanted\":"
    cat "$work/err"
    failed=1
  fi
}
# Wine hands a closed or directory input to the program as a handle whose reads fail
# with "Invalid function": the Windows tests say so in ACREWISE_UNREADABLE_CAUSE.
timeout $limit "$program" <&- > "$work/out" 2> "$work/err"
check_unreadable "stdin closed" $? "${ACREWISE_UNREADABLE_CAUSE:-Bad file descriptor}"
timeout $limit "$program" < / > "$work/out" 2> "$work/err"
check_unreadable "stdin a directory" $? "${ACREWISE_UNREADABLE_CAUSE:-Is a directory}"

exit $failed
