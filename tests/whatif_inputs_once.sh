#!/bin/bash
# Each input of acrewise-whatif is opened once a run, whatever is asked of it (strace
# counts the opens of each input's path), so that a tract file can come from a FIFO, a
# pipe or standard input (with --stdin-tract), with the figures of the same file read
# from the disk; without --stdin-tract standard input is an answer file, and the line
# refusing a tract file there says how to give one.
set -u
program=$(realpath "$1")
examples=$(realpath "$2")
if ! command -v strace > /dev/null; then
  echo "strace not found (Debian package strace)"
  exit 1
fi
# LeakSanitizer cannot run under ptrace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() {
  echo "$*"
  failed=1
}

cp "$examples/worked.txt" a1.txt
cp "$examples/four_crops.txt" a2.txt
cp "$examples/illinois_corn_soy.toml" t1.toml
cp "$examples/north_dakota_three_crops.toml" t2.toml
printf '[tract]\nname = "broken"\nacres = -1\n' > bad.toml

# --- one open of each input per run
# opens ARGS...: runs the program under strace; prints "PATH COUNT" for each input
# named among ARGS, the number of times the run opened it.
opens() {
  strace -f -qq -e trace=open,openat -o trace "$program" "$@" > /dev/null 2>&1
  local input
  for input in a1.txt a2.txt t1.toml t2.toml bad.toml; do
    printf '%s\n' "$@" | grep -qx "$input" || continue
    echo "$input $(grep -c "open[a-z]*([^\"]*\"$input\"" trace)"
  done
}
while IFS= read -r args; do
  read -r -a argv <<< "$args"
  counts=$(opens "${argv[@]}")
  [ -n "$counts" ] || fail "$args: no input counted"
  while read -r input count; do
    [ "$count" = 1 ] || fail "$args: $input opened $count times"
  done <<< "$counts"
  rm -f c.svg s.pdf out.txt out.toml
done << 'RUNS'
a1.txt t1.toml a2.txt t2.toml
--compare --format csv a1.txt t1.toml t2.toml a2.txt
--format json t1.toml a1.txt
--compare t1.toml bad.toml t2.toml
--asking-rent 200 --land-value 9000 --return-rate 2 --format csv t1.toml a1.txt t2.toml
--risk price_sd=10,yield_sd=10,draws=500 --compare --format json a1.txt t2.toml
--check a1.txt t1.toml bad.toml a2.txt
--chart c.svg t1.toml
--compare --sheet s.pdf a1.txt t1.toml t2.toml
--to-answers t1.toml -o out.txt
--to-tract a1.txt -o out.toml
RUNS

# --- a tract file that only one read can serve: the same outputs as from the disk
# same_run NAME INPUT COMMAND...: COMMAND in fifo/ (where t.toml is a FIFO fed INPUT)
# gives the stdout, stderr and status that it gives in disk/ (where t.toml is INPUT).
same_run() {
  local name=$1 input=$2
  shift 2
  rm -rf disk fifo
  mkdir disk fifo
  cp "$input" disk/t.toml
  mkfifo fifo/t.toml
  (cd disk && "$@" > out 2> err; echo $? > status)
  (cat "$input" > fifo/t.toml &
   cd fifo && timeout 20 "$@" > out 2> err; echo $? > status)
  # A FIFO that was never opened holds its writer: opened here, it lets it go.
  timeout 1 cat fifo/t.toml > /dev/null 2>&1
  for part in out err status; do
    cmp -s "disk/$part" "fifo/$part" || fail "$name: the $part differs from the disk's: $(cat "fifo/$part")"
  done
}
same_run "a FIFO" t1.toml "$program" t.toml
same_run "a FIFO among answer files, CSV" t2.toml "$program" --compare --format csv "$PWD/a1.txt" t.toml
same_run "a FIFO, JSON with terms" t1.toml "$program" --format json --land-value 9000 --return-rate 2 t.toml
same_run "a FIFO with errors" bad.toml "$program" t.toml
same_run "a FIFO, --check" bad.toml "$program" --check t.toml
same_run "a FIFO, --to-answers" t2.toml "$program" --to-answers t.toml
same_run "a FIFO, --chart" t1.toml "$program" --chart c.svg t.toml
[ "$(cat disk/status)" = 0 ] && [ -s fifo/c.svg ] && cmp -s disk/c.svg fifo/c.svg ||
  fail "a FIFO, --chart: not the disk's chart"

# Standard input with --stdin-tract, a regular file and a pipe: the figures of the file
# on the disk, the file's name aside.
"$program" --format json t1.toml > disk.json
for how in file pipe; do
  if [ $how = file ]; then
    "$program" --stdin-tract --format json - < t1.toml > stdin.json 2> err
  else
    cat t1.toml | "$program" --stdin-tract --format json - > stdin.json 2> err
  fi
  status=$?
  [ $status = 0 ] && [ ! -s err ] || fail "--stdin-tract - from a $how: status $status, $(cat err)"
  python3 - disk.json stdin.json << 'PY' || fail "--stdin-tract - from a $how: not the file's figures"
import json, sys
disk, stdin = (json.load(open(path)) for path in sys.argv[1:3])
assert disk[0].pop("file") == "t1.toml" and stdin[0].pop("file") == "-"
sys.exit(0 if disk == stdin else 1)
PY
done
# Its errors as the file's, under the name "-".
"$program" --stdin-tract - < bad.toml > out 2> err
status=$?
"$program" bad.toml 2> disk.err
[ $status = 1 ] && [ ! -s out ] && [ "$(cat err)" = "$(sed 's/^bad\.toml:/-:/' disk.err)" ] ||
  fail "--stdin-tract - with errors: status $status, stderr $(cat err)"

# Without --stdin-tract, standard input is an answer file: a tract file there is refused,
# saying how to give one; --stdin-tract has no place beside a conversion.
while IFS=';' read -r args expected_status expected; do
  read -r -a argv <<< "$args"
  "$program" "${argv[@]}" < t1.toml > out 2> err
  status=$?
  [ "$status" = "$expected_status" ] && [ "$(cat err)" = "$expected" ] ||
    fail "$args: status $status, stderr '$(cat err)'"
done << 'TABLE'
-;1;acrewise-whatif: -: the answers never reach a computation of the rent bid (a tract file on standard input needs --stdin-tract)
--check -;1;acrewise-whatif: -: the answers never reach a computation of the rent bid (a tract file on standard input needs --stdin-tract)
--stdin-tract --to-answers -;2;acrewise-whatif: --to-answers writes a file, no analysis: --stdin-tract has no place beside it (try acrewise-whatif --help)
TABLE
# An answer file on standard input is no tract file: no such line for it.
"$program" - < bad.toml 2> err > /dev/null
[ "$(cat err)" = "acrewise-whatif: -: the answers never reach a computation of the rent bid (a tract file on standard input needs --stdin-tract)" ] ||
  fail "a tract with errors on standard input: $(cat err)"
printf 'N\n' | "$program" - 2> err > /dev/null
[ "$(cat err)" = "acrewise-whatif: -: the answers never reach a computation of the rent bid" ] ||
  fail "answers without a computation on standard input: $(cat err)"

exit $failed
