#!/bin/bash
# acrewise-whatif --sheet with the whole grid: on the tract's one page where it fits
# there with its text at 7 points or more, else on pages of its own after the first;
# every word inside the margins and clear of every other, every figure of the grid
# printed (tests/sheet_pages_check.py), for grids of 7, 13, 61 and 1000 by 200 changes
# of the Illinois example with its lease, landowner and risk terms, on both papers.
set -u
program=$1
examples=$2
check=$(dirname "$0")/sheet_pages_check.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
terms=(--asking-rent=250 --flexible=base=200,trigger=700,bonus=30,max=300 --crop-share=50,50
       --land-value=11549 --return-rate=2.35 --property-tax=30
       --risk=price_sd=20,yield_sd=12,correlation=-0.3,draws=2000,seed=7)

# name ; prices ; yields ; paper ; pages (1, or "more": the grid on pages of its own)
while IFS=';' read -r name prices yields paper pages; do
  "$program" --prices="$prices" --yields="$yields" "${terms[@]}" --paper "$paper" \
    --sheet "$work/sheet.pdf" "$examples/illinois_corn_soy.toml" > /dev/null 2> "$work/err"
  status=$?
  if [ "$status" != 0 ]; then
    echo "$name: status $status: $(cat "$work/err")"
    failed=1
    continue
  fi
  "$program" --prices="$prices" --yields="$yields" --format csv "$examples/illinois_corn_soy.toml" |
    awk -F, 'NR > 1 { print $5 }' > "$work/cells"
  if ! printed=$(python3 "$check" "$work/sheet.pdf" "$work/cells"); then
    echo "$name: the sheet's faults above"
    failed=1
  elif { [ "$pages" = 1 ] && [ "$printed" != 1 ]; } || { [ "$pages" = more ] && [ "$printed" -lt 2 ]; }; then
    echo "$name: $printed pages, expected $pages"
    failed=1
  fi
done <<TABLE
7 by 7;-30:30:10;-30:30:10;letter;1
7 by 7 on A4;-30:30:10;-30:30:10;a4;1
13 by 13;-30:30:5;-30:30:5;letter;more
61 by 61;-30:30:1;-30:30:1;letter;more
1000 by 200;-99:900:1;-99:896:5;letter;more
TABLE
exit $failed
