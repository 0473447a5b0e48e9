#!/bin/bash
# Runs the program with each argument list of the table and checks the exit status,
# the first line of stdout and the number of lines on stderr. Answers are piped in,
# so a dialogue that starts by mistake shows up on stdout.
set -u
program=$1
version=$2
usage='Usage: acrewise [--help | --version | --record FILE]'
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

failed=0
# arguments (| separated, <empty> for an empty one) ; status ; first stdout line ('' for no output) ; stderr lines
while IFS=';' read -r args status first_line err_lines; do
  IFS='|' read -r -a argv <<< "$args"
  for i in "${!argv[@]}"; do [ "${argv[$i]}" = '<empty>' ] && argv[$i]=''; done
  printf 'N\nSTOP\n' | "$program" "${argv[@]}" > "$out" 2> "$err"
  actual_status=$?
  actual_first=$(head -n 1 "$out")
  actual_err_lines=$(wc -l < "$err")
  problems=()
  [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
  [ "$actual_first" = "$first_line" ] ||
    problems+=("first stdout line '$actual_first', expected '$first_line'")
  [ -n "$first_line" ] || [ ! -s "$out" ] || problems+=("stdout not empty")
  [ "$actual_err_lines" = "$err_lines" ] ||
    problems+=("$actual_err_lines lines on stderr, expected $err_lines")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "acrewise ${argv[*]}:"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  stdout: /' "$out" | head -5
    sed 's/^/  stderr: /' "$err" | head -5
    failed=1
  fi
done <<TABLE
--help;0;$usage;0
--version;0;acrewise $version;0
--bogus;2;;1
-h;0;$usage;0
-h|extra;2;;1
--HELP;2;;1
-help;2;;1
--help|--version;2;;1
--version|extra;2;;1
<empty>;2;;1
--record;2;;1
--help|--record;2;;1
--RECORD=x;2;;1
TABLE

# --version is one line and nothing more; --help is the whole text, not only its first line.
[ "$("$program" --version | wc -l)" = 1 ] || { echo "--version: more than one line"; failed=1; }
grep -qE -- '--version +show' <("$program" --help) || { echo "--help: options not listed"; failed=1; }
grep -qE -- '-h, --help +show' <("$program" --help) || { echo "--help: -h not listed"; failed=1; }

# An answer file named as an argument: the usage line says how to pipe it in; any
# other argument, a directory or a missing file included, gets the usage line alone.
answers=$(mktemp)
trap 'rm -f "$out" "$err" "$answers"' EXIT
printf 'N\nSTOP\n' > "$answers"
plain="' (usage: acrewise [--help | --version | --record FILE])"
while IFS=';' read -r argument wanted; do
  printf '' | "$program" "$argument" > "$out" 2> "$err"
  status=$?
  if [ $status != 2 ] || [ "$(cat "$err")" != "$wanted" ] || [ -s "$out" ]; then
    echo "acrewise $argument: status $status (expected 2), stderr:"
    cat "$err"
    echo "expected: $wanted"
    failed=1
  fi
done <<CASES
$answers;acrewise: unexpected argument '$answers' (usage: acrewise [--help | --version | --record FILE]; to answer from a file: acrewise < $answers)
$(dirname "$answers");acrewise: unexpected argument '$(dirname "$answers")$plain
$answers.missing;acrewise: unexpected argument '$answers.missing$plain
CASES
# They fail like every other output: one line on stderr, status 3.
for option in --help --version; do
  "$program" "$option" > /dev/full 2> "$err"
  status=$?
  wanted="acrewise: cannot write the output: No space left on device"
  if [ $status != 3 ] || [ "$(cat "$err")" != "$wanted" ]; then
    echo "$option > /dev/full: status $status (expected 3), stderr:"
    cat "$err"
    failed=1
  fi
  "$program" "$option" 2> "$err" >&-
  status=$?
  if [ $status != 3 ] || [ "$(cat "$err")" != "acrewise: cannot write the output: Bad file descriptor" ]; then
    echo "$option with stdout closed: status $status (expected 3), stderr:"
    cat "$err"
    failed=1
  fi
done
exit $failed
