#!/usr/bin/env bash
# Tract files against answer files: `acrewise-whatif --compare` of 20,000 tract files and
# of the same 20,000 plans as answer files, side by side in one run. Each answer file is
# one of the two examples with the price of its first crop varied (as bench/whatif.sh
# makes them); its tract file is what --to-tract writes of it, every key and comment.
# Reported: the wall time of each (medians of alternating runs), the microseconds a
# file, their ratio (aim: at most 2), and callgrind's instruction counts a file
# (over 1,000 files less over 200, so that the start-up drops out), which do not move
# with the machine's load.
#   bench/tract_files.sh [build-dir]      (make bench builds build-bench and runs this)
set -euo pipefail

build=$(realpath "${1:-build-bench}")
whatif=$build/acrewise-whatif
[ -x "$whatif" ] || { echo "tract_files.sh: no program at $whatif (run make bench)" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}
files=${FILES:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/a" "$work/t"
awk -v files="$files" -v name="$work/a/%05d.txt" -f "$here/bench/answer_files.awk" \
  "$here/examples/worked.txt" "$here/examples/four_crops.txt"
# The files repeat every 1,000: the tract files of the first 1,000, then copies.
distinct=$((files < 1000 ? files : 1000))
for ((n = 0; n < distinct; ++n)); do
  name=$(printf '%05d' $n)
  "$whatif" --to-tract "$work/a/$name.txt" -o "$work/t/$name.toml"
done
awk -v dir="$work/t" -v files="$files" 'BEGIN {
  for (n = 1000; n < files; ++n) {
    from = sprintf("%s/%05d.toml", dir, n % 1000)
    to = sprintf("%s/%05d.toml", dir, n)
    while ((getline text < from) > 0) print text > to
    close(from)
    close(to)
  }
}'

# The same figures both ways: every CSV column but the file's and the tract's names.
figures() { (cd "$work" && "$whatif" --compare --format csv "$1"/* | cut -d, -f2-6); }
figures a > "$work/a.csv"
figures t > "$work/t.csv"
cmp -s "$work/a.csv" "$work/t.csv" ||
  { echo "tract_files.sh: the tract files do not give the answer files' figures" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The wall time of one run over the files of directory $1, in milliseconds.
run_ms() {
  local start end
  start=$(date +%s%N)
  (cd "$work" && "$whatif" --compare "$1"/* > /dev/null)
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) | awk '{ printf "%.1f\n", $1 / 1000 }'
}
# Alternating, so that both see the same machine.
for ((i = 0; i < runs; ++i)); do
  echo "a $(run_ms a)"
  echo "t $(run_ms t)"
done > "$work/times"
answers=$(awk '$1 == "a" { print $2 }' "$work/times" | median)
tracts=$(awk '$1 == "t" { print $2 }' "$work/times" | median)
echo "== acrewise-whatif --compare of $files files (medians of $runs runs each, alternating)"
awk -v n="$files" -v a="$answers" -v t="$tracts" 'BEGIN {
  printf "  answer files  %9.1f ms  %6.1f us a file\n", a, a * 1000 / n
  printf "  tract files   %9.1f ms  %6.1f us a file\n", t, t * 1000 / n
  printf "  tract / answer files: %.2f (aim: at most 2)\n", t / a }'

# Instructions a file, where valgrind is installed.
if command -v valgrind > /dev/null; then
  # The instructions of --compare over the first $2 files of directory $1.
  instructions() {
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$whatif" --compare \
      $(ls "$1" | head -n "$2" | sed "s|^|$1/|") 2>&1 > /dev/null |
      awk '/Collected/ { print $NF }')
  }
  echo "== instructions a file (callgrind, 1,000 files less 200)"
  for dir in a t; do
    per_file=$(( ($(instructions $dir 1000) - $(instructions $dir 200)) / 800 ))
    eval "ir_$dir=$per_file"
  done
  awk -v a="$ir_a" -v t="$ir_t" 'BEGIN {
    printf "  answer files  %9d\n  tract files   %9d\n  tract / answer files: %.2f\n", a, t, t / a }'
fi
