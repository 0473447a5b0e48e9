#!/usr/bin/env python3
"""The worked tract of acrewise-whatif(5), taken from the page as it is, gives the figures
that the page works out by hand: the page and the program cannot part.
Usage: run_man_worked_tract_test.py PAGE PROGRAM"""

import csv
import io
import json
import os
import subprocess
import sys
import tempfile

page, program = sys.argv[1], sys.argv[2]
lines = open(page, encoding="utf-8").read().splitlines()
begin = lines.index('.\\" worked tract: begins')
end = lines.index('.\\" worked tract: ends')
block = lines[begin + 1:end]
assert block[0] == ".nf" and block[-1] == ".fi", "the worked tract is no .nf block"
# The file as the page shows it: no roff escapes in it, so the source is the text.
text = "\n".join(block[1:-1]) + "\n"
assert "\\" not in text, "the worked tract holds a roff escape"

# The figures of the page, worked by hand there, as the CSV and JSON write them.
expected_csv = {
    "total_acres": "160.00", "gross_returns": "122000.00", "total_costs": "88371.50",
    "max_rent_bid": "33628.50", "max_rent_bid_per_acre": "210.18", "margin_per_acre": "10.18",
    "break_even_price_change": "-1.3", "break_even_yield_change": "-1.3",
    "revenue_per_acre": "750.00", "floor_per_acre": "190.00", "band_per_acre": "20.18",
    "gross_return_on_value_pct": "2.6", "net_return_on_value_pct": "2.3",
    "fixed_rent": "200.00", "flexible_rent": "195.00", "share_of_gross_rent": "225.00",
    "crop_share_rent": "169.22", "fixed_margin": "10.18", "flexible_margin": "15.18",
    "share_of_gross_margin": "-14.82", "crop_share_margin": "40.96", "flexible_binds": "bonus",
    "fixed_in_band": "yes", "flexible_in_band": "yes", "share_of_gross_in_band": "no",
    "crop_share_in_band": "no", "tract": "Worked quarter",
}
expected_result = {
    "crop_sales_return": 120000, "deficiency_payment": 0, "diversion_payment": 0,
    "other_payments": 2000, "gross_returns": 122000, "cash_costs": 65000,
    "hired_labor_cost": 2000, "fallow_cost": 100, "operating_interest": 2684,
    "total_cash_costs": 69784, "added_machinery_cost": 9000, "operator_return": 9587.5,
}

failed = []
with tempfile.TemporaryDirectory() as work:
    tract = os.path.join(work, "worked.toml")
    with open(tract, "w", encoding="utf-8") as out:
        out.write(text)
    common = [program, "--prices", "0", "--yields", "0"]
    run = subprocess.run(common + ["--compare", "--format", "csv", tract],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0 or run.stderr:
        sys.exit(f"the worked tract: status {run.returncode}, {run.stderr}")
    head, row = list(csv.reader(io.StringIO(run.stdout)))
    shown = dict(zip(head, row))
    for key, value in expected_csv.items():
        if shown.get(key) != value:
            failed.append(f"{key}: {shown.get(key)!r}, the page says {value!r}")
    run = subprocess.run(common + ["--format", "json", tract],
                         capture_output=True, text=True, check=True)
    result = json.loads(run.stdout)[0]["result"]
    for key, value in expected_result.items():
        if abs(result[key] - value) >= 0.005:
            failed.append(f"result.{key}: {result[key]}, the page says {value}")

for line in failed:
    print(line)
sys.exit(1 if failed else 0)
