#!/bin/bash
# The program's memory does not grow with its input: the peak resident size of runs
# on tens of MiB of input stays that of a run on two bytes.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
slack_kib=4096
failed=0

printf 'N\n' > "$work/short.in"
{ echo N; head -c 1000000 /dev/zero | tr '\0' '\n'; } > "$work/empty_lines.in"
{ printf 'N\n150'; head -c $((64 << 20)) /dev/zero | tr '\0' 'X'; printf '\nSTOP\n'; } > "$work/long_line.in"
{ echo N; yes "$(head -c 10240 /dev/zero | tr '\0' X)" | head -n 2000; } > "$work/long_lines.in"

# peak NAME: runs on NAME.in and prints the peak resident size in KiB.
peak() {
  if ! timeout 120 /usr/bin/time -o "$work/$1.rss" -f %M "$program" < "$work/$1.in" > "$work/$1.out"; then
    echo "$1: the run failed" >&2
    failed=1
  fi
  if [ "$(tail -c 17 "$work/$1.out")" != "$(printf 'End of ACREWISE\r\n')" ]; then
    echo "$1: the run did not end with the end message" >&2
    failed=1
  fi
  tail -1 "$work/$1.rss"
}

base=$(peak short)
for name in empty_lines long_line long_lines; do
  size=$(peak $name)
  echo "$name: $(stat -c %s "$work/$name.in") bytes in, peak $size KiB (2 bytes in: $base KiB)"
  if [ "$size" -gt $((base + slack_kib)) ]; then
    echo "$name: memory grew with the input"
    failed=1
  fi
done
exit $failed
