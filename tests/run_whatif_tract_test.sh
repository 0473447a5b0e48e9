#!/bin/bash
# Tract files through acrewise-whatif: every answer file of the transcripts and the
# examples through --to-tract and --to-answers and back to the same figures; a tract
# file with errors among good files; the names on every output; --check of tract
# files; the conversions' refusals and usage errors; a tract charted and sheeted.
set -u
program=$1
examples=$2
transcripts=$3
acrewise=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() {
  echo "$*"
  failed=1
}

# Two JSON analyses, the same but for the members naming the file and the tract.
same_analysis() {
  python3 - "$1" "$2" <<'PY'
import json, sys
a, b = (json.load(open(path)) for path in sys.argv[1:3])
for analysis in a + b:
    analysis.pop("file")
    analysis.pop("tract")
sys.exit(0 if a == b and len(a) == 1 else 1)
PY
}
# The figures of the computation alone.
same_result() {
  python3 - "$1" "$2" <<'PY'
import json, sys
a, b = (json.load(open(path)) for path in sys.argv[1:3])
sys.exit(0 if len(a) == 1 and a[0]["result"] == b[0]["result"] else 1)
PY
}

# Every answer file that reaches a computation, there and back; one that does not is
# refused by --to-tract as the analysis refuses it.
converted=0
for answers in "$transcripts"/*.in "$examples"/*.txt; do
  name=$(basename "$answers")
  cp "$answers" "$name"
  rm -f tract.toml again.txt
  if ! "$program" --format json --asking-rent 50 --cushion 5 "$name" > answers.json 2> /dev/null; then
    "$program" --to-tract "$name" -o tract.toml 2> err
    [ $? = 1 ] && [ ! -e tract.toml ] &&
      [ "$(cat err)" = "acrewise-whatif: $name: the answers never reach a computation of the rent bid" ] ||
      fail "$name: --to-tract of answers without a computation: $(cat err)"
    continue
  fi
  if ! "$program" --to-tract "$name" -o tract.toml 2> err || [ -s err ]; then
    # A plan that a tract file cannot hold: more acres in crops and fallow than in the
    # tract (the dialogue takes it once confirmed), said and nothing written.
    if [ ! -e tract.toml ] && grep -q "^acrewise-whatif: $name: the crops' acres (.*) add up to .*, more than the tract's .*, which a tract file cannot hold" err; then
      continue
    fi
    fail "$name: --to-tract failed: $(cat err)"
    continue
  fi
  # The tract is named after the file, without its extension.
  grep -qx "name = \"${name%.*}\"" tract.toml || fail "$name: the tract is not named ${name%.*}"
  # Standard error as the answer file's (a plan without crops is warned of, for one).
  "$program" --format json --asking-rent 50 --cushion 5 "$name" 2>&1 > /dev/null |
    sed "s|: $name: |: tract.toml: |" > answers.err
  "$program" --format json --asking-rent 50 --cushion 5 tract.toml > tract.json 2> err &&
    cmp -s err answers.err && same_analysis answers.json tract.json ||
    fail "$name: the tract file's analysis differs from the answer file's $(cat err)"
  if ! "$program" --to-answers tract.toml -o again.txt 2> err || [ -s err ]; then
    fail "$name: --to-answers failed: $(cat err)"
    continue
  fi
  "$program" --format json again.txt > again.json 2> /dev/null && same_result answers.json again.json ||
    fail "$name: the answer file written from its tract file computes other figures"
  # acrewise itself, given the answer file, shows the bid per acre (to the cent) and stops.
  "$acrewise" < again.txt > shown.txt
  python3 - again.json shown.txt <<'PY' || fail "$name: acrewise < again.txt shows no bid: $(tail -c 300 shown.txt)"
import json, re, sys
bid = json.load(open(sys.argv[1]))[0]["result"]["max_rent_bid_per_acre"]
shown = open(sys.argv[2], encoding="latin-1").read()
found = re.findall(r"Maximum cash rent bid/acre +\$ *(-?[0-9.]+)", shown)
sys.exit(0 if len(found) == 1 and abs(float(found[0]) - bid) <= 0.005 and
         shown.rstrip().endswith("End of ACREWISE") else 1)
PY
  converted=$((converted + 1))
done
[ "$converted" -gt 20 ] || fail "only $converted answer files converted"

cp "$examples"/*.toml "$examples/worked.txt" .
# Each fault on its own line, so that each error's place is known.
cat > bad.toml <<'TOML'
[tract]
name = "Bad"
acres = -5
[[crops]]
name = "CORN"
acres = 10
yeild = 150
price = 4
cash_costs = 300
TOML
bad_errors='bad.toml:3:9: error: `acres` in [tract] must not be negative: -5
bad.toml:4:1: error: crop 1 lacks the required key `yield`
bad.toml:7:1: error: unknown key `yeild` in crop 1; did you mean `yield`?'
# More acres in crops than in the tract: an error at its acres.
cat > over.toml <<'TOML'
[tract]
name = "Over"
acres = 100
[[crops]]
name = "CORN"
acres = 120
yield = 150
price = 4
cash_costs = 300
TOML

# A tract with errors among good files: status 1, its errors alone on standard
# error, and the good files' output as without it, in every format.
for format in text csv json; do
  "$program" --compare --format $format worked.txt kansas_wheat_fallow.toml > good.out
  "$program" --compare --format $format worked.txt bad.toml kansas_wheat_fallow.toml > mixed.out 2> err
  [ $? = 1 ] || fail "--format $format with bad.toml: not status 1"
  [ "$(cat err)" = "$bad_errors" ] || fail "--format $format, bad.toml's errors: $(cat err)"
  cmp -s good.out mixed.out || fail "--format $format: the good files' output changed beside bad.toml"
done
"$program" bad.toml > out 2> err
[ $? = 1 ] && [ ! -s out ] && [ "$(cat err)" = "$bad_errors" ] || fail "bad.toml alone: $(cat err)"

over_error="over.toml:3:9: error: the crops' acres (120) and the fallow acres (0) add up to 120, more than the tract's 100: raise \`acres\` in [tract] to at least 120, or lower the crops' or the fallow acres"

# --check: the same errors as findings, the good files none.
"$program" --check worked.txt bad.toml over.toml kansas_wheat_fallow.toml > out 2> err
[ $? = 1 ] && [ ! -s err ] || fail "--check of tract files: not status 1 $(cat err)"
expected="$bad_errors
$over_error"
[ "$(cat out)" = "$expected" ] || fail "--check of tract files: $(cat out)"
"$program" --check --format json over.toml > out
python3 -c '
import json, sys
f = json.load(open("out"))
sys.exit(0 if len(f) == 1 and f[0]["kind"] == "error" and (f[0]["line"], f[0]["column"]) == (3, 9) else 1)' ||
  fail "--check --format json over.toml: $(cat out)"
"$program" --check kansas_wheat_fallow.toml > out
[ $? = 0 ] && [ ! -s out ] || fail "--check of a good tract file: $(cat out)"
# A tract over its acres is not analysed: the error alone, status 1.
"$program" over.toml > out 2> err
[ $? = 1 ] && [ ! -s out ] && [ "$(cat err)" = "$over_error" ] || fail "over.toml analysed: $(cat err)"

# What a tract file says that it may not mean: IRR CORN is other crops for want of a
# kind, so the corn hours go unused; a return of 0.02 reads like a fraction. Analysed,
# the findings counted; --check words them, status 1.
cat > doubtful.toml <<'TOML'
[tract]
name = "Doubtful"
acres = 150
[[crops]]
name = "IRR CORN"
acres = 150
yield = 230
price = 4.25
cash_costs = 700
[assumptions.labor_hours_per_acre]
corn = 1.4
[landowner]
land_value = 9000
return_rate = 0.02
TOML
"$program" doubtful.toml > out 2> err
[ $? = 0 ] && [ -s out ] && [ "$(cat err)" = 'acrewise-whatif: 3 findings in 1 file (see --check)' ] ||
  fail "doubtful.toml analysed: $(cat err)"
"$program" --check doubtful.toml > out 2> err
[ $? = 1 ] && [ ! -s err ] && [ "$(cut -d: -f1-4 out)" = 'doubtful.toml:5:8: crop-kind
doubtful.toml:11:1: ignored
doubtful.toml:14:15: percent' ] || fail "--check doubtful.toml: $(cat out)"

# The names. Kansas, worked by hand: crops 320 x 55 x 5.50 = 96800; cash costs
# 320 x 150 = 48000, hired labor 200 x 21 = 4200, fallow 320 x 35 = 11200; interest
# 8% for half a year on 63400 = 2536; operator (320 x 0.9 + 320 x 0.5) hours x 25 =
# 11200; total costs 77136, bid 19664, per acre 30.725 (30.73).
"$program" --prices 0 --yields 0 kansas_wheat_fallow.toml > out
expected='Kansas wheat and fallow
  File kansas_wheat_fallow.toml, operator High Plains Grain, location Wallace County, Kansas
  Crop WHEAT: wheat, 320.00 acres, 0.90 labor hours per acre
  Total acres 640.00, gross returns $96,800.00, total costs other than rent $77,136.00
  Maximum cash rent bid $19,664.00, $30.73 per acre'
[ "$(head -n 5 out)" = "$expected" ] || fail "kansas text: $(head -n 5 out)"
row=$("$program" --compare --format csv kansas_wheat_fallow.toml | sed -n 2p | tr -d '\r')
[ "$row" = 'kansas_wheat_fallow.toml,640.00,96800.00,77136.00,19664.00,30.73,,Kansas wheat and fallow,High Plains Grain,,"Wallace County, Kansas"' ] ||
  fail "kansas CSV row: $row"
"$program" --format json --prices 0 --yields 0 kansas_wheat_fallow.toml north_dakota_three_crops.toml > out
python3 - <<'PY' || fail "kansas and north dakota JSON: $(head -c 600 out)"
import json, sys
k, n = json.load(open("out"))
assert k["tract"] == "Kansas wheat and fallow" and k["operator"] == "High Plains Grain"
assert k["location"] == "Wallace County, Kansas" and "landowner" not in k
assert k["crops"] == [{"name": "WHEAT", "kind": "wheat", "acres": 320, "yield": 55, "price": 5.5,
                       "cash_costs": 150, "labor_hours_per_acre": 0.9,
                       "payments": 0}], k["crops"]
# The single 0.9 (0.8999999761581421) written as the tract file gave it.
assert '"labor_hours_per_acre": 0.9,\n' in open("out").read()
assert k["result"]["other_payments"] == 0
# HRS WHEAT is wheat by its kind; the payments: 400 x 25 + 320 x 15 + 240 x 10.
assert n["crops"][0]["name"] == "HRS WHEAT" and n["crops"][0]["kind"] == "wheat"
assert n["result"]["other_payments"] == 400 * 25 + 320 * 15 + 240 * 10
PY

# A tract file's own lease: its asking rent gives the columns; the answer file beside
# it gets empty fields, so that every row has every column and the tract's name last.
# Kansas at $25 asked: margin 30.725 - 25 = 5.725 an acre.
{ cat kansas_wheat_fallow.toml; printf '\n[lease]\nasking_rent = 25\n'; } > leased.toml
"$program" --compare --format csv worked.txt leased.toml | tr -d '\r' > out
python3 - <<'PY' || fail "compare CSV with a leased tract: $(cat out)"
import csv
head, answers, leased = csv.reader(open("out"))
assert head[6:9] == ["margin_per_acre", "break_even_price_change", "break_even_yield_change"]
assert len(answers) == len(leased) == len(head), (head, answers, leased)
# The tract's name, then the terms (the asking rent first), then its other names.
tract = head.index("tract")
assert head[tract + 1] == "asking_rent" and head[-3:] == ["operator", "landowner", "location"]
assert answers[6:9] == ["", "", ""] and answers[tract] == "worked.txt" and answers[tract + 1] == ""
assert leased[6] == "5.73" and leased[tract] == "Kansas wheat and fallow"
assert leased[tract + 1] == "25" and leased[-3:] == ["High Plains Grain", "", "Wallace County, Kansas"]
PY
"$program" --compare worked.txt leased.toml > out
grep -q 'margin/acre' out && grep -qx 'worked\.txt  *worked\.txt' out &&
  grep -qx 'Kansas wheat and fallow  *\$5\.73 .*  leased\.toml' out ||
  fail "compare text with a leased tract: $(cat out)"
# The options' landowner terms over a tract without its land value, and over an answer
# file, which has none: neither is analysed.
"$program" --property-tax 12 worked.txt kansas_wheat_fallow.toml > out 2> err
[ $? = 1 ] && [ "$(cat err)" = "acrewise-whatif: worked.txt: property_tax is given without land_value (an answer file gives no land_value: use --land-value)
acrewise-whatif: kansas_wheat_fallow.toml: property_tax is given without land_value (the options' terms over the file's)" ] ||
  fail "--property-tax over a tract without land_value: $(cat err)"
# An answer file cannot hold the lease.
"$program" --to-answers leased.toml > out 2> err
[ $? = 1 ] && [ ! -s out ] && grep -qx 'acrewise-whatif: leased.toml: the lease, landowner and risk terms: the dialogue knows none of them' err ||
  fail "--to-answers of a leased tract: $(cat err)"

# The answer file of --to-answers is what a person types: acrewise < again.txt runs
# the plan, shows the short report and stops. Kansas within the dialogue's limits, a
# wage of 20 and fallow at 30: crops 96800; cash costs 48000, hired labor 4000, fallow
# 9600; interest 8% for half a year on 61600 = 2464; operator (288 + 160) hours x 25 =
# 11200; total costs 75264, bid 21536.00, per acre 33.65.
sed 's/^wage = 21$/wage = 20/; s/^fallow_cost_per_acre = 35$/fallow_cost_per_acre = 30/' \
  kansas_wheat_fallow.toml > kansas20.toml
if "$program" --to-answers kansas20.toml -o kansas20.txt 2> err && [ ! -s err ]; then
  "$acrewise" < kansas20.txt > shown.txt
  status=$?
  [ $status = 0 ] && grep -q 'Total maximum cashrent bid             \$ 21536\.00' shown.txt &&
    grep -q 'Maximum cash rent bid/acre             \$    33\.65' shown.txt &&
    [ "$(tail -c 18 shown.txt | tr -d '\r\n')" = '.End of ACREWISE' ] ||
    fail "acrewise < kansas20.txt: status $status, $(tail -c 400 shown.txt)"
  [ "$(tail -n 3 kansas20.txt)" = $'RUN\nSHORT\nSTOP' ] || fail "kansas20.txt ends: $(tail -n 3 kansas20.txt)"
else
  fail "--to-answers kansas20.toml: $(cat err)"
fi

# --to-answers refused: one line per reason, status 1, nothing written and a file
# already at -o left as it was. North Dakota: HRS WHEAT given the kind wheat, the
# payments of its three crops, machinery at 120000 and a wage of 22.
echo before > kept.txt
"$program" --to-answers north_dakota_three_crops.toml -o kept.txt > out 2> err
[ $? = 1 ] && [ ! -s out ] && [ "$(cat kept.txt)" = before ] || fail "--to-answers refused: wrote"
[ "$(wc -l < err)" = 6 ] && [ "$(grep -c '^acrewise-whatif: north_dakota_three_crops.toml: ' err)" = 6 ] ||
  fail "--to-answers refused, one line per reason: $(cat err)"
for key in kind payments added_cost wage; do
  grep -q "\`$key\`" err || fail "--to-answers refused: no reason names $key"
done
"$program" --to-answers bad.toml > out 2> err
[ $? = 1 ] && [ ! -s out ] && [ "$(cat err)" = "$bad_errors" ] || fail "--to-answers bad.toml: $(cat err)"
# Standard output without -o; a file that cannot be written: status 3, none left.
"$program" --to-tract worked.txt > out && grep -qx 'name = "worked"' out || fail "--to-tract to stdout"
"$program" --to-tract - < worked.txt > out && grep -qx 'name = "standard input"' out ||
  fail "--to-tract of standard input"
"$program" --to-tract worked.txt -o no/such/worked.toml 2> err
[ $? = 3 ] && [ "$(cat err)" = 'acrewise-whatif: cannot write no/such/worked.toml: No such file or directory' ] ||
  fail "--to-tract -o into no directory: $(cat err)"
"$program" --to-tract worked.txt > /dev/full 2> err
[ $? = 3 ] || fail "--to-tract > /dev/full: not status 3"
"$program" --to-tract missing.txt 2> err
[ $? = 1 ] && [ "$(cat err)" = 'acrewise-whatif: missing.txt: cannot read: No such file or directory' ] ||
  fail "--to-tract missing.txt: $(cat err)"
left=$(find . -name '.*.part*')
[ -z "$left" ] || fail "left behind: $left"

# Usage errors of the conversions.
try='(try acrewise-whatif --help)'
while IFS=';' read -r args err; do
  IFS='|' read -r -a argv <<< "$args"
  "$program" "${argv[@]}" > out 2> actual
  [ $? = 2 ] && [ ! -s out ] && [ "$(cat actual)" = "acrewise-whatif: $err $try" ] ||
    fail "acrewise-whatif ${argv[*]}: $(cat actual)"
done <<TABLE
-o|x.toml|worked.txt;-o needs --to-tract or --to-answers
--to-tract|worked.txt|--to-answers|kansas_wheat_fallow.toml;--to-tract and --to-answers: one conversion at a time
--to-tract|worked.txt|worked.txt;--to-tract converts one file: 'worked.txt' has no place
--to-answers|kansas_wheat_fallow.toml|--compare;--to-answers writes a file, no analysis: --compare has no place beside it
--to-tract|worked.txt|--check;--to-tract writes a file, no analysis: --check has no place beside it
--to-tract|kansas_wheat_fallow.toml;--to-tract takes an answer file: 'kansas_wheat_fallow.toml' is a tract file
--to-tract=;--to-tract: 1 required ANSWERS missing
--to-answers|kansas_wheat_fallow.toml|-o|kansas_wheat_fallow.toml;-o 'kansas_wheat_fallow.toml' is the tract file 'kansas_wheat_fallow.toml': nothing was written
TABLE
"$program" --to-tract '' > out 2> err
[ $? = 2 ] && [ "$(cat err)" = "acrewise-whatif: --to-tract: the file name is empty $try" ] ||
  fail "--to-tract '': $(cat err)"
"$program" --to-answers kansas_wheat_fallow.toml -o '' > out 2> err
[ $? = 2 ] && [ "$(cat err)" = "acrewise-whatif: -o: the file name is empty $try" ] ||
  fail "-o '': $(cat err)"

# The pictures of tract files are made (the tests of their layouts look inside them).
"$program" --asking-rent 200 --chart tract.png --sheet tract.pdf illinois_corn_soy.toml > /dev/null 2> err &&
  [ ! -s err ] && [ -s tract.png ] && [ -s tract.pdf ] || fail "chart and sheet of a tract file: $(cat err)"
"$program" --compare --chart bars.png worked.txt north_dakota_three_crops.toml > /dev/null &&
  [ -s bars.png ] || fail "the compare chart of a tract file and an answer file"
exit $failed
