#!/bin/bash
# Faults injected into the program's own system calls with strace: read, write and
# poll failing with EINTR, EAGAIN, EIO (and poll with ENOMEM) at the first, a middle
# and the last call on standard input or output; and short writes. Each case states the exact stdout
# (a transcript's output, a start of it, or that of the run without faults), the
# one stderr line and the exit status.
#
# Standard input is a regular file, so that the calls are the same in every run: it
# is read in blocks of 64 KiB and the output goes out in blocks of 64 KiB and at the
# end. The inputs are made so that there are three calls each:
#   three_reads.in   "N" padded with blanks to a line of 64 KiB, then the rest of
#                    report_eof_choice.in: one read for the line, one for the rest,
#                    and the read that meets the end. The answer "N" with blanks is N.
#   three_writes.in  example_worked.in with 60 more LIST cycles before its STOP: about
#                    180 KiB of output.
set -u
program=$1
transcripts=$2
if ! command -v strace >/dev/null; then
  echo "strace not found (Debian package strace)"
  exit 1
fi
# LeakSanitizer cannot run under ptrace; the other tests look for leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
block=65536
failed=0
args=()  # the program's arguments

{
  printf 'N%*s\n' $((block - 2)) ''
  tail -n +2 "$transcripts/report_eof_choice.in"
} > "$work/three_reads.in"
{
  head -n -1 "$transcripts/example_worked.in"
  for _ in $(seq 60); do printf 'LIST\n\n'; done
  echo STOP
} > "$work/three_writes.in"

# The run without faults of an input that no transcript holds.
"$program" < "$work/three_writes.in" > "$work/three_writes.out"
if [ "$(wc -c < "$work/three_writes.out")" -le $((2 * block)) ]; then
  echo "three_writes.in gives no more than two blocks of output"
  exit 1
fi

# ordinal INPUT SYSCALL FD N: which call of SYSCALL in the whole process is its Nth
# on FD ("last" for the last one). A dynamically linked program reads its libraries
# first, so that is not always N.
ordinal() {
  local input=$1 call=$2 fd=$3 n=$4
  strace -o "$work/trace" -e trace="$call" "$program" "${args[@]}" < "$input" > /dev/null 2>&1
  awk -v fd="$fd" -v n="$n" -v call="$call" '
    $0 ~ "^" call "\\(" { ++all; if (index($0, call "(" fd ",") == 1) on_fd[++count] = all }
    END { if (n == "last") n = count; if (n in on_fd) print on_fd[n]; else print "none" }' "$work/trace"
}

# check NAME INPUT EXPECTED_OUT STATUS ERR_LINE STRACE_ARGS...: runs the program
# under strace with the injections given and compares stdout, stderr and status.
check() {
  local name=$1 input=$2 expected=$3 status=$4 err_line=$5
  shift 5
  timeout 60 strace -o "$work/trace" -e trace=read,write,poll "$@" "$program" "${args[@]}" \
    < "$input" > "$work/out" 2> "$work/err"
  local actual_status=$?
  local problems=()
  # Each injection must have hit a call, or the case tests nothing.
  local wanted=0 option
  for option in "$@"; do [[ $option == inject=* ]] && wanted=$((wanted + 1)); done
  [ "$(grep -c '(INJECTED)$' "$work/trace")" -ge $wanted ] ||
    problems+=("not every injection hit a call")
  [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
  cmp -s "$work/out" "$expected" || problems+=("stdout is not $(basename "$expected")")
  if [ -z "$err_line" ]; then
    [ ! -s "$work/err" ] || problems+=("stderr is not empty")
  elif [ "$(wc -l < "$work/err")" != 1 ] || [ "$(cat "$work/err")" != "$err_line" ]; then
    problems+=("stderr is not the one line \"$err_line\"")
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    echo "$name (strace $*):"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  stderr: /' "$work/err" | head -5
    failed=1
  fi
}

read_error="acrewise: cannot read the input: Input/output error"
write_error="acrewise: cannot write the output: Input/output error"

# Reads: the first, the middle and the last (the one that meets the end).
in=$work/three_reads.in
# What the end of input before each read gives.
ended_before=("$transcripts/eof_description_offer.out" "$transcripts/eof_q1.out"
              "$transcripts/report_eof_choice.out")
i=0
for n in 1 2 last; do
  at=$(ordinal "$in" read 0 $n)
  if [ "$at" = none ]; then
    echo "three_reads.in: no read number $n of standard input"
    failed=1
    continue
  fi
  check "read $n: EIO" "$in" "${ended_before[$i]}" 4 "$read_error" \
    -e inject=read:error=EIO:when="$at"
  check "read $n: EINTR" "$in" "$transcripts/report_eof_choice.out" 0 "" \
    -e inject=read:error=EINTR:when="$at"
  check "read $n: EINTR three times" "$in" "$transcripts/report_eof_choice.out" 0 "" \
    -e inject=read:error=EINTR:when="$at..$((at + 2))"
  # "Try again" waits in poll, which may itself be interrupted or fail.
  check "read $n: EAGAIN" "$in" "$transcripts/report_eof_choice.out" 0 "" \
    -e inject=read:error=EAGAIN:when="$at"
  check "read $n: EAGAIN, poll EINTR" "$in" "$transcripts/report_eof_choice.out" 0 "" \
    -e inject=read:error=EAGAIN:when="$at" -e inject=poll:error=EINTR:when=1
  check "read $n: EAGAIN, poll ENOMEM" "$in" "${ended_before[$i]}" 4 \
    "acrewise: cannot read the input: Cannot allocate memory" \
    -e inject=read:error=EAGAIN:when="$at" -e inject=poll:error=ENOMEM:when=1
  i=$((i + 1))
done

# A failed read at the pause: the pause report, but status 4 and the read's cause.
in=$transcripts/listing_eof_pause.in
at=$(ordinal "$in" read 0 last)
check "read at the pause: EIO" "$in" "$transcripts/listing_eof_pause.out" 4 "$read_error" \
  -e inject=read:error=EIO:when="$at"
check "read at the pause: none injected" "$in" "$transcripts/listing_eof_pause.out" 1 \
  "acrewise: the input ended during a pause"

# Writes: the first, the middle and the last; a failed write leaves on standard
# output exactly the blocks before it.
in=$work/three_writes.in
full=$work/three_writes.out
head -c 0 "$full" > "$work/before_1"
head -c $block "$full" > "$work/before_2"
head -c $((2 * block)) "$full" > "$work/before_last"
for n in 1 2 last; do
  at=$(ordinal "$in" write 1 $n)
  check "write $n: EIO" "$in" "$work/before_$n" 3 "$write_error" \
    -e inject=write:error=EIO:when="$at"
  check "write $n: EINTR" "$in" "$full" 0 "" -e inject=write:error=EINTR:when="$at"
  check "write $n: EAGAIN" "$in" "$full" 0 "" -e inject=write:error=EAGAIN:when="$at"
  check "write $n: EAGAIN, poll EINTR" "$in" "$full" 0 "" \
    -e inject=write:error=EAGAIN:when="$at" -e inject=poll:error=EINTR:when=1
  check "write $n: EAGAIN, poll ENOMEM" "$in" "$work/before_$n" 3 \
    "acrewise: cannot write the output: Cannot allocate memory" \
    -e inject=write:error=EAGAIN:when="$at" -e inject=poll:error=ENOMEM:when=1
done
# Every write interrupted once: each block is written again in full.
check "every write: EINTR" "$in" "$full" 0 "" -e inject=write:error=EINTR:when=1+2

# Short writes into a pipe that holds one page: each block goes out in pieces, and
# the bytes are those of the run into a file.
python3 "$(dirname "$0")/short_writes.py" "$in" "$full" "$program" || failed=1

# --help and --version write once, and fail like every other output.
for option in --help --version; do
  args=("$option")
  "$program" "$option" > "$work/usage"
  at=$(ordinal /dev/null write 1 1)
  check "$option: EIO" /dev/null /dev/null 3 "$write_error" -e inject=write:error=EIO:when="$at"
  check "$option: EINTR" /dev/null "$work/usage" 0 "" -e inject=write:error=EINTR:when="$at"
  check "$option: EAGAIN, poll ENOMEM" /dev/null /dev/null 3 \
    "acrewise: cannot write the output: Cannot allocate memory" \
    -e inject=write:error=EAGAIN:when="$at" -e inject=poll:error=ENOMEM:when=1
done

exit $failed
