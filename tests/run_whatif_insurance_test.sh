#!/bin/bash
# acrewise-whatif's crop insurance through the command: --insurance refused with its
# status and message, a tract file's [crops.insurance] read and refused at its keys, the
# indemnity worked by hand in every output, the option over the file's crop by crop,
# and the risk with and without it from the same draws.
set -u
program=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$examples/worked.txt" worked.txt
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
--insurance|plan=RP|worked.txt;2;acrewise-whatif: --insurance: coverage is missing (try acrewise-whatif --help)
--insurance|coverage=80|worked.txt;2;acrewise-whatif: --insurance: plan is missing (try acrewise-whatif --help)
--insurance|plan=GRP,coverage=80|worked.txt;2;acrewise-whatif: --insurance: plan: 'GRP' is not RP, RP-HPE or YP (try acrewise-whatif --help)
--insurance|plan=RP,coverage=90|worked.txt;2;acrewise-whatif: --insurance: coverage is 90: it must be 50 to 85 in steps of 5 (try acrewise-whatif --help)
--insurance|plan=RP,coverage=77.5|worked.txt;2;acrewise-whatif: --insurance: coverage is 77.5: it must be 50 to 85 in steps of 5 (try acrewise-whatif --help)
--insurance|plan=RP,coverage=80,premium=-2|worked.txt;2;acrewise-whatif: --insurance: premium is -2: it must not be negative (try acrewise-whatif --help)
--insurance|plan=RP,coverage=80,crop=|worked.txt;2;acrewise-whatif: --insurance: crop has no value (crop=WORD) (try acrewise-whatif --help)
--insurance|plan=RP,coverage=80|--insurance|plan=YP|worked.txt;2;acrewise-whatif: --insurance: coverage is missing (try acrewise-whatif --help)
--insurance|plan=RP,coverage=80,crop=oats|worked.txt;0;acrewise-whatif: worked.txt: no crop name begins with the --insurance word 'oats': no crop is insured by it
--insurance|plan=RP,coverage=80|--insurance|plan=YP,coverage=50,crop=bar|worked.txt;0;
--check|--insurance|plan=RP,coverage=80|worked.txt;2;acrewise-whatif: --check asks no what-if question: --insurance has no place beside it (try acrewise-whatif --help)
--to-tract|worked.txt|--insurance|plan=RP,coverage=80;2;acrewise-whatif: --to-tract writes a file, no analysis: --insurance has no place beside it (try acrewise-whatif --help)
TABLE

# One JSON member of the first tract, as Python prints it.
member() {  # FILE PATH...  (PATH a Python subscript such as ['risk']['bid'])
  python3 -c "import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[0]$2, sort_keys=True))" "$1"
}

# 2023 soybeans on 100 acres: RP at 75% of an APH yield of 45 with a projected price of
# $13.76, a harvest price of $12.84 and a yield of 33.75: the guarantee is 45 x 0.75 x
# 13.76 = 464.40, the revenue to count 33.75 x 12.84 = 433.35, the indemnity 31.05 an
# acre. Less the premium of $6, the line is 25.05 x 100 = 2505 dollars.
cat > soy.toml <<'TOML'
[tract]
name = "Soy 100"
acres = 100
[[crops]]
name = "SOYBEANS"
kind = "soybeans"
acres = 100
yield = 33.75
price = 12.84
cash_costs = 300
[crops.insurance]
plan = "RP"
coverage = 75
aph_yield = 45
projected_price = 13.76
premium = 6
TOML
sed '/^\[crops.insurance\]$/,$d' soy.toml > bare.toml
"$program" --format json --prices 0 --yields 0 soy.toml > soy.json &&
  "$program" --format json --prices 0 --yields 0 bare.toml > bare.json ||
  { echo "soy.toml, bare.toml: not status 0"; failed=1; }
python3 - soy.json bare.json <<'PY' || failed=1
import json, sys
soy, bare = (json.load(open(f))[0] for f in sys.argv[1:3])
problems = []
def near(what, value, expected, within=0.005):
    if abs(value - expected) > within: problems.append(f"{what} {value}, expected {expected}")
policy = soy["insurance"][0]
for key, value in {"crop": "SOYBEANS", "plan": "RP", "coverage": 75, "aph_yield": 45,
                   "projected_price": 13.76, "premium": 6}.items():
    if policy[key] != value: problems.append(f"{key} {policy[key]}, expected {value}")
near("guarantee", policy["guarantee_per_acre"], 464.40)
near("indemnity", policy["indemnity_per_acre"], 31.05)
near("result.insurance", soy["result"]["insurance"], 2505, 0.01)
near("insurance_per_acre", soy["grid"][0]["insurance_per_acre"], 25.05)
# The line is in the gross returns and the bid, and nothing else moves.
for key in ("gross_returns", "max_rent_bid"):
    near(key + " insured less bare", soy["result"][key] - bare["result"][key], 2505, 0.01)
near("bid per acre insured less bare",
     soy["result"]["max_rent_bid_per_acre"] - bare["result"]["max_rent_bid_per_acre"], 25.05)
near("the grid's cell", soy["grid"][0]["max_rent_bid"], soy["result"]["max_rent_bid"], 1e-6)
for key in ("total_costs", "crop_sales_return", "cash_costs"):
    if soy["result"][key] != bare["result"][key]: problems.append(key + " moved")
for absent in ("insurance",):
    if absent in bare or absent in bare["result"] or absent in bare["grid"][0]:
        problems.append("a file without insurance has " + absent)
if problems: print("soy.toml:", "; ".join(problems))
sys.exit(1 if problems else 0)
PY
text=$("$program" --prices 0 --yields 0 soy.toml)
words=$(tr -s ' \n' '  ' <<< "$text")  # the statements as one line, however wrapped
for expected in \
  'Crop insurance in the gross returns $2,505.00: indemnities $3,105.00 less premiums $600.00' \
  'SOYBEANS: RP at 75% of an APH yield of 45 and a projected price of $13.76, a premium of $6.00 an acre' \
  'SOYBEANS $464.40 $31.05 $6.00'; do
  grep -qF -- "$expected" <<< "$words" || { echo "soy.toml text: no '$expected'"; failed=1; }
done
# Where it starts to pay at the crop's yield: 464.40 / 33.75 = $13.76 (RP's guarantee
# rises above the projected price at the same pace as the revenue, so a yield of 33.75,
# exactly a c, pays below it); at the crop's price 464.40 / 12.84 = 36.17 bushels.
grep -qE '^ +SOYBEANS +\$13\.76 +36\.17$' <<< "$text" ||
  { echo "soy.toml text: where it pays:"; grep -A3 'pays below' <<< "$text"; failed=1; }

# The CSV: the insurance's column after every other, by its name.
"$program" --format csv --prices 0 --yields 0 soy.toml > soy.csv &&
  "$program" --format csv --prices 0 --yields 0 bare.toml > bare.csv || failed=1
soy_head=$(head -n 1 soy.csv | tr -d '\r')
bare_head=$(head -n 1 bare.csv | tr -d '\r')
[ "$soy_head" = "$bare_head,insurance_per_acre" ] || { echo "CSV head: $soy_head"; failed=1; }
[ "$(tail -n 1 soy.csv | tr -d '\r' | awk -F, '{print $NF}')" = 25.05 ] ||
  { echo "CSV row: $(tail -n 1 soy.csv)"; failed=1; }

# 2013 corn: RP at 80% of 180 bushels, projected $5.65, harvested at $6.15 with 144
# bushels: the guarantee rises to 144 x 6.15 = 885.60, as much as is counted, and
# nothing is paid. The option insures a file's crop that has no table.
cat > corn.toml <<'TOML'
[tract]
name = "Corn 2013"
acres = 50
[[crops]]
name = "CORN"
kind = "corn"
acres = 50
yield = 144
price = 6.15
cash_costs = 500
TOML
"$program" --format json --prices 0 --yields 0 \
  --insurance plan=RP,coverage=80,aph_yield=180,projected_price=5.65,crop=co corn.toml > corn.json ||
  { echo "corn.toml: not status 0"; failed=1; }
python3 - corn.json <<'PY' || failed=1
import json, sys
policy = json.load(open(sys.argv[1]))[0]["insurance"][0]
ok = abs(policy["guarantee_per_acre"] - 885.60) < 0.005 and policy["indemnity_per_acre"] == 0
if not ok: print("corn.toml:", policy)
sys.exit(0 if ok else 1)
PY

# --insurance over a file's table, crop by crop: the word's crop takes the option's
# terms, the other keeps the file's.
cat > two.toml <<'TOML'
[tract]
name = "Two crops"
acres = 200
[[crops]]
name = "CORN"
acres = 100
yield = 200
price = 4.5
cash_costs = 600
[crops.insurance]
plan = "RP"
coverage = 80
[[crops]]
name = "SOYBEANS"
acres = 100
yield = 60
price = 11
cash_costs = 400
[crops.insurance]
plan = "RP-HPE"
coverage = 70
premium = 4
[lease]
asking_rent = 250
[risk]
price_sd = 20
yield_sd = 12
correlation = -0.3
draws = 4000
seed = 5
TOML
"$program" --format json --insurance plan=YP,coverage=65,premium=3,crop=soy two.toml > over.json ||
  { echo "two.toml --insurance: not status 0"; failed=1; }
[ "$(python3 -c "import json, sys; print([(p['crop'], p['plan'], p['coverage'], p['premium'])
  for p in json.load(open(sys.argv[1]))[0]['insurance']])" over.json)" = \
  "[('CORN', 'RP', 80.0, 0.0), ('SOYBEANS', 'YP', 65.0, 3.0)]" ] ||
  { echo "two.toml --insurance crop=soy: $(member over.json "['insurance']")"; failed=1; }

# The risk: every lease with the insurance, and without it the very figures of the same
# draws of the file without insurance.
"$program" --format json two.toml > two.json &&
  sed '/^\[crops.insurance\]$/,/^coverage/d; /^premium = 4$/d' two.toml > uninsured.toml &&
  "$program" --format json uninsured.toml > uninsured.json || failed=1
python3 - two.json uninsured.json <<'PY' || failed=1
import json, math, sys
two, uninsured = (json.load(open(f))[0] for f in sys.argv[1:3])
risk, bare = two["risk"], uninsured["risk"]
problems = []
if "insurance" in uninsured: problems.append("uninsured.toml still insured")
if "without_insurance" in bare or "insurance" in bare: problems.append("an uninsured risk has them")
if risk["without_insurance"] != {"bid": bare["bid"], "leases": bare["leases"]}:
    problems.append("without_insurance is not the uninsured file's risk")
if risk["bid"] == bare["bid"]: problems.append("the insured bid is the bare one")
ins = risk["insurance"]
if not (0 < ins["probability_pays"] < 1 and ins["mean_indemnity_per_acre"] > 0):
    problems.append(f"insurance {ins}")
for lease in risk["leases"] + risk["without_insurance"]["leases"]:
    p = lease["probability_short"]
    if abs(lease["probability_short_se"] - math.sqrt(p * (1 - p) / 4000)) > 1e-15:
        problems.append(f"se of {lease['lease']}")
if problems: print("two.toml risk:", "; ".join(problems))
sys.exit(1 if problems else 0)
PY
text=$("$program" two.toml)
grep -qF 'With the crop insurance above in every draw; without it, the same draws:' <<< "$text" &&
  grep -qE '^  without insurance +[0-9.]+% ± [0-9.]+%' <<< "$text" ||
  { echo "two.toml text: no risk without insurance"; failed=1; }
# The risk chart: each lease's curve, then the same dashed without the insurance (the
# zero line dashed in both), and its legend's entry.
"$program" --chart insured.svg --chart-kind risk two.toml > /dev/null &&
  "$program" --chart bare.svg --chart-kind risk uninsured.toml > /dev/null &&
  "$program" --chart insured.pdf --chart-kind risk two.toml > /dev/null || failed=1
[ "$(grep -o 'dasharray' bare.svg | wc -l)" = 1 ] &&
  [ "$(grep -o 'dasharray' insured.svg | wc -l)" = 3 ] &&
  pdftotext insured.pdf - | grep -q 'Without insurance' ||
  { echo "the risk chart: no dashed curve without insurance"; failed=1; }
# The comparison has each file's line in dollars, "-" for a file without insurance.
"$program" --compare soy.toml bare.toml > compare.txt
grep -qE '^tract .* insurance  file$' compare.txt &&
  grep -qE '^Soy 100 .* \$2,505\.00  soy\.toml$' compare.txt &&
  grep -qE '^Soy 100 .* -  bare\.toml$' compare.txt || { echo "--compare:"; cat compare.txt; failed=1; }

# A tract file's table refused at its keys, the file not analysed (status 1).
sed 's/^plan = "RP"$/plan = "CAT"/; s/^coverage = 75$/coverage = 72/' soy.toml > bad.toml
"$program" bad.toml > out 2> err
status=$?
expected='bad.toml:12:8: error: `plan` in [crops.insurance] of crop 1 is `CAT`, not a plan (RP, RP-HPE or YP)'
[ $status = 1 ] && [ "$(head -n 1 err)" = "$expected" ] ||
  { echo "bad.toml: status $status, stderr:"; cat err; failed=1; }
sed 's/^coverage = 75$/coverage = 72/' soy.toml > bad.toml
"$program" bad.toml > out 2> err
status=$?
expected='bad.toml:13:12: error: crop 1, [crops.insurance]: coverage is 72: it must be 50 to 85 in steps of 5'
[ $status = 1 ] && [ "$(head -n 1 err)" = "$expected" ] ||
  { echo "bad.toml: status $status, stderr:"; cat err; failed=1; }

help=$("$program" --help)
grep -qF -- '--insurance TERMS' <<< "$help" || { echo "--help: no --insurance"; failed=1; }
exit $failed
