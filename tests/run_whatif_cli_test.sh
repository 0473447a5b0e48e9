#!/bin/bash
# acrewise-whatif on the command line: each row of the table runs it in a scratch
# directory holding answer files good and bad, and checks the exit status, the first
# line of standard output and standard error exactly. Then what cannot go in a table:
# standard input as "-", a failing standard output, --help and --version.
set -u
program=$1
version=$2
examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/worked.txt" worked.txt
cp "$examples/four_crops.txt" four.txt
printf 'N\n160\n10\nSTOP\n' > stopped.txt
printf 'N\n160\n10\nSTOP\nN\n8\n' > no_crops.txt
printf '[tract]\nname = "valued"\nacres = 160\n[landowner]\nland_value = 9000\n' > valued.toml
# The wheat price typed as 3,50: price 3, costs 50, the name "40 WHEAT" (other crops),
# and barley's question then refuses the line 32 that was meant for wheat.
sed '4s/.*/100 30 3,50 40 WHEAT/' worked.txt > price.txt
printf '\177ELF\2\1\1\0\0\0\0\0\0\0\0\0\3\0>\0' > binary.txt
mkdir folder
: > empty.txt

failed=0
compare_head='tract       total acres  gross returns  total costs  max rent bid  per acre  file'
# arguments (| separated) ; status ; first stdout line ('' for none) ; stderr ('' for none)
while IFS=';' read -r args status first_line err; do
  IFS='|' read -r -a argv <<< "$args"
  "$program" "${argv[@]}" > out 2> err < /dev/null
  actual_status=$?
  problems=()
  [ "$actual_status" = "$status" ] || problems+=("exit status $actual_status, expected $status")
  actual_first=$(head -n 1 out | tr -d '\r')  # CSV rows end with CR LF
  [ "$actual_first" = "$first_line" ] ||
    problems+=("first stdout line '$actual_first', expected '$first_line'")
  [ "$(cat err)" = "$err" ] || problems+=("stderr '$(cat err)', expected '$err'")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "acrewise-whatif ${argv[*]}:"
    printf '  %s\n' "${problems[@]}"
    failed=1
  fi
done <<TABLE
worked.txt;0;worked.txt;
--compare|worked.txt|four.txt;0;$compare_head;
--compare|missing.txt|worked.txt;1;$compare_head;acrewise-whatif: missing.txt: cannot read: No such file or directory
--compare|worked.txt|folder;1;$compare_head;acrewise-whatif: folder: cannot read: Is a directory
--compare|stopped.txt|worked.txt;1;$compare_head;acrewise-whatif: stopped.txt: the answers never reach a computation of the rent bid
--compare|worked.txt|binary.txt;1;$compare_head;acrewise-whatif: binary.txt: the answers never reach a computation of the rent bid
--compare|empty.txt;1;;acrewise-whatif: empty.txt: the answers never reach a computation of the rent bid
--farm|worked.txt|four.txt;0;$compare_head;
--farm|empty.txt;1;;acrewise-whatif: empty.txt: the answers never reach a computation of the rent bid
--farm|--format|json|missing.txt;1;{;acrewise-whatif: missing.txt: cannot read: No such file or directory
--farm|--check|worked.txt;2;;acrewise-whatif: --check asks no what-if question: --farm has no place beside it (try acrewise-whatif --help)
--chart-kind|risk|--chart|c.png|--farm|worked.txt;2;;acrewise-whatif: --chart-kind risk draws one tract: not with --farm (try acrewise-whatif --help)
--format=csv|missing.txt;1;file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre,changed_crops,tract,operator,landowner,location;acrewise-whatif: missing.txt: cannot read: No such file or directory
--format|json|missing.txt;1;[];acrewise-whatif: missing.txt: cannot read: No such file or directory
--format|csv|--prices=-20,0,10|--yields|-5|worked.txt;0;file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre,changed_crops,tract,operator,landowner,location;
--format=csv|--compare|--asking-rent|-12.5|--cushion=5|worked.txt;0;file,total_acres,gross_returns,total_costs,max_rent_bid,max_rent_bid_per_acre,cushion_max_rent_bid,cushion_max_rent_bid_per_acre,margin_per_acre,break_even_price_change,break_even_yield_change,changed_crops,tract,asking_rent,flexible_base,flexible_trigger,flexible_bonus,flexible_share,flexible_min,flexible_max,flexible_include_payments,crop_share_owner_share,crop_share_owner_cost_share,crop_share_risk_discount,land_value,return_rate,property_tax,other_costs,share_of_gross,flexible_revenue_basis,share_of_gross_revenue_basis,crop_share_revenue_basis,operator,landowner,location;
--crop|corn|worked.txt;0;worked.txt;acrewise-whatif: worked.txt: no crop name begins with a --crop word: the changes alter nothing
--crop|wheat|--crop=barley|worked.txt;0;worked.txt;
no_crops.txt;0;no_crops.txt;
--crop|corn|no_crops.txt;0;no_crops.txt;acrewise-whatif: no_crops.txt: no crop name begins with a --crop word: the changes alter nothing
--compare|--return-rate|5|worked.txt|valued.toml;1;tract   total acres  gross returns  total costs  max rent bid;acrewise-whatif: worked.txt: return_rate is given without land_value (an answer file gives no land_value: use --land-value)
--compare|--return-rate|5|valued.toml;0;tract   total acres  gross returns  total costs  max rent bid;
;2;;acrewise-whatif: FILE is required (try acrewise-whatif --help)
--compare;2;;acrewise-whatif: FILE is required (try acrewise-whatif --help)
--bogus|worked.txt;2;;acrewise-whatif: unknown option '--bogus' (a file whose name begins with - goes after --: acrewise-whatif -- --bogus)
-dash.txt;2;;acrewise-whatif: unknown option '-dash.txt' (a file whose name begins with - goes after --: acrewise-whatif -- -dash.txt)
worked.txt|-dash.txt;2;;acrewise-whatif: unknown option '-dash.txt' (a file whose name begins with - goes after --: acrewise-whatif -- -dash.txt)
--prices|-10,0|--|-dash.txt;1;;acrewise-whatif: -dash.txt: cannot read: No such file or directory
--prices=-10,0|--yields|-5|--|-dash.txt;1;;acrewise-whatif: -dash.txt: cannot read: No such file or directory
--chart|s.pdf|--sheet|./s.pdf|worked.txt;2;;acrewise-whatif: --chart 's.pdf' and --sheet './s.pdf' are the same file: nothing was written (try acrewise-whatif --help)
--prices|-100,0|worked.txt;2;;acrewise-whatif: --prices: the change '-100' is not above -100 percent (try acrewise-whatif --help)
--yields=1:2;2;;acrewise-whatif: --yields: '1:2' is not FROM:TO:STEP (try acrewise-whatif --help)
--prices=0:1000:0.1|worked.txt;2;;acrewise-whatif: --prices: more than 1000 changes (try acrewise-whatif --help)
--asking-rent|ten|worked.txt;2;;acrewise-whatif: --asking-rent: 'ten' is not a number (try acrewise-whatif --help)
--asking-rent;2;;acrewise-whatif: --asking-rent: 1 required R missing (try acrewise-whatif --help)
--format=csv|--land-value|3000|--share-of-gross=25|worked.txt;0;file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre,revenue_per_acre,floor_per_acre,fixed_rent,flexible_rent,share_of_gross_rent,crop_share_rent,fixed_margin,flexible_margin,share_of_gross_margin,crop_share_margin,changed_crops,tract,asking_rent,flexible_base,flexible_trigger,flexible_bonus,flexible_share,flexible_min,flexible_max,flexible_include_payments,crop_share_owner_share,crop_share_owner_cost_share,crop_share_risk_discount,land_value,return_rate,property_tax,other_costs,share_of_gross,flexible_revenue_basis,share_of_gross_revenue_basis,crop_share_revenue_basis,operator,landowner,location;
--flexible|base=250,trigger=900|worked.txt;2;;acrewise-whatif: --flexible: bonus is missing: the base plus bonus form needs base, trigger and bonus (try acrewise-whatif --help)
--flexible|share=32,base=250,trigger=900,bonus=30|worked.txt;2;;acrewise-whatif: --flexible: both forms are given (share, and base, trigger and bonus): give one (try acrewise-whatif --help)
--flexible|share=32,min=300,max=200|worked.txt;2;;acrewise-whatif: --flexible: min 300 is above max 200 (try acrewise-whatif --help)
--flexible|share=abc|worked.txt;2;;acrewise-whatif: --flexible: share: 'abc' is not a number (try acrewise-whatif --help)
--flexible|share=32,cap=5|worked.txt;2;;acrewise-whatif: --flexible: unknown key 'cap' (the keys are base, trigger, bonus, share, min, max and payments) (try acrewise-whatif --help)
--crop-share|50,40,10,5|worked.txt;2;;acrewise-whatif: --crop-share: more than three numbers (OWNER[,COST[,DISCOUNT]]) (try acrewise-whatif --help)
--crop-share|150|worked.txt;2;;acrewise-whatif: --crop-share: owner_share is 150: it must be at most 100 (try acrewise-whatif --help)
--land-value|0|worked.txt;2;;acrewise-whatif: --land-value: land_value is 0: it must be above 0 (try acrewise-whatif --help)
--land-value=-5|worked.txt;2;;acrewise-whatif: --land-value: land_value is -5: it must not be negative (try acrewise-whatif --help)
--return-rate|101|--land-value|3000|worked.txt;2;;acrewise-whatif: --return-rate: return_rate is 101: it must be at most 100 (try acrewise-whatif --help)
--property-tax|x|worked.txt;2;;acrewise-whatif: --property-tax: 'x' is not a number (try acrewise-whatif --help)
--owner-costs|2000000|worked.txt;2;;acrewise-whatif: --owner-costs: other_costs is 2000000: it must be at most 1000000 (try acrewise-whatif --help)
--share-of-gross=-1|worked.txt;2;;acrewise-whatif: --share-of-gross: share_of_gross is -1: it must not be negative (try acrewise-whatif --help)
--return-rate|3|worked.txt;2;;acrewise-whatif: --return-rate needs --land-value (or a tract file's land_value) (try acrewise-whatif --help)
--property-tax|8|four.txt|worked.txt;2;;acrewise-whatif: --property-tax needs --land-value (or a tract file's land_value) (try acrewise-whatif --help)
--chart-kind|pie|--chart|c.png|worked.txt;2;;acrewise-whatif: --chart-kind: 'pie' is not one of bids, rents, risk (try acrewise-whatif --help)
--chart-kind|rents|worked.txt;2;;acrewise-whatif: --chart-kind needs --chart (try acrewise-whatif --help)
--chart-kind|rents|--chart|c.png|--compare|worked.txt;2;;acrewise-whatif: --chart-kind rents draws one tract: not with --compare (try acrewise-whatif --help)
--check|--land-value|3000|worked.txt;2;;acrewise-whatif: --check asks no what-if question: --land-value has no place beside it (try acrewise-whatif --help)
--cushion|101|worked.txt;2;;acrewise-whatif: --cushion: '101' is not from 0 to 100 (try acrewise-whatif --help)
--cushion=-1|worked.txt;2;;acrewise-whatif: --cushion: '-1' is not from 0 to 100 (try acrewise-whatif --help)
--crop||worked.txt;2;;acrewise-whatif: --crop: the word is empty (try acrewise-whatif --help)
--format|xml|worked.txt;2;;acrewise-whatif: --format: 'xml' is not text, csv or json (try acrewise-whatif --help)
--prices|1|--prices|2|worked.txt;2;;acrewise-whatif: --prices: At Most 1 required but received 2 (try acrewise-whatif --help)
--version;0;acrewise-whatif $version;
--chart|bid.gif|worked.txt;2;;acrewise-whatif: --chart: 'bid.gif' does not end in .svg, .png or .pdf (try acrewise-whatif --help)
--chart=png|worked.txt;2;;acrewise-whatif: --chart: 'png' does not end in .svg, .png or .pdf (try acrewise-whatif --help)
--chart|bid.png|worked.txt|four.txt;2;;acrewise-whatif: --chart: one file's chart, or with --compare the chart of several (try acrewise-whatif --help)
--size|640x400|worked.txt;2;;acrewise-whatif: --size needs --chart (try acrewise-whatif --help)
--chart|bid.png|--size|640|worked.txt;2;;acrewise-whatif: --size: '640' is not WIDTHxHEIGHT (try acrewise-whatif --help)
--chart|bid.png|--size=640x-400|worked.txt;2;;acrewise-whatif: --size: '640x-400' is not WIDTHxHEIGHT (try acrewise-whatif --help)
--chart|bid.png|--size|199x400|worked.txt;2;;acrewise-whatif: --size: '199x400': each side from 200 to 8000 (try acrewise-whatif --help)
--chart|bid.png|--size|640x8001|worked.txt;2;;acrewise-whatif: --size: '640x8001': each side from 200 to 8000 (try acrewise-whatif --help)
--sheet|sheet.svg|worked.txt;2;;acrewise-whatif: --sheet: 'sheet.svg' does not end in .pdf (try acrewise-whatif --help)
--paper|a4|worked.txt;2;;acrewise-whatif: --paper needs --sheet or --lease (try acrewise-whatif --help)
--sheet|sheet.pdf|--paper|legal|worked.txt;2;;acrewise-whatif: --paper: 'legal' is not letter or a4 (try acrewise-whatif --help)
--chart|both.pdf|--sheet|both.pdf|worked.txt;2;;acrewise-whatif: --chart 'both.pdf' and --sheet 'both.pdf' are the same file: nothing was written (try acrewise-whatif --help)
--chart|bid.png|missing.txt;1;;acrewise-whatif: missing.txt: cannot read: No such file or directory
--chart|no/such/bid.png|worked.txt;3;worked.txt;acrewise-whatif: cannot write no/such/bid.png: No such file or directory
--sheet|folder;2;;acrewise-whatif: --sheet: 'folder' does not end in .pdf (try acrewise-whatif --help)
--check|worked.txt|four.txt;0;;
--check|worked.txt|price.txt;1;price.txt:4: comma: '3,50' was read as 3 and 50;
--check|--format=json|worked.txt;0;[];
--check|--format|csv|price.txt;1;file,line,kind,message,column;
--check|missing.txt|worked.txt;1;;acrewise-whatif: missing.txt: cannot read: No such file or directory
--check|stopped.txt;1;;acrewise-whatif: stopped.txt: the answers never reach a computation of the rent bid
--check|--prices=0|worked.txt;2;;acrewise-whatif: --check asks no what-if question: --prices has no place beside it (try acrewise-whatif --help)
--compare|--check|worked.txt;2;;acrewise-whatif: --check asks no what-if question: --compare has no place beside it (try acrewise-whatif --help)
--check;2;;acrewise-whatif: FILE is required (try acrewise-whatif --help)
price.txt;0;price.txt;acrewise-whatif: 3 findings in 1 file (see --check)
--compare|worked.txt|price.txt|four.txt;0;$compare_head;acrewise-whatif: 3 findings in 1 file (see --check)
--format=csv|price.txt;0;file,price_change,yield_change,max_rent_bid,max_rent_bid_per_acre,changed_crops,tract,operator,landowner,location;
--check|--chart|bid.png|worked.txt;2;;acrewise-whatif: --check asks no what-if question: --chart has no place beside it (try acrewise-whatif --help)
TABLE

# Standard input as "-", and as more than one file: the second "-" finds it ended.
out=$("$program" --compare - worked.txt < worked.txt 2> err)
[ $? = 0 ] && [ "$(sed -n 2p <<< "$out" | cut -c1-14)" = '-             ' ] && [ ! -s err ] ||
  { echo "- as standard input: $out $(cat err)"; failed=1; }
"$program" - - < worked.txt > out 2> err
[ $? = 1 ] && [ "$(cat err)" = 'acrewise-whatif: -: the answers never reach a computation of the rent bid' ] ||
  { echo "- twice: $(cat err)"; failed=1; }

# Standard output that cannot be written: status 3 and the cause.
"$program" worked.txt > /dev/full 2> err
[ $? = 3 ] && [ "$(cat err)" = 'acrewise-whatif: cannot write the output: No space left on device' ] ||
  { echo "/dev/full: $(cat err)"; failed=1; }

for option in --help --version; do
  "$program" $option > /dev/full 2> err
  [ $? = 3 ] && [ "$(cat err)" = 'acrewise-whatif: cannot write the output: No space left on device' ] ||
    { echo "$option > /dev/full: $(cat err)"; failed=1; }
done

# No usage error above made a picture, and no failed one left a file behind.
left=$(find . -name '*.png' -o -name '*.svg' -o -name '*.pdf' -o -name '*.part*')
[ -z "$left" ] || { echo "files left by runs that failed: $left"; failed=1; }

# The pictures: each written whole, standard output as without them.
png_size() {  # the width and height in a PNG's header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'
}
plain=$("$program" --asking-rent 100 worked.txt)
with=$("$program" --asking-rent 100 --chart bid.svg worked.txt 2> err)
[ $? = 0 ] && [ "$with" = "$plain" ] && [ ! -s err ] ||
  { echo "--chart bid.svg: standard output or status differ: $(cat err)"; failed=1; }
xmllint --noout bid.svg 2> err || { echo "bid.svg is not well-formed: $(head -3 err)"; failed=1; }
# An SVG in pixels, as a PNG: a browser shows it at the size asked.
"$program" --chart small.svg --size 640x400 worked.txt > /dev/null
size=$(xmllint --xpath 'concat(/*[local-name()="svg"]/@width, " ", /*[local-name()="svg"]/@height)' small.svg)
[ "$size" = '640px 400px' ] || { echo "small.svg: $size, expected 640px 400px"; failed=1; }
"$program" --chart bid.png worked.txt > /dev/null &&
  "$program" --chart small.PNG --size 640x400 worked.txt > /dev/null &&
  "$program" --chart big.png --size=2400X1500 worked.txt > /dev/null ||
  { echo "--chart PNG: not status 0"; failed=1; }
for pair in bid.png:1200x750 small.PNG:640x400 big.png:2400x1500; do
  size=$(png_size "${pair%%:*}")
  [ "$size" = "${pair#*:}" ] || { echo "${pair%%:*}: $size, expected ${pair#*:}"; failed=1; }
done
# A chart as PDF: one page of the size asked, its labels real text.
"$program" --asking-rent 100 --chart bid.pdf --size 900x600 worked.txt > /dev/null
pdfinfo bid.pdf | grep -q '^Page size: *900 x 600 pts' || { echo "bid.pdf: not 900 x 600"; failed=1; }
pdftotext bid.pdf - | grep -q 'Break-even price change +14.3%' ||
  { echo "bid.pdf: no break-even label"; failed=1; }

# The comparison of the example files, cushioned, against an asking rent.
"$program" --compare --cushion 5 --asking-rent 90 --chart compare.pdf worked.txt four.txt > /dev/null
text=$(pdftotext compare.pdf -)
# 5% of the gross returns off each bid: 86.24 - 1271.875/160 = 78.29 an acre, and
# 93.88 - 5966.875/640 = 84.56.
for expected in worked.txt four.txt '\$78.29' '\$84.56' 'Asking rent \$90.00' 'less a 5% cushion'; do
  grep -q "$expected" <<< "$text" || { echo "compare.pdf: no '$expected'"; failed=1; }
done

# Pictures of a file with findings say so, whatever the format: price.txt has three
# findings on lines 4 and 7; --format csv still writes its rows alone.
plain=$("$program" --format csv price.txt)
with=$("$program" --format csv --chart noted.pdf --sheet noted_sheet.pdf price.txt 2> err)
[ $? = 0 ] && [ "$with" = "$plain" ] && [ ! -s err ] ||
  { echo "pictures of price.txt: output or status differ: $(cat err)"; failed=1; }
for picture in noted.pdf noted_sheet.pdf; do
  text=$(pdftotext "$picture" - | tr '\n' ' ')
  for expected in '2 lines of the answer file were not taken as written' "line 4: comma: '3,50'" \
    "line 7: refused: '32'"; do
    grep -qF "$expected" <<< "$text" || { echo "$picture: no \"$expected\""; failed=1; }
  done
done

# The sheet: one page per file, the figures and the grid as the text output prints them.
"$program" --asking-rent 90 --sheet sheet.pdf worked.txt four.txt > out 2> err
[ $? = 0 ] && [ ! -s err ] || { echo "--sheet: $(cat err)"; failed=1; }
pdfinfo sheet.pdf | grep -q '^Pages: *2$' || { echo "sheet.pdf: not 2 pages"; failed=1; }
pdfinfo sheet.pdf | grep -q 'Page size: *612 x 792 pts (letter)' || { echo "sheet.pdf: not letter"; failed=1; }
for page in 1 2; do
  file=$(sed -n 's/^\([a-z_]*\.txt\)$/\1/p' out | sed -n "${page}p")
  sheet=$(pdftotext -layout -f $page -l $page sheet.pdf -)
  grep -q "Cash rent bid: $file" <<< "$sheet" || { echo "sheet page $page: not $file"; failed=1; }
  # The figures of the file's block of the text output: its summary and grid, the sheet's
  # under the dollar sign of its heading.
  block=$(awk -v f="$file" '$0 == f {on = 1; next} /^[a-z_]+\.txt$/ {on = 0} on' out |
    sed -n '/per acre, by change/,/^$/p' | tail -n +3)
  [ "$(wc -l <<< "$block")" = 7 ] || { echo "text output of $file: no grid of 7 rows"; failed=1; }
  for figure in $(awk '{for (i = 2; i <= NF; ++i) print $i}' <<< "$block" | tr -d '$'); do
    grep -q -- "$figure" <<< "$sheet" || { echo "sheet page $page: no $figure"; failed=1; break; }
  done
done
# The worked example's figures, by hand: 160 acres, 25,437.50 gross, 13,798.00 in all.
sheet=$(pdftotext -f 1 -l 1 sheet.pdf -)
for expected in 'Total cropland 160.00 acres' 25,437.50 13,798.00 86.24 'Margin -\$3.76'; do
  grep -q -- "$expected" <<< "$sheet" || { echo "sheet page 1: no '$expected'"; failed=1; }
done
"$program" --sheet a4.pdf --paper a4 worked.txt > /dev/null
pdfinfo a4.pdf | grep -q 'Page size: *595.276 x 841.89 pts (A4)' || { echo "a4.pdf: not A4"; failed=1; }
# Both sides of the rent on the tract's page, which stays one page at either paper;
# a comparison gets its summary page first.
terms=(--asking-rent 90 --flexible base=80,trigger=90,bonus=40,max=120 --land-value 3000
  --return-rate 2.5 --property-tax 10 --owner-costs 5 --share-of-gross 25 --crop-share 50,40,10)
for paper in letter a4; do
  "$program" "${terms[@]}" --sheet "lease-$paper.pdf" --paper "$paper" worked.txt > /dev/null
  pdfinfo "lease-$paper.pdf" | grep -q '^Pages: *1$' || { echo "lease-$paper.pdf: not one page"; failed=1; }
  text=$(pdftotext "lease-$paper.pdf" -)
  for line in 'Both sides of the rent' 'The floor is above the bid by $3.76 per acre: no rent satisfies both.'; do
    grep -qxF "$line" <<< "$text" || { echo "lease-$paper.pdf: no line '$line'"; failed=1; }
  done
  # The break-even of each rent and the floor, a column headed by its lease's label, the
  # first price (and yield) change at which the bid (86.2375 + 96.875 d) covers it: the
  # fixed 90 and the floor (3000 x 2.5% + 10 + 5 = 90) at +3.9%; the flexible at -5.9%;
  # the share of gross, 24.21875 (1 + d), from d = -0.8536: -85.3%; the crop share,
  # (10418.75 + 7750 d) x 0.9 / 160, from d = -0.5186: -51.8%.
  laid_out=$(pdftotext -layout "lease-$paper.pdf" -)
  for row in "Break-even +fixed +flexible +share of gross +crop share +owner's floor" \
    'price change +\+3\.9% +-5\.9% +-85\.3% +-51\.8% +\+3\.9%' \
    'yield change +\+3\.9% +-5\.9% +-85\.3% +-51\.8% +\+3\.9%'; do
    grep -qE "(^| )$row\$" <<< "$laid_out" || { echo "lease-$paper.pdf: no row '$row'"; failed=1; }
  done
  # The crop share's rent (10418.75 x 0.9 / 160) and its margin (86.24 - 58.61).
  grep -qF '58.61' <<< "$text" && grep -qF '27.63' <<< "$text" ||
    { echo "lease-$paper.pdf: the crop share's figures are missing"; failed=1; }
done
# The summary page, then each tract's sheet as it stands alone, however many pages
# each takes.
"$program" "${terms[@]}" --compare --sheet summary.pdf worked.txt four.txt > /dev/null
"$program" "${terms[@]}" --sheet four.pdf four.txt > /dev/null
pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
[ "$(pages summary.pdf)" = $((1 + $(pages lease-letter.pdf) + $(pages four.pdf))) ] ||
  { echo "summary.pdf: $(pages summary.pdf) pages, not the summary and each tract's"; failed=1; }
pdftotext -f 1 -l 1 summary.pdf - | grep -qx 'Cash rent bids of 2 tracts' ||
  { echo "summary.pdf: the first page is not the summary"; failed=1; }
"$program" "${terms[@]}" --chart rents.png --chart-kind rents worked.txt > /dev/null &&
  file rents.png | grep -q 'PNG image data, 1200 x 750' || { echo "rents.png: no rents chart"; failed=1; }
# SOURCE_DATE_EPOCH: its date (UTC) in the heading and the same bytes run after run.
SOURCE_DATE_EPOCH=1714521599 "$program" --sheet again1.pdf worked.txt > /dev/null
sleep 1
SOURCE_DATE_EPOCH=1714521599 "$program" --sheet again2.pdf worked.txt > /dev/null
cmp -s again1.pdf again2.pdf || { echo "SOURCE_DATE_EPOCH: the sheets differ"; failed=1; }
pdftotext again1.pdf - | grep -qx '2024-04-30' || { echo "SOURCE_DATE_EPOCH: not dated 2024-04-30"; failed=1; }

# Files that cannot be written: status 3 and the cause, standard output still whole,
# nothing left behind; a file there before stands unchanged.
mkdir taken.pdf
"$program" --sheet taken.pdf worked.txt > out 2> err
[ $? = 3 ] && [ "$(cat err)" = 'acrewise-whatif: cannot write taken.pdf: Is a directory' ] &&
  [ "$(head -n 1 out)" = worked.txt ] ||
  { echo "--sheet taken.pdf: $(cat err)"; failed=1; }
echo old > kept.png
"$program" --chart kept.png --size 640x400 missing.txt > /dev/null 2>&1
[ "$(cat kept.png)" = old ] || { echo "kept.png overwritten by a run that drew nothing"; failed=1; }
left=$(find . -name '.*.part*')
[ -z "$left" ] || { echo "temporary files left: $left"; failed=1; }

# The same figures whichever way the options are written.
a=$("$program" --format=csv --prices=-20,-10,0,10 --yields=0 worked.txt)
b=$("$program" --format csv --prices -20:10:10 --yields 0 --prices= worked.txt 2>/dev/null)
c=$("$program" --format csv --prices '-20, -10 ,0,10' --yields -0 worked.txt)
[ "$a" = "$c" ] || { echo "option spellings differ:"; diff <(echo "$a") <(echo "$c"); failed=1; }
[ -z "$b" ] || { echo "--prices given twice was used"; failed=1; }

# --help: the usage, every option, the exit statuses.
help=$("$program" --help)
[ $? = 0 ] || { echo "--help: not status 0"; failed=1; }
for option in --prices --yields --crop --asking-rent --cushion --compare --format --chart --size \
  --sheet --paper --help --version 'Exit status' --flexible --crop-share --land-value --return-rate \
  --property-tax --owner-costs --share-of-gross --chart-kind; do
  grep -q -- "$option" <<< "$help" || { echo "--help does not mention $option"; failed=1; }
done
exit $failed
