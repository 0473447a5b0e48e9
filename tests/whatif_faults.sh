#!/bin/bash
# acrewise-whatif with faults injected into its reads and writes (strace -e inject):
# a read of an answer file (or of standard input as "-") that fails makes that file
# unusable (status 1, one line naming it), one that is interrupted or told to try
# again is waited out; a failing standard output gives status 3, also for --help and
# --version; short writes are continued. Each case states the exact stdout, the stderr line and the exit status.
#
# big.txt is read in three calls: "N" padded with blanks to a line of 64 KiB (the
# answer N), then the rest of worked.txt, then the read that meets the end.
set -u
program=$1
examples=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v strace >/dev/null; then
  echo "strace not found (Debian package strace)"
  exit 1
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0  # no LeakSanitizer under ptrace
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/worked.txt" worked.txt
{
  printf 'N%*s\n' 65534 ''
  tail -n +2 worked.txt
} > big.txt
failed=0

# The runs without faults that the faulty ones must give.
"$program" --compare worked.txt big.txt > both.out
"$program" --compare worked.txt > worked_only.out
"$program" --compare worked.txt - < big.txt > both_stdin.out
: > nothing.out
if [ "$(grep -cF '$13,798.00' both.out)" != 2 ]; then
  echo "big.txt does not replay as worked.txt:"
  cat both.out
  exit 1
fi

# ordinal CALL PATTERN N ARGS...: which call of CALL in the whole process is the Nth
# whose line in the trace matches PATTERN ("last": the last one). The loader's reads
# (smaller) and the sanitizers' probing writes come first.
ordinal() {
  local call=$1 pattern=$2 n=$3
  shift 3
  strace -o trace -e trace="$call" "$program" "$@" < big.txt > /dev/null 2>&1
  awk -v call="$call" -v pattern="$pattern" -v n="$n" '
    $0 ~ "^" call "\\(" { ++all; if ($0 ~ pattern) matching[++count] = all }
    END { if (n == "last") n = count; if (n in matching) print matching[n]; else print "none" }' trace
}
answer_read=', 65536\\) +='
output_write='^write\\(1, '

# check NAME EXPECTED_OUT STATUS ERR_LINE INJECTIONS -- ARGS...
check() {
  local name=$1 expected=$2 status=$3 err_line=$4
  shift 4
  local injections=()
  while [ "$1" != -- ]; do
    injections+=(-e "$1")
    shift
  done
  shift
  timeout 60 strace -o trace -e trace=read,write,poll "${injections[@]}" "$program" "$@" \
    < big.txt > out 2> err
  local actual_status=$?
  local problems=()
  [ "$(grep -c '(INJECTED)$' trace)" -ge $((${#injections[@]} / 2)) ] ||
    problems+=("not every injection hit a call")
  [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
  cmp -s out "$expected" || problems+=("stdout is not $expected")
  if [ -z "$err_line" ]; then
    [ ! -s err ] || problems+=("stderr is not empty")
  elif [ "$(wc -l < err)" != 1 ] || [ "$(cat err)" != "$err_line" ]; then
    problems+=("stderr is not the one line \"$err_line\"")
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    echo "$name (${injections[*]}; acrewise-whatif $*):"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  stderr: /' err | head -5
    failed=1
  fi
}

nomem="Cannot allocate memory"
# The reads of big.txt are the third to the fifth of an answer file; those of "-"
# the same, on standard input.
for file in big.txt -; do
  args=(--compare worked.txt "$file")
  good=both.out
  [ "$file" = - ] && good=both_stdin.out
  for n in 3 4 last; do
    at=$(ordinal read "$answer_read" $n "${args[@]}")
    if [ "$at" = none ]; then
      echo "$file: no read number $n of an answer file"
      failed=1
      continue
    fi
    check "$file read $n: EIO" worked_only.out 1 \
      "acrewise-whatif: $file: cannot read: Input/output error" \
      "inject=read:error=EIO:when=$at" -- "${args[@]}"
    check "$file read $n: EINTR" $good 0 "" "inject=read:error=EINTR:when=$at" -- "${args[@]}"
    check "$file read $n: EAGAIN, poll EINTR" $good 0 "" "inject=read:error=EAGAIN:when=$at" \
      "inject=poll:error=EINTR:when=1" -- "${args[@]}"
    check "$file read $n: EAGAIN, poll ENOMEM" worked_only.out 1 \
      "acrewise-whatif: $file: cannot read: $nomem" \
      "inject=read:error=EAGAIN:when=$at" "inject=poll:error=ENOMEM:when=1" -- "${args[@]}"
  done
done

# The output is one write at the end, then (for a failure) the line on stderr.
write_error="acrewise-whatif: cannot write the output: Input/output error"
args=(--compare worked.txt big.txt)
at=$(ordinal write "$output_write" 1 "${args[@]}")
check "write: EIO" nothing.out 3 "$write_error" "inject=write:error=EIO:when=$at" -- "${args[@]}"
check "write: EINTR" both.out 0 "" "inject=write:error=EINTR:when=$at" -- "${args[@]}"
check "write: EAGAIN, poll EINTR" both.out 0 "" "inject=write:error=EAGAIN:when=$at" \
  "inject=poll:error=EINTR:when=1" -- "${args[@]}"
check "write: EAGAIN, poll ENOMEM" nothing.out 3 \
  "acrewise-whatif: cannot write the output: $nomem" \
  "inject=write:error=EAGAIN:when=$at" "inject=poll:error=ENOMEM:when=1" -- "${args[@]}"
# An output of several writes (each file's grids are more than 64 KiB): after the first
# fails, nothing more is written.
args=(--prices=-50:50:1 --yields=-50:50:1 worked.txt worked.txt worked.txt)
at=$(ordinal write "$output_write" 1 "${args[@]}")
check "write of a long output: EIO" nothing.out 3 "$write_error" "inject=write:error=EIO:when=$at" -- \
  "${args[@]}"
for option in --help --version; do
  "$program" $option > usage.out
  at=$(ordinal write "$output_write" 1 $option)
  check "$option: EIO" nothing.out 3 "$write_error" "inject=write:error=EIO:when=$at" -- $option
  check "$option: EAGAIN" usage.out 0 "" "inject=write:error=EAGAIN:when=$at" -- $option
done

# Short writes into a pipe that holds one page: the output of a large grid arrives whole.
grid=(--format csv --prices=-50:50:1 --yields=-50:50:1 worked.txt)
"$program" "${grid[@]}" > grid.out
python3 "$here/short_writes.py" /dev/null grid.out "$program" "${grid[@]}" || failed=1

exit $failed
