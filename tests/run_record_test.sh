#!/bin/bash
# acrewise --record FILE: with it the run's standard output and exit status are those
# of the run without it, and the recording piped back in gives them again. Checked on
# every transcript, from a file and from a pipe, and on inputs with the edges a
# recording must keep: CR LF, a CR before CR LF, Ctrl-Z, lines cut at their limit, no
# line feed at the end, the end of input or a Ctrl-Z at every byte, and inputs changed
# at random. Then the recording's own bytes for some of them, a killed run, and the
# failures to open or write it. With a third argument "round-trips" (another
# platform's program under an emulator) only the round trips and the recordings'
# bytes.
set -u
program=$(realpath "$1")
transcripts=$(realpath "$2")
only_round_trips=$([ "${3:-}" = round-trips ] && echo 1 || echo 0)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# The recording is named from within the scratch directory, as any platform takes it.
cd "$work" || exit 1

# run INPUT HOW: with HOW "file" stdin is the file, with "pipe" it comes through cat.
run() {
  if [ "$2" = file ]; then "${@:3}" < "$1"; else cat "$1" | "${@:3}"; fi
}

# Prints what differs between a run, the same run recorded and the recording's run;
# nothing when they agree.
round_trip_differs() {
  local input=$1 how=$2 status recorded_status replayed_status
  run "$input" "$how" "$program" > "$work/plain.out" 2> "$work/plain.err"
  status=$?
  # A fresh file each time: where Wine does not tell which file the standard input
  # is, a recording that holds the same bytes as the input is taken for it.
  rm -f "$work/recording"
  run "$input" "$how" "$program" --record recording > "$work/recorded.out" 2> "$work/recorded.err"
  recorded_status=$?
  "$program" < "$work/recording" > "$work/replayed.out" 2> "$work/replayed.err"
  replayed_status=$?
  if ! cmp -s "$work/plain.out" "$work/recorded.out" || [ $status != $recorded_status ]; then
    echo "the output or status ($recorded_status, not $status) changes with --record;" \
      "stderr: '$(cat "$work/recorded.err")'"
  elif ! cmp -s "$work/plain.out" "$work/replayed.out" || [ $status != $replayed_status ]; then
    echo "the recording gives another run (status $replayed_status, not $status;" \
      "stderr '$(cat "$work/replayed.err")'):"
    od -c "$work/recording" | head -5
  fi
}

check_round_trip() {
  local name=$1 input=$2 how problem
  for how in ${3:-file pipe}; do
    problem=$(round_trip_differs "$input" "$how")
    # Under an emulator a run may fail for reasons of its own (Wine failing to start
    # the program, see tests/windows/wine.sh): a difference counts when it comes again.
    if [ -n "$problem" ] && [ $only_round_trips = 1 ]; then
      echo "$name ($how), once: $problem"
      problem=$(round_trip_differs "$input" "$how")
    fi
    if [ -n "$problem" ]; then
      echo "$name ($how): $problem"
      failed=1
    fi
  done
}

for input in "$transcripts"/*.in; do
  name=$(basename "$input" .in)
  check_round_trip "$name" "$input"
  # The transcripts themselves are still what the program writes.
  cmp -s "$work/plain.out" "$transcripts/$name.out" || { echo "$name: output differs"; failed=1; }
done

worked=$(cat "$transcripts/example_worked.in")
long=$(printf 'x%.0s' $(seq 1 200))
cut_at_cr=$(printf 'y%.0s' $(seq 1 125))
# name ; input (printf format) ; the recording (printf format)
while IFS=';' read -r name input recording; do
  printf "$input" > "$work/input"
  check_round_trip "$name" "$work/input"
  "$program" --record recording < "$work/input" > /dev/null 2>&1
  printf "$recording" > "$work/expected"
  if ! cmp -s "$work/recording" "$work/expected"; then
    echo "$name: recorded (od -c):"
    od -c "$work/recording" | head -8
    echo "expected:"
    od -c "$work/expected" | head -8
    failed=1
  fi
done <<TABLE
CR LF line ends;N\r\n160\r\n10\r\nSTOP\r\n;N\n160\n10\nSTOP\n
a CR before CR LF;N\r\r\n160\r\nSTOP\r\n;N\r\r\n160\nSTOP\n
a crop name ending in CR, listed;N\n100\n0\n10 30 3 40 WHEAT\r\r\nSTOP\n0\nN\n12\nLIST\n\nSTOP\n;N\n100\n0\n10 30 3 40 WHEAT\r\r\nSTOP\n0\nN\n12\nLIST\n\nSTOP\n
a CR within a line;N\n1\r60\nSTOP\n;N\n1\r60\nSTOP\n
Ctrl-Z within a line;N\n16\0320\nSTOP\n;N\n16
Ctrl-Z at the start of a line;N\n\032160\nSTOP\n;N\n
no line feed at the end;N\n160;N\n160
a CR at the end without a line feed;N\n160\r;N\n160\r
an empty line and a blank one;N\n\n \nSTOP\n;N\n\n \nSTOP\n
a line cut at its limit;N\n$long\nSTOP\n;N\n${long:0:126}\nSTOP\n
a CR as the 126th byte kept;N\n${cut_at_cr}\rzz\nSTOP\n;N\n${cut_at_cr}\r\r\nSTOP\n
a CR as the 127th byte dropped;N\nz${cut_at_cr}\r\nSTOP\n;N\nz${cut_at_cr}\nSTOP\n
Ctrl-Z past the limit;N\n${long}\032\nSTOP\n;N\n${long:0:126}\nSTOP\n
nothing;;
TABLE
[ -n "$worked" ] || { echo "no worked example"; failed=1; }

# The worked example with the pause of LIST answered with Ctrl-Z: the run ends there.
printf '%s\n' "$worked" | sed 's/^$/\x1a/' > "$work/input"
check_round_trip "pause ended by Ctrl-Z" "$work/input"
[ $only_round_trips = 1 ] && exit $failed

# The end of input, or a Ctrl-Z, at every byte of an answer file with CR LF line
# ends, a line past its limit, a CR before CR LF and a refused answer; the pause of
# LIST answered by an empty line. The recording of each gives its run again.
{
  printf 'N\r\n%s\r\n160\r\r\n' "$long"
  sed -n '3,$p' "$transcripts/example_worked.in" | sed 's/$/\r/'
} > "$work/edges"
size=$(wc -c < "$work/edges")
for ((cut = 0; cut <= size; ++cut)); do
  head -c "$cut" "$work/edges" > "$work/input"
  check_round_trip "edges, end after $cut bytes" "$work/input" file
  { head -c "$cut" "$work/edges"; printf '\032'; tail -c +$((cut + 1)) "$work/edges"; } > "$work/input"
  check_round_trip "edges, Ctrl-Z after $cut bytes" "$work/input" file
done

# Answer files changed at random (a fixed seed, so that a failure can be run again):
# CRs, Ctrl-Z, long lines, any byte, lines dropped, the end anywhere.
python3 - "$work/random" "$transcripts"/*.in <<'PYTHON'
import random, sys
out, sources = sys.argv[1], sys.argv[2:]
rng = random.Random(20261222)
for n in range(60):
    data = bytearray(open(rng.choice(sources), 'rb').read())
    for _ in range(rng.randint(1, 6)):
        at = rng.randint(0, len(data))
        kind = rng.randrange(6)
        if kind == 0:
            lf = data.find(b'\n', at)
            if lf >= 0: data[lf:lf] = b'\r' * rng.randint(1, 2)
        elif kind == 1: data[at:at] = b'\x1a'
        elif kind == 2: data[at:at] = bytes([rng.choice(b'0123456789X ')]) * rng.randint(120, 140) + rng.choice([b'', b'\r', b'\x1a'])
        elif kind == 3: del data[at:]
        elif kind == 4: data[at:at] = bytes([rng.randrange(256)])
        else: data[at:at] = b'\n'
    open('%s.%02d' % (out, n), 'wb').write(data)
PYTHON
for input in "$work"/random.*; do
  check_round_trip "random input ${input##*.}" "$input"
done

# Each line is in the file as soon as it is read: a run killed while it waits for
# its third answer has recorded the first two.
mkfifo "$work/fifo"
"$program" --record "$work/killed" < "$work/fifo" > /dev/null 2>&1 &
pid=$!
exec 3> "$work/fifo"
printf 'N\n160\n' >&3
for ((i = 0; i < 100; ++i)); do
  [ "$(cat "$work/killed" 2>/dev/null)" = $'N\n160' ] && break
  sleep 0.1
done
kill -KILL $pid 2>/dev/null
wait $pid 2>/dev/null
exec 3>&-
[ "$(od -c "$work/killed")" = "$(printf 'N\n160\n' | od -c)" ] ||
  { echo "killed run: recording is '$(cat "$work/killed")'"; failed=1; }

# An existing file is overwritten; one that cannot be opened stops the run before the
# title; a failed write ends the run as an output failure does.
printf 'old contents, longer than the new\n' > "$work/old"
printf 'N\nSTOP\n' | "$program" --record="$work/old" > /dev/null
[ "$(cat "$work/old")" = $'N\nSTOP' ] || { echo "--record= did not overwrite"; failed=1; }
expect() {  # status, stderr, stdout bytes; then the command
  local status=$1 err=$2 bytes=$3
  shift 3
  "$@" > "$work/out" 2> "$work/err"
  local actual=$?
  if [ $actual != "$status" ] || [ "$(cat "$work/err")" != "$err" ] ||
     [ "$(wc -c < "$work/out")" != "$bytes" ]; then
    echo "$*: status $actual, stderr '$(cat "$work/err")', $(wc -c < "$work/out") bytes out"
    failed=1
  fi
}
expect 2 "acrewise: cannot record into '$work/no/such': No such file or directory" 0 \
  "$program" --record "$work/no/such"
expect 2 "acrewise: cannot record into '$work': Is a directory" 0 "$program" --record "$work"
cp "$transcripts/example_worked.in" "$work/answers"
expect 2 "acrewise: cannot record into '$work/answers': it is the standard input" 0 \
  sh -c '"$0" --record "$1" < "$1"' "$program" "$work/answers"
cmp -s "$work/answers" "$transcripts/example_worked.in" || { echo "the answers were lost"; failed=1; }
expect 3 "acrewise: cannot write the recording '/dev/full': No space left on device" 0 \
  sh -c '"$0" --record /dev/full < "$1"' "$program" "$transcripts/example_worked.in"
expect 2 "acrewise: option '--record' needs a file name (usage: acrewise [--help | --version | --record FILE])" 0 \
  "$program" --record
expect 2 "acrewise: unexpected argument 'extra' (usage: acrewise [--help | --version | --record FILE])" 0 \
  "$program" --record "$work/r" extra
expect 2 "acrewise: unexpected argument 'extra' (usage: acrewise [--help | --version | --record FILE])" 0 \
  "$program" --record="$work/r" extra
exit $failed
