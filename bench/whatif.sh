#!/usr/bin/env bash
# The companion against the interactive program on many answer files: one
# `acrewise-whatif --compare` run over 10,000 and over 2,000 files (each with the
# default grid of 49 cells, an asking rent with its two break-even searches and a
# cushion), against starting `acrewise` once for each of 200 of the same files.
#   bench/whatif.sh [build-dir]      (make bench builds build-bench and runs this)
# Times are wall-clock medians of several runs (hyperfine when installed).
set -euo pipefail

build=$(realpath "${1:-build-bench}")
acrewise=$build/acrewise
whatif=$build/acrewise-whatif
for program in "$acrewise" "$whatif"; do
  [ -x "$program" ] || { echo "whatif.sh: no program at $program (run make bench)" >&2; exit 2; }
done
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 10,000 answer files: the two examples with the price of their first crop varied,
# so that every file is a plan of its own.
# The first 2,000 in files/a, the others in files/b.
mkdir -p "$work/files/a" "$work/files/b"
examples=("$here/examples/worked.txt" "$here/examples/four_crops.txt")
awk -v files=2000 -v name="$work/files/a/%05d.txt" -f "$here/bench/answer_files.awk" "${examples[@]}"
awk -v first=2000 -v files=10000 -v name="$work/files/b/%05d.txt" -f "$here/bench/answer_files.awk" \
  "${examples[@]}"
printf '%s\n' "$work/files/a"/00[01]??.txt > "$work/200"  # 00000 to 00199

# The commands as scripts, so that the timing tool sees short command lines; the
# names are short and relative, so that 10,000 of them fit on one command line.
questions='--compare --asking-rent 80 --cushion 10'
printf '#!/bin/sh\ncd "%s" && exec "%s" %s a/*.txt b/*.txt > /dev/null\n' "$work/files" "$whatif" \
  "$questions" > "$work/compare_10000"
printf '#!/bin/sh\ncd "%s" && exec "%s" %s a/*.txt > /dev/null\n' "$work/files" "$whatif" \
  "$questions" > "$work/compare_2000"
printf '#!/bin/sh\nwhile read -r f; do "%s" < "$f" > /dev/null; done < "%s"\n' "$acrewise" \
  "$work/200" > "$work/acrewise_200"
chmod +x "$work"/compare_* "$work/acrewise_200"
# Every file used, in one run.
rows=$(cd "$work/files" && "$whatif" $questions --format csv a/*.txt b/*.txt | wc -l)
[ "$rows" = 10001 ] || { echo "whatif.sh: $rows CSV lines for 10,000 files" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The median wall time of the script $1 in milliseconds.
wall_ms() {
  if command -v hyperfine > /dev/null; then
    hyperfine -N --warmup 1 --runs "$runs" --export-csv "$work/t.csv" "$1" > /dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.1f\n", $4 * 1000 }' "$work/t.csv"
  else
    local i
    for ((i = 0; i < runs; ++i)); do
      local start end
      start=$(date +%s%N)
      "$1"
      end=$(date +%s%N)
      echo $(((end - start) / 1000))
    done | median | awk '{ printf "%.1f\n", $1 / 1000 }'
  fi
}

echo "== acrewise-whatif $questions (medians of $runs runs)"
t10000=$(wall_ms "$work/compare_10000")
t2000=$(wall_ms "$work/compare_2000")
t200=$(wall_ms "$work/acrewise_200")
awk -v a="$t10000" 'BEGIN { printf "  10,000 files in one run        %8.1f ms  (%.1f us a file)\n", a, a / 10 }'
awk -v a="$t2000" 'BEGIN { printf "   2,000 files in one run        %8.1f ms\n", a }'
awk -v a="$t200" 'BEGIN { printf "  acrewise started 200 times     %8.1f ms\n", a }'
awk -v a="$t2000" -v b="$t200" \
  'BEGIN { printf "  2,000 files / 200 starts: %.2f (required: below 1)\n", a / b }'

# 100,000 answer files in one --compare run in each format: the wall time (median) and
# the peak resident size (GNU time), which must stay within 200 MB; JSON within twice
# the time of CSV. The names are five digits, so that they fit on one command line.
mkdir -p "$work/many"
awk -v files=100000 -v name="$work/many/%05d" -f "$here/bench/answer_files.awk" "${examples[@]}"
echo "== acrewise-whatif $questions over 100,000 files, by format"
status=0
for format in text csv json; do
  printf '#!/bin/sh\ncd "%s" && exec "%s" %s --format %s [0-9]* > /dev/null\n' "$work/many" \
    "$whatif" "$questions" "$format" > "$work/many_$format"
  chmod +x "$work/many_$format"
  /usr/bin/time -o "$work/rss" -f %M "$work/many_$format"
  kib=$(tail -1 "$work/rss")
  ms=$(wall_ms "$work/many_$format")
  eval "ms_$format=$ms"
  awk -v f="$format" -v t="$ms" -v k="$kib" \
    'BEGIN { printf "  %-5s %9.1f ms  peak %7.1f MB (required: at most 200 MB)\n", f, t, k / 1000 }'
  [ "$kib" -le 200000 ] || status=1
done
awk -v j="$ms_json" -v c="$ms_csv" \
  'BEGIN { printf "  JSON / CSV time: %.2f (required: at most 2)\n", j / c; exit !(j <= 2 * c) }' || status=1

# The sheet of one file with a grid of 100 by 100 and of 1000 by 1000 changes: the
# layout picks the rows and columns that fit without measuring the grid again and
# again (required: 1000 by 1000 under 5 s).
echo "== acrewise-whatif --sheet, by grid"
for n in 100 1000; do
  printf '#!/bin/sh\nexec "%s" --prices=-50:%d:1 --yields=-50:%d:1 --sheet "%s/sheet.pdf" "%s" > /dev/null\n' \
    "$whatif" $((n - 51)) $((n - 51)) "$work" "$here/examples/worked.txt" > "$work/sheet_$n"
  chmod +x "$work/sheet_$n"
  ms=$(wall_ms "$work/sheet_$n")
  awk -v n="$n" -v t="$ms" 'BEGIN { printf "  %4d by %-4d %9.1f ms\n", n, n, t }'
  [ "$n" != 1000 ] || awk -v t="$ms" 'BEGIN { exit !(t < 5000) }' || status=1
done
exit $status
