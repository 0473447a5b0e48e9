#!/bin/bash
# --lease: the lease summary both parties sign, as a person gets it. The example farm's
# three tracts at both paper sizes, and a tract whose every name is as long as a tract
# file takes: every word inside the page's margins (pdftotext -bbox), the names whole,
# the rent table's figures those of the CSV grid at the same changes; the faults.
set -u
program=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples"/farm_*.toml .
failed=0
fail() {
  echo "$*"
  failed=1
}

name='Northwest quarter of section twenty-two, Lafayette Township, east of the river'
source='The marketing-year average price received for the crop in the state, as the National Agricultural Statistics Service publishes it in its annual crop values summary report'
cat > long.toml <<TOML
[tract]
name = "$name"
operator = "$name"
landowner = "$name"
location = "$name"
acres = 160
[[crops]]
name = "Corn"
acres = 100
yield = 210
price = 4.3
cash_costs = 485
[lease]
start_year = 2027
years = 5
payment_dates = ["$source", "$source"]
settlement_date = "$source"
price_source = "$source"
yield_source = "$source"
[lease.flexible]
base = 230
trigger = 700
bonus = 25
min = 200
max = 330
TOML

# Every word of every page at least 36 points from the page's edges (the footer 20 from
# the foot), and the page the paper's size.
inside() {
  pdftotext -bbox "$1" - | python3 -c '
import re, sys
width = height = None
outside = []
for line in sys.stdin:
    page = re.search(r"<page width=\"([\d.]+)\" height=\"([\d.]+)\"", line)
    if page:
        width, height = map(float, page.groups())
        if (round(width), round(height)) != tuple(map(int, sys.argv[1:3])):
            outside.append("page %sx%s" % (width, height))
    word = re.search(r"<word xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">(.*)</word>", line)
    if word:
        x0, y0, x1, y1 = map(float, word.groups()[:4])
        if x0 < 36 or y0 < 36 or x1 > width - 36 or y1 > height - 20:
            outside.append(word.group(5))
sys.exit("outside the margins: " + " ".join(outside[:10]) if outside else 0)' "$2" "$3"
}

for paper in letter a4; do
  [ $paper = letter ] && size='612 792' || size='595 842'
  "$program" --lease farm.pdf --paper $paper farm_*.toml > /dev/null 2> err
  [ $? = 0 ] && [ ! -s err ] || fail "--lease of the farm on $paper: $(cat err)"
  pdfinfo farm.pdf | grep -q '^Pages: *3$' || fail "farm.pdf on $paper: not 3 pages"
  inside farm.pdf $size || fail "farm.pdf on $paper"
  "$program" --lease long.pdf --paper $paper long.toml > /dev/null 2> err
  [ $? = 0 ] && [ ! -s err ] || fail "--lease of long.toml on $paper: $(cat err)"
  inside long.pdf $size || fail "long.pdf on $paper"
  # The names and the sources whole, however they are broken into lines.
  text=$(pdftotext long.pdf - | tr -s ' \n' '  ')
  for whole in "$name" "$source"; do
    grep -qF "$whole" <<< "$text" || fail "long.pdf on $paper: not whole: $whole"
  done
  for words in 'Lease summary' 'Landowner' 'Operator (tenant)' 'Date' 'Settlement' \
    '5 years, 2027 to 2031'; do
    grep -qF "$words" <<< "$text" || fail "long.pdf on $paper: no '$words'"
  done
done

# Each tract's rent per acre at the table's changes is the grid's rent of the lease
# agreed on at the same changes, as the CSV writes it, with its dollar sign and commas.
page=0
for tract in farm_creek:fixed farm_home:crop_share farm_north:flexible; do
  file=${tract%%:*}.toml
  key=${tract#*:}
  page=$((page + 1))
  "$program" --format csv --prices -20:20:10 --yields -20:20:10 "$file" > grid.csv
  pdftotext -layout -f $page -l $page farm.pdf page.txt
  python3 - "$key" grid.csv page.txt <<'PY' || fail "$file: the lease's table is not the grid's"
import csv, re, sys
key, grid, page = sys.argv[1:]
rows = list(csv.DictReader(open(grid, newline="")))
want = ["${:,.2f}".format(float(row[key + "_rent"])) for row in rows]
text = open(page).read()
table = text[text.index("Per acre"):text.index("For the tract")]
got = re.findall(r"\$[\d,]+\.\d\d", table)
if got != want:
    sys.exit("%s: %s, not %s" % (key, got, want))
PY
done

# The faults: a tract without a lease is said and counted; no page of nothing.
cat > bare.toml <<'TOML'
[tract]
name = "Bare"
acres = 80
[[crops]]
name = "Corn"
acres = 80
yield = 200
price = 4.5
cash_costs = 500
TOML
no_lease='acrewise-whatif: bare.toml: no lease to summarise: its terms give no fixed rent (an asking rent), flexible lease, share of gross or crop share'
"$program" --lease one.pdf bare.toml farm_creek.toml > /dev/null 2> err
[ $? = 1 ] && [ "$(cat err)" = "$no_lease" ] || fail "bare.toml beside a lease: $(cat err)"
pdfinfo one.pdf | grep -q '^Pages: *1$' || fail "one.pdf: not the one lease's page"
"$program" --lease none.pdf bare.toml > /dev/null 2> err
[ $? = 1 ] && [ "$(cat err)" = "$no_lease" ] && [ ! -e none.pdf ] ||
  fail "bare.toml alone: $(cat err), none.pdf $(ls none.pdf 2> /dev/null)"
# The asking rent of the command line is a fixed lease for an answer file too.
"$program" --lease asked.pdf --asking-rent 250 bare.toml > /dev/null 2> err
[ $? = 0 ] && [ ! -s err ] && pdftotext asked.pdf - | grep -qF 'A fixed cash rent of $250.00 an acre.' ||
  fail "--asking-rent 250: $(cat err)"
printf '[lease]\nagreed = "flexible"\n' >> bare.toml
"$program" --lease agreed.pdf bare.toml > /dev/null 2> err
[ $? = 1 ] && [ "$(cat err)" = 'bare.toml:11:10: error: [lease] agreed is `flexible`, but the terms give no flexible lease' ] ||
  fail "agreed without its lease: $(cat err)"
# The command line.
while IFS=';' read -r args message; do
  IFS='|' read -r -a argv <<< "$args"
  "$program" "${argv[@]}" farm_creek.toml > /dev/null 2> err
  [ $? = 2 ] && [ "$(cat err)" = "acrewise-whatif: $message (try acrewise-whatif --help)" ] ||
    fail "${argv[*]}: $(cat err)"
done <<'TABLE'
--lease|lease.txt;--lease: 'lease.txt' does not end in .pdf
--paper|a4;--paper needs --sheet or --lease
--lease|x.pdf|--sheet|x.pdf;--sheet 'x.pdf' and --lease 'x.pdf' are the same file: nothing was written
--lease|x.pdf|--check;--check asks no what-if question: --lease has no place beside it
TABLE
exit $failed
