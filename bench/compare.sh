#!/usr/bin/env bash
# Whole-process figures of a built acrewise, against the lower bound of copying its
# output bytes: time (wall and CPU) of a long prepared answer file, linearity,
# instructions per cycle, peak memory, write calls per line read, heap allocations,
# and start-up.
#   bench/compare.sh [path/to/acrewise]      (make bench builds it and runs this)
# Times are medians of several batches; each batch times a few runs in a loop so that
# the shell's millisecond clock is fine enough for short runs.
set -euo pipefail

program=$(realpath "${1:-build-bench/acrewise}")
[ -x "$program" ] || { echo "compare.sh: no program at $program (run make bench)" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
batches=${BATCHES:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing() { echo "  (skipped: '$1' is not installed; apt-get install $2)"; }

# The worked example, then N cycles of RUN LONG, LIST and the pause's empty line.
head -n 12 "$here/tests/transcripts/worked_list.in" > "$work/worked.in"
answers() {
  cat "$work/worked.in"
  local i
  for ((i = 0; i < $1; ++i)); do printf 'RUN\nLONG\nLIST\n\n'; done
}
answers 10 > "$work/c10.in"
answers 1000 > "$work/c1000.in"
answers 10000 > "$work/c10000.in"
"$program" < "$work/c10000.in" > "$work/c10000.out" || true
lines=$(wc -l < "$work/c10000.in")
bytes=$(wc -c < "$work/c10000.out")

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints "wall_ms cpu_ms" for one run of the command string, the medians over the
# batches ($3, or $batches), each batch timing `reps` runs in a loop.
time_ms() {
  local command=$1 reps=$2 count=${3:-$batches} b runs
  runs=$(for ((b = 0; b < count; ++b)); do
    local TIMEFORMAT='%3R %3U %3S'
    { time (for ((r = 0; r < reps; ++r)); do eval "$command"; done) ; } 2>&1 >/dev/null
  done | awk -v reps="$reps" '{ printf "%.4f %.4f\n", $1 * 1000 / reps, ($2 + $3) * 1000 / reps }')
  echo "$(awk '{ print $1 }' <<< "$runs" | median) $(awk '{ print $2 }' <<< "$runs" | median)"
}

echo "== acrewise: $program"
echo "long answer file: the worked example + 10,000 cycles of RUN LONG, LIST and the pause"
echo "  $lines lines in, $bytes bytes out"

echo
echo "== Time, standard input a regular file (medians of $batches batches)"
# Side by side: "A_wall A_cpu B_wall B_cpu" for the commands A and B, timed in
# alternating batches of reps_a and reps_b runs so that both see the same machine.
side_by_side() {
  local a=$1 reps_a=$2 b=$3 reps_b=$4 k results
  results=$(for ((k = 0; k < batches; ++k)); do
    printf 'A %s\n' "$(time_ms "$a" "$reps_a" 1)"
    printf 'B %s\n' "$(time_ms "$b" "$reps_b" 1)"
  done)
  local which column
  for which in A B; do
    for column in 2 3; do
      awk -v w="$which" -v c="$column" '$1 == w { print $c }' <<< "$results" | median
    done
  done | tr '\n' ' '
  echo
}
run_long="\"$program\" < \"$work/c10000.in\" > /dev/null"
read -r a_wall a_cpu c_wall c_cpu < <(side_by_side "$run_long" 3 "cat \"$work/c10000.out\" > /dev/null" 20)
printf '  %-44s wall %8.2f ms   cpu %8.2f ms\n' "acrewise < answers > /dev/null" "$a_wall" "$a_cpu"
printf '  %-44s wall %8.2f ms   cpu %8.2f ms\n' "cat its output > /dev/null (lower bound)" "$c_wall" "$c_cpu"
awk -v a="$a_wall" -v c="$c_wall" -v ac="$a_cpu" -v cc="$c_cpu" \
  'BEGIN { printf "  ratio acrewise / cat: wall %.2f, cpu %.2f (aim: cpu within 3)\n", a / c, (cc > 0 ? ac / cc : 0) }'

read -r _ t1000 _ t10000 < <(side_by_side "\"$program\" < \"$work/c1000.in\" > /dev/null" 20 "$run_long" 2)
awk -v a="$t1000" -v b="$t10000" \
  'BEGIN { printf "  linearity: 1,000 cycles %.2f ms cpu, 10,000 cycles %.2f ms cpu, ratio %.2f (target at most 11)\n", a, b, b / a }'

if cmp -s "$work/c10000.out" <(cat "$work/c10000.in" | "$program"); then
  echo "  the output bytes are the same with standard input a pipe"
else
  echo "  THE OUTPUT DIFFERS WITH STANDARD INPUT A PIPE"
fi

echo
echo "== Instructions per cycle (callgrind; the same on a loaded machine)"
if command -v valgrind > /dev/null; then
  answers 200 > "$work/c200.in"
  answers 1200 > "$work/c1200.in"
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" < "$1" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  i200=$(instructions "$work/c200.in")
  i1200=$(instructions "$work/c1200.in")
  awk -v a="$i200" -v b="$i1200" \
    'BEGIN { printf "  200 cycles %d, 1,200 cycles %d: %.0f instructions per cycle (target at most 13,500)\n", a, b, (b - a) / 1000 }'
else
  missing valgrind valgrind
fi

echo
echo "== Peak resident memory"
if [ -x /usr/bin/time ]; then
  for input in c10000.in /dev/null; do
    [ "$input" = /dev/null ] && path=/dev/null || path="$work/$input"
    kib=$(/usr/bin/time -f '%M' "$program" < "$path" 2>&1 >/dev/null | tail -n 1)
    printf '  %-44s %6d KiB\n' "input ${input/c10000.in/the long answer file}" "$kib"
  done
  printf '  %-44s %6d KiB\n' "/bin/true" "$(/usr/bin/time -f '%M' /bin/true 2>&1 | tail -n 1)"
else
  missing /usr/bin/time time
fi

echo
echo "== Write calls"
if command -v strace > /dev/null; then
  count_writes() { grep -c '^write(1,' "$1" || true; }
  cat "$work/c10000.in" | strace -o "$work/trace.pipe" -e trace=write "$program" > /dev/null || true
  strace -o "$work/trace.file" -e trace=write "$program" < "$work/c10000.in" > /dev/null || true
  w_pipe=$(count_writes "$work/trace.pipe")
  w_file=$(count_writes "$work/trace.file")
  awk -v w="$w_pipe" -v l="$lines" \
    'BEGIN { printf "  stdin a pipe:         %6d writes for %d lines read: %.4f per line (at most 1 per read, the read that meets the end included, + 1)\n", w, l, w / l }'
  awk -v w="$w_file" -v b="$bytes" \
    'BEGIN { printf "  stdin a regular file: %6d writes, %.0f bytes each on average\n", w, b / w }'
else
  missing strace strace
fi

echo
# valgrind sees the allocations only of a program linked to the shared C library.
counted=$program
if ! ldd "$program" > /dev/null 2>&1; then counted=$(dirname "$program")/bench/acrewise_dynamic; fi
echo "== Heap allocations (valgrind memcheck, total heap usage, of $(basename "$counted"))"
if [ ! -x "$counted" ]; then
  echo "  (skipped: $program is linked statically and $counted is missing)"
elif command -v valgrind > /dev/null; then
  for n in 10 10000; do
    usage=$(valgrind --tool=memcheck "$counted" < "$work/c$n.in" 2>&1 >/dev/null | grep -o 'total heap usage.*' || true)
    printf '  %6d cycles: %s\n' "$n" "${usage:-no figure from valgrind}"
  done
else
  missing valgrind valgrind
fi

echo
echo "== Start-up: empty input (standard input /dev/null)"
if command -v hyperfine > /dev/null; then
  hyperfine -N --warmup 50 --runs 1000 --export-csv "$work/start.csv" /bin/true "$program" > /dev/null 2>&1
  awk -F, 'NR > 1 { median[NR - 1] = $4 * 1000; name[NR - 1] = $1 }
    END { printf "  %-44s median %6.3f ms\n  %-44s median %6.3f ms\n  ratio %.2f (target at most 1.5), hyperfine, 1000 runs\n",
                  name[1], median[1], name[2], median[2], median[2] / median[1] }' "$work/start.csv"
else
  echo "  (hyperfine not installed: apt-get install hyperfine; timing a loop of runs instead)"
  read -r t_true _ < <(time_ms "/bin/true" 500)
  read -r t_prog _ < <(time_ms "\"$program\" < /dev/null > /dev/null" 500)
  awk -v a="$t_true" -v b="$t_prog" \
    'BEGIN { printf "  /bin/true %.3f ms, acrewise %.3f ms per run, ratio %.2f (target at most 1.5)\n", a, b, b / a }'
fi
