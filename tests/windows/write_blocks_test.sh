#!/bin/bash
# When the output goes out, seen in the system calls of acrewise.exe under Wine: with
# its answers in a file nobody waits for a prompt, so the output goes out in blocks of
# 64 KiB and at the end; through a pipe each prompt goes out before its read, at most
# one write for each line read and one at the end.
#   write_blocks_test.sh RUN_WINE PROGRAM.exe TRANSCRIPTS
set -u
run_wine=$1
program=$2
transcripts=$3
command -v strace >/dev/null || { echo "strace not found (Debian package strace)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
block=65536
failed=0

# writes LOG: "COUNT BYTES" of the writes to the descriptor that the run's first bytes
# went to, in the process that wrote them (Wine writes to a pipe or a file directly).
writes() {
  awk '
    !pid && $2 ~ /^write\([0-9]+,$/ && $3 == "\"ACREWISE" { pid = $1; call = $2 }
    pid && $1 == pid && $2 == call { count++; bytes += $NF }
    END { print count + 0, bytes + 0 }' "$1"
}

# check NAME INPUT(file|pipe) ANSWERS [TRANSCRIPT]: the output is the transcript's, if
# one is named; all of it is in the writes seen, and as many of them as expected.
check() {
  local name=$1 input=$2 answers=$3 transcript=${4:-}
  if [ "$input" = file ]; then
    strace -f -qq -e trace=write -s 24 -o "$work/log" "$run_wine" "$program" \
      < "$answers" > "$work/out"
  else
    cat "$answers" | strace -f -qq -e trace=write -s 24 -o "$work/log" "$run_wine" "$program" \
      > "$work/out"
  fi
  if [ -n "$transcript" ] && ! cmp -s "$work/out" "$transcript.out"; then
    echo "$name: the output is not $transcript.out"
    failed=1
    return
  fi
  local size count bytes lines
  size=$(wc -c < "$work/out")
  read -r count bytes < <(writes "$work/log")
  if [ "$bytes" != "$size" ]; then
    echo "$name: $bytes bytes seen in $count writes, the output has $size"
    failed=1
    return
  fi
  lines=$(wc -l < "$answers")
  if [ "$input" = file ]; then
    local blocks=$(((size + block - 1) / block))
    [ "$count" = "$blocks" ] ||
      { echo "$name: $count writes for $size bytes, expected $blocks of at most $block"; failed=1; }
  elif [ "$count" -lt 2 ] || [ "$count" -gt $((lines + 1)) ]; then
    echo "$name: $count writes for $lines lines read, expected one a read and one at the end"
    failed=1
  fi
}

# More than two blocks: the worked example with 60 more LIST cycles before its STOP.
{
  head -n -1 "$transcripts/example_worked.in"
  for _ in $(seq 60); do printf 'LIST\n\n'; done
  echo STOP
} > "$work/long.in"

check "example_worked from a file" file "$transcripts/example_worked.in" "$transcripts/example_worked"
check "a long run from a file" file "$work/long.in"
check "example_worked through a pipe" pipe "$transcripts/example_worked.in" "$transcripts/example_worked"
exit $failed
