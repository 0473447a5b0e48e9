#!/bin/bash
# acrewise-whatif --risk through the command: the terms refused with their status and
# message, the figures the same for the same seed and others for another, the model's
# own figures where no draw moves, the risk in every output, and the risk chart.
set -u
program=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/worked.txt" worked.txt
cp "$examples/four_crops.txt" four.txt
failed=0

# arguments (| separated) ; status ; stderr
while IFS=';' read -r args status err; do
  IFS='|' read -r -a argv <<< "$args"
  "$program" "${argv[@]}" > out 2> err < /dev/null
  actual=$?
  if [ "$actual" != "$status" ] || [ "$(cat err)" != "$err" ]; then
    echo "acrewise-whatif ${argv[*]}: status $actual (expected $status), stderr '$(cat err)'"
    echo "  expected '$err'"
    failed=1
  fi
done <<TABLE
--risk|price_sd=20|worked.txt;2;acrewise-whatif: --risk: yield_sd is missing (try acrewise-whatif --help)
--risk|yield_sd=5|worked.txt;2;acrewise-whatif: --risk: price_sd is missing (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=201|worked.txt;2;acrewise-whatif: --risk: yield_sd is 201: it must be at most 200 (try acrewise-whatif --help)
--risk|price_sd=-1,yield_sd=5|worked.txt;2;acrewise-whatif: --risk: price_sd is -1: it must not be negative (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,correlation=1.5|worked.txt;2;acrewise-whatif: --risk: correlation is 1.5: it must be at most 1 (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,draws=0|worked.txt;2;acrewise-whatif: --risk: draws is 0: it must be from 1 to 10000000 (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,draws=2.5|worked.txt;2;acrewise-whatif: --risk: draws: '2.5' is not a whole number (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,seed=18446744073709551616|worked.txt;2;acrewise-whatif: --risk: seed: '18446744073709551616' is above 18446744073709551615 (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,sd=3|worked.txt;2;acrewise-whatif: --risk: unknown key 'sd' (the keys are price_sd, yield_sd, correlation, price_correlation, yield_correlation, draws and seed) (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,correlation=0.5,price_correlation=0.2,yield_correlation=0.9|worked.txt;2;acrewise-whatif: --risk: yield_correlation is 0.9: with price_correlation 0.2 and correlation 0.5 it must be from -0.7 to 0.8 (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,price_correlation=-0.9|worked.txt;0;
--risk|price_sd=20,yield_sd=5,price_correlation=-0.9|four.txt;1;acrewise-whatif: four.txt: price_correlation is -0.9: for 4 crops it must be at least -0.3333
--risk|price_sd=20,yield_sd=5,price_sd=3|worked.txt;2;acrewise-whatif: --risk: 'price_sd' is given twice (try acrewise-whatif --help)
--risk|price_sd=20,yield_sd=5,draws=10|--asking-rent|-5|worked.txt;0;
--check|--risk|price_sd=1,yield_sd=1|worked.txt;2;acrewise-whatif: --check asks no what-if question: --risk has no place beside it (try acrewise-whatif --help)
--chart-kind|risk|worked.txt;2;acrewise-whatif: --chart-kind needs --chart (try acrewise-whatif --help)
--chart|r.png|--chart-kind|pie|worked.txt;2;acrewise-whatif: --chart-kind: 'pie' is not one of bids, rents, risk (try acrewise-whatif --help)
--chart|r.png|--chart-kind|risk|--compare|--risk|price_sd=1,yield_sd=1|worked.txt;2;acrewise-whatif: --chart-kind risk draws one tract: not with --compare (try acrewise-whatif --help)
--chart|r.png|--chart-kind|risk|worked.txt;1;acrewise-whatif: worked.txt: no risk terms (--risk or a [risk] table): no risk chart
--risk|price_sd=20,yield_sd=5,draws=10,seed=18446744073709551615|--format=csv|--compare|missing.txt;1;acrewise-whatif: missing.txt: cannot read: No such file or directory
TABLE
[ -e r.png ] && { echo "r.png written by a run that failed"; failed=1; }

# One JSON member of the first tract, as Python prints it.
member() {  # FILE PATH...  (PATH a Python subscript such as ['risk']['bid'])
  python3 -c "import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[0]$2, sort_keys=True))" "$1"
}

# The same terms and seed give the same figures; another seed gives others.
terms=price_sd=20,yield_sd=12,correlation=-0.3,draws=5000
"$program" --format json --asking-rent 80 --risk "$terms,seed=7" worked.txt > a.json &&
  "$program" --format json --asking-rent 80 --risk "$terms,seed=7" worked.txt > b.json &&
  "$program" --format json --asking-rent 80 --risk "$terms,seed=8" worked.txt > c.json ||
  { echo "--risk runs: not status 0"; failed=1; }
[ "$(member a.json "['risk']")" = "$(member b.json "['risk']")" ] ||
  { echo "seed 7 twice: the risk figures differ"; failed=1; }
for figure in "['bid']['mean']" "['bid']['p5']" "['leases'][0]['probability_short']" \
  "['leases'][0]['expected_shortfall']"; do
  [ "$(member a.json "['risk']$figure")" != "$(member c.json "['risk']$figure")" ] ||
    { echo "seeds 7 and 8: the same $figure"; failed=1; }
done
[ "$(member a.json "['risk']['terms']")" = \
  '{"correlation": -0.3, "crops": [{"crop": "WHEAT", "price_sd": 20.0, "yield_sd": 12.0}, {"crop": "BARLEY", "price_sd": 20.0, "yield_sd": 12.0}], "draws": 5000, "price_correlation": 1.0, "price_sd": 20.0, "seed": 7, "yield_correlation": 1.0, "yield_sd": 12.0}' ] ||
  { echo "terms: $(member a.json "['risk']['terms']")"; failed=1; }
[ "$(member a.json "['risk']['leases'][0]['lease']")" = '"fixed"' ] ||
  { echo "the lease of the asking rent is not fixed"; failed=1; }
keys=$(python3 -c "import json, sys; print(' '.join(json.load(open(sys.argv[1]))[0]['risk']['leases'][0]))" a.json)
[ "$keys" = 'lease probability_short probability_short_se mean_margin p5_margin p50_margin expected_shortfall owner_mean_rent owner_sd_rent owner_p5_rent' ] ||
  { echo "a lease's members: $keys"; failed=1; }

# No spread: every draw is the base case. The worked example bids 86.2375 an acre
# (13798 over 160 acres in single precision: 86.23749661664479 as JSON has it), so a
# rent of 90 is always short, by 3.7625..., and a rent of 80 never is.
"$program" --format json --prices 0 --yields 0 --asking-rent 90 --risk price_sd=0,yield_sd=0,draws=300 \
  worked.txt > still.json || { echo "--risk without spread: not status 0"; failed=1; }
python3 - still.json <<'PY' || failed=1
import json, sys
tract = json.load(open(sys.argv[1]))[0]
bid = tract["result"]["max_rent_bid_per_acre"]
risk = tract["risk"]
problems = []
if abs(bid - 86.2375) > 1e-5: problems.append(f"bid {bid}")
# The percentiles are draws, exactly; the mean a sum of 300 of them over 300.
if [risk["bid"][k] for k in ("p5", "p50", "p95")] != [bid] * 3 or abs(risk["bid"]["mean"] - bid) > 1e-9:
    problems.append(f"bid {risk['bid']}")
lease = risk["leases"][0]
expected = {"lease": "fixed", "probability_short": 1, "mean_margin": bid - 90, "p5_margin": bid - 90,
            "p50_margin": bid - 90, "expected_shortfall": 90 - bid, "owner_mean_rent": 90,
            "owner_sd_rent": 0, "owner_p5_rent": 90}
for key, value in expected.items():
    if key != "lease" and abs(lease[key] - value) > 1e-9 or key == "lease" and lease[key] != value:
        problems.append(f"{key} {lease[key]}, expected {value}")
if problems: print("no spread:", "; ".join(problems))
sys.exit(1 if problems else 0)
PY

# The risk in the text output and the CSV: after what was there, never in its place.
text=$("$program" --asking-rent 80 --risk price_sd=0,yield_sd=0,draws=10 --prices 0 --yields 0 worked.txt)
plain=$("$program" --asking-rent 80 --prices 0 --yields 0 worked.txt)
[ "${text:0:${#plain}}" = "$plain" ] || { echo "text: the risk changed what was before it"; failed=1; }
for expected in 'Risk over 10 draws, seed 1: price sd 0%, yield sd 0%, correlation 0, applied to every crop' \
  'Bid per acre: mean $86.24, 5th percentile $86.24, median $86.24, 95th percentile $86.24' \
  'Price correlation 1, yield correlation 1 between the crops' \
  'fixed       0.00% ± 0.00%        $6.24           $6.24          $6.24' \
  'fixed           $0.00           $80.00     $0.00         $80.00'; do
  grep -qF -- "$expected" <<< "$text" || { echo "text: no '$expected'"; echo "$text" | tail -5; failed=1; }
done
"$program" --format csv --compare --risk price_sd=10,yield_sd=10 worked.txt four.txt > rows.csv ||
  { echo "--compare --format csv --risk: not status 0"; failed=1; }
plain_head=$("$program" --format csv --compare worked.txt four.txt | head -n 1 | tr -d '\r')
plain_head=${plain_head%,tract,operator,landowner,location}  # the tract's names after the risk's columns
head=$(head -n 1 rows.csv | tr -d '\r')
[ "${head:0:${#plain_head}}" = "$plain_head" ] &&
  [ "${head:${#plain_head}:42}" = ',risk_price_sd,risk_yield_sd,risk_correlat' ] ||
  { echo "CSV head: $head"; failed=1; }
[ "$(wc -l < rows.csv)" = 3 ] || { echo "--compare CSV: not one row per file"; failed=1; }
# The columns by their names: those before them may grow.
[ "$(tr -d '\r' < rows.csv | awk -F, 'NR == 1 {for (i = 1; i <= NF; ++i) at[$i] = i; next}
    {print $at["risk_draws"] "," $at["risk_seed"]}' | sort -u)" = '10000,1' ] ||
  { echo "CSV: draws and seed not 10000 and 1 on each row"; failed=1; }
"$program" --compare --asking-rent 90 --risk price_sd=0,yield_sd=0,draws=10 worked.txt four.txt > compare.txt
# The worked example bids 86.24 (always short of 90), the four crops 93.88 (never).
grep -q '^tract .*risk bid p5  P short fixed  file$' compare.txt &&
  grep -q '^worked.txt .* \$86.24 *100.00%  worked.txt$' compare.txt &&
  grep -q '^four.txt .* \$93.88 *0.00%  four.txt$' compare.txt ||
  { echo "--compare text:"; cat compare.txt; failed=1; }

# The risk chart: one curve's picture of the size asked, its words real text in a PDF.
"$program" --asking-rent 80 --risk price_sd=20,yield_sd=12 --chart risk.png --chart-kind risk \
  --size 900x600 worked.txt > /dev/null 2> err && [ ! -s err ] || { echo "risk.png: $(cat err)"; failed=1; }
[ "$(od -An -tu1 -j16 -N8 risk.png | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')" = 900x600 ] ||
  { echo "risk.png: not 900x600"; failed=1; }
"$program" --asking-rent 80 --risk price_sd=0,yield_sd=0,draws=10 --chart risk.pdf --chart-kind=risk \
  --crop wheat worked.txt > /dev/null || { echo "risk.pdf: not status 0"; failed=1; }
words=$(pdftotext risk.pdf -)
for expected in 'Margin 0' 'fixed \$80.00: short 0.00%' 'Drawn for WHEAT' 'over 10 draws'; do
  grep -q -- "$expected" <<< "$words" || { echo "risk.pdf: no '$expected'"; failed=1; }
done
# The sheet keeps one page per file with the risk table.
"$program" --asking-rent 90 --risk price_sd=20,yield_sd=12 --sheet risk-sheet.pdf worked.txt four.txt > /dev/null
pdfinfo risk-sheet.pdf | grep -q '^Pages: *2$' || { echo "risk-sheet.pdf: not 2 pages"; failed=1; }
for page in 1 2; do
  pdftotext -f $page -l $page risk-sheet.pdf - | grep -q 'Chance short' ||
    { echo "risk-sheet.pdf page $page: no risk table"; failed=1; }
done
help=$("$program" --help)
for expected in '--risk TERMS' 'price_sd=P,yield_sd=Y[,correlation=R][,draws=N][,seed=S]' '--chart-kind KIND'; do
  grep -qF -- "$expected" <<< "$help" || { echo "--help: no '$expected'"; failed=1; }
done
# A tract file's [risk] table: the risk in the three outputs, the option over it, and
# a bad value an error line at its key with the file unused (status 1).
cat > north.toml <<'TOML'
[tract]
name = "North 80"
acres = 80
[[crops]]
name = "Corn"
acres = 80
yield = 200
price = 4.5
cash_costs = 500
[lease]
asking_rent = 150
[risk]
price_sd = 0
yield_sd = 0
draws = 20
seed = 3
TOML
sed 's/^price_sd = 0$/price_sd = 300/; s/^draws = 20$/draws = 0/' north.toml > bad.toml
"$program" --prices 0 --yields 0 north.toml > out 2> err
[ $? = 0 ] && [ ! -s err ] && grep -qF 'Risk over 20 draws, seed 3: price sd 0%, yield sd 0%, correlation 0, applied to every crop' out ||
  { echo "north.toml text: $(cat err)"; tail -5 out; failed=1; }
"$program" --format csv --compare north.toml > out.csv &&
  tr -d '\r' < out.csv | awk -F, 'NR == 1 {for (i = 1; i <= NF; ++i) at[$i] = i; next}
    {print $at["risk_draws"] "," $at["risk_seed"] "," $at["risk_fixed_owner_mean_rent"]}' |
  grep -qx '20,3,150.00' || { echo "north.toml CSV:"; cat out.csv; failed=1; }
"$program" --format json north.toml > north.json &&
  [ "$(member north.json "['risk']['terms']")" = \
    '{"correlation": 0.0, "crops": [{"crop": "Corn", "price_sd": 0.0, "yield_sd": 0.0}], "draws": 20, "price_correlation": 1.0, "price_sd": 0.0, "seed": 3, "yield_correlation": 1.0, "yield_sd": 0.0}' ] ||
  { echo "north.toml JSON: $(member north.json "['risk']")"; failed=1; }
"$program" --format json --risk price_sd=10,yield_sd=10,seed=9 north.toml > over.json &&
  [ "$(member over.json "['risk']['terms']['seed']")" = 9 ] &&
  [ "$(member over.json "['risk']['terms']['draws']")" = 10000 ] ||
  { echo "--risk over [risk]: $(member over.json "['risk']['terms']")"; failed=1; }
"$program" bad.toml > out 2> err
status=$?
expected='bad.toml:13:12: error: [risk] price_sd is 300: it must be at most 200
bad.toml:15:9: error: [risk] draws is 0: it must be from 1 to 10000000'
[ $status = 1 ] && [ "$(head -n 2 err)" = "$expected" ] ||
  { echo "bad.toml: status $status, stderr:"; cat err; failed=1; }
exit $failed
