#!/usr/bin/env bash
# Instructions per draw of the risk figures (a two-crop tract under three leases, and
# under four with both crops insured and not), as callgrind counts them: (Ir at 200,000
# draws - Ir at 100,000) / 100,000, so that the start of the program and the run's fixed
# work cancel; the heap allocations of a run of 1,000 and of 2,000 draws (the same: none
# per draw); the time of 100,000 draws.
#   bench/risk.sh [build-dir]      (make bench builds build-bench and runs this)
set -euo pipefail

build=$(realpath "${1:-build-bench}")
program=$build/bench/risk_draws
[ -x "$program" ] || { echo "risk.sh: no program at $program (run make bench)" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "  (skipped: valgrind is not installed)"; exit 0; }

# The total Ir of one run, from callgrind's summary line on standard error.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$@" 2>&1 >/dev/null |
    awk '/Collected/ { print $NF }'
}
allocations() {
  valgrind --tool=memcheck "$program" "$@" 2>&1 >/dev/null | awk '/total heap usage/ { print $5 }'
}

# measure TITLE [FORM]
measure() {
  echo "== risk figures, $1"
  local low high a1000 a2000 start end
  low=$(instructions 100000 ${2:+"$2"})
  high=$(instructions 200000 ${2:+"$2"})
  awk -v a="$low" -v b="$high" \
    'BEGIN { printf "  instructions per draw (callgrind)     %.0f  (target: at most 2,000)\n", (b - a) / 100000 }'
  a1000=$(allocations 1000 ${2:+"$2"})
  a2000=$(allocations 2000 ${2:+"$2"})
  echo "  heap allocations, 1,000 / 2,000 draws  $a1000 / $a2000 (required: the same)"
  [ "$a1000" = "$a2000" ] || { echo "risk.sh: the heap allocations grow with the draws" >&2; exit 1; }
  start=$(date +%s%N)
  "$program" 100000 ${2:+"$2"} > /dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) \
    'BEGIN { printf "  100,000 draws, whole run              %.1f ms (target: under 100)\n", ns / 1e6 }'
}

measure "two crops and three leases"
measure "two crops and four leases" four
measure "two crops and four leases, both crops insured" insured
