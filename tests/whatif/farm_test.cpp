// The farm as a whole, from tract files to the text, CSV and JSON outputs: its totals
// worked by hand for two tracts whose figures are worked by hand
// (tests/support/tract_fixtures.hpp), and equal to the sums of the tracts' own figures
// in every format for the example tracts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "tests/support/tract_reading.hpp"
#include "whatif/analysis/farm.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// Takes tract texts through reading and analysis, adds them up as one farm, and checks the totals
// first in FarmTotals and then in what the text, CSV and JSON writers put out. The first tests use
// two fixture tracts with figures worked by hand; the last uses the example tracts, where the CSV
// and JSON rows are summed and held against the farm's own figures. The CSV checks go through
// csv_rows and then field, which finds a cell by row number and column name.
TractAnalysis analysed(const std::string& file, std::string_view text) {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  return fixtures::read_and_analyse(file, text, what_if);
}

// Home 160: 160 acres, gross returns 145,600, costs 80,000, bid 65,600 (410 an acre);
// fixed 380, flexible 280, share of gross 315, crop share 194.75.
// Corn and soybeans 200: 200 acres, 156,000, 73,000, bid 83,000 (415 an acre); flexible
// 215, share of gross 289.50, crop share 247.50, no fixed rent.
std::vector<TractAnalysis> two_tracts() {
  // The order counts: the tests below take Home 160 as CSV row 1 and Corn and soybeans 200 as CSV
  // row 2 and JSON tract 1.
  return {analysed("home.toml", fixtures::every_term_tract),
          analysed("cs.toml", fixtures::corn_and_soybeans_tract)};
}

OutputShape farm_shape() {
  OutputShape shape;
  shape.layout = Layout::Compare;
  shape.farm = true;
  return shape;
}

// Adds the tracts one by one to an empty FarmTotals, with no writer between, so a failure here
// lies in the analysis or the adding and not in the formatting.
TEST(Farm, TotalsWorkedByHand) {
  FarmTotals farm;
  for (const TractAnalysis& tract : two_tracts())
    add_tract(farm, tract);
  EXPECT_EQ(farm.tracts, 2u);
  EXPECT_EQ(farm.acres, 360);
  EXPECT_EQ(farm.gross_returns, 301600);
  EXPECT_EQ(farm.total_costs, 153000);
  EXPECT_EQ(farm.max_rent_bid, 148600);
  // The whole bid over the whole acres, so the larger tract weighs more: 412.78, where the plain
  // mean of 410 and 415 would be 412.50.
  EXPECT_NEAR(farm.max_rent_bid_per_acre(), 148600.0 / 360, 1e-9);  // 412.78
  struct Expected {
    LeaseKind lease;
    std::size_t tracts;
    double acres, total, margin_total;
  };
  // The acres are those of the tracts that have the lease. Only Home 160 has a fixed rent, so its
  // row counts 1 tract and 160 acres, and its rent per acre is 60,800 / 160 = 380, not 60,800 /
  // 360.
  const Expected expected[] = {
      // 380 x 160 = 60,800; 65,600 - 60,800.
      {LeaseKind::Fixed, 1, 160, 60800, 4800},
      // 280 x 160 + 215 x 200 = 44,800 + 43,000; 20,800 + 40,000.
      {LeaseKind::Flexible, 2, 360, 87800, 60800},
      // 315 x 160 + 289.50 x 200 = 50,400 + 57,900; 15,200 + 25,100.
      {LeaseKind::ShareOfGross, 2, 360, 108300, 40300},
      // 194.75 x 160 + 247.50 x 200 = 31,160 + 49,500; 34,440 + 33,500.
      {LeaseKind::CropShare, 2, 360, 80660, 67940},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(lease(e.lease).line.key));
    const std::optional<FarmRent>& rent = farm.rent(e.lease);
    // Stops the test before the dereferences below, since a lease that no tract has may leave this
    // empty.
    ASSERT_TRUE(rent);
    EXPECT_EQ(rent->tracts, e.tracts);
    EXPECT_EQ(rent->acres, e.acres);
    EXPECT_NEAR(rent->total, e.total, 1e-6);
    EXPECT_NEAR(rent->margin_total, e.margin_total, 1e-6);
    EXPECT_NEAR(rent->per_acre(), e.total / e.acres, 1e-9);
  }
}

TEST(Farm, TheTextRowAndTotals) {
  std::string out;
  write_text(two_tracts(), farm_shape(), out);
  // The row per acre of the farm and of each lease's tracts: 87,800 / 360 = 243.89,
  // 108,300 / 360 = 300.83, 80,660 / 360 = 224.06; no floor, no band, no file; each cell
  // set in its column as the tracts' are, in the table's two blocks.
  EXPECT_NE(out.find("\nFarm total                  360.00    $301,600.00  $153,000.00   "
                     "$148,600.00   $412.78        -\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nFarm total                  -  $380.00   $243.89         $300.83     "
                     "$224.06\n"),
            std::string::npos)
      << out;
  // The margins are totals in dollars, not per acre: for the flexible lease 130 x 160 + 200 x 200
  // = 60,800.
  EXPECT_NE(out.find("\nFarm total of 2 tracts\n"
                     "  Total acres 360.00, gross returns $301,600.00, total costs other than "
                     "rent $153,000.00\n"
                     "  Maximum cash rent bid $148,600.00, $412.78 per acre\n"
                     "Each lease over the tracts that have it; the margin is the bid less the "
                     "rent\n"
                     "  lease           tracts   acres   total rent  per acre  tenant's margin\n"
                     "  fixed                1  160.00   $60,800.00   $380.00        $4,800.00\n"
                     "  flexible             2  360.00   $87,800.00   $243.89       $60,800.00\n"
                     "  share of gross       2  360.00  $108,300.00   $300.83       $40,300.00\n"
                     "  crop share           2  360.00   $80,660.00   $224.06       $67,940.00\n"),
            std::string::npos)
      << out;
}

// The CSV's rows as fields, without their CR LF.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  // Splits at every comma and knows nothing of quotes, so it suits only output whose fields hold
  // no comma. Row 0 is the header.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline takes off only the line feed; a CR left behind would become part of the last field,
    // and of the last column's name in the header.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream items(line);
    std::string field;
    while (std::getline(items, field, ','))
      fields.push_back(field);
    // getline gives no field after a closing comma: "a,b," yields a and b. The empty last cell is
    // added here, so that the row is as long as the header.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(std::move(fields));
  }
  return rows;
}

std::string field(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                  std::string_view name) {
  // Columns are found by their header, so the tests do not depend on their order. An unknown name
  // is reported as a failure, because the empty string returned for it would otherwise pass
  // wherever an empty cell is expected.
  for (std::size_t i = 0; i < rows[0].size(); ++i)
    if (rows[0][i] == name) return rows[row][i];
  ADD_FAILURE() << "no column " << name;
  return {};
}

TEST(Farm, TheCsvLastRow) {
  std::string out;
  write_csv(two_tracts(), farm_shape(), out);
  const auto rows = csv_rows(out);
  // The header, the two tracts and the farm, so the farm is row 3. The count is asserted because
  // the rows are indexed below.
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows)
    EXPECT_EQ(row.size(), rows[0].size());
  struct Expected {
    std::size_t row;
    const char* column;
    const char* text;
  };
  // An empty text means that the cell must be blank, not zero: the farm has no file and no floor,
  // and the second tract has no fixed rent.
  const Expected expected[] = {
      {3, "file", ""},
      {3, "tract", "Farm total"},
      {3, "total_acres", "360.00"},
      {3, "max_rent_bid", "148600.00"},
      {3, "max_rent_bid_per_acre", "412.78"},
      {3, "fixed_rent", "380.00"},
      {3, "flexible_rent", "243.89"},
      // 60,800 / 360 = 168.89 a farm acre of the flexible lease.
      {3, "flexible_margin", "168.89"},
      {3, "floor_per_acre", ""},
      {3, "crop_share_rent_total", "80660.00"},
      {3, "crop_share_margin_total", "67940.00"},
      // A tract's own totals in the same columns: 380 x 160.
      {1, "fixed_rent_total", "60800.00"},
      {2, "fixed_rent_total", ""},
  };
  for (const Expected& e : expected)
    EXPECT_EQ(field(rows, e.row, e.column), e.text) << e.row << " " << e.column;
}

TEST(Farm, TheJsonFarmObject) {
  std::string out;
  write_output(OutputFormat::Json, two_tracts(), farm_shape(), out);
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(out);
  // With the farm asked for, the output is an object of "tracts" and "farm", not a bare array of
  // tracts.
  ASSERT_EQ(json["tracts"].size(), 2u);
  EXPECT_EQ(json["tracts"][1]["tract"], "Corn and soybeans 200");
  const nlohmann::ordered_json& farm = json["farm"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : farm.items())
    keys.push_back(key);
  // ordered_json keeps the keys as they were written, so this checks their order as well as their
  // names; a plain json would sort them.
  EXPECT_EQ(keys, (std::vector<std::string>{"acres", "gross_returns", "total_costs", "max_rent_bid",
                                            "max_rent_bid_per_acre", "rents"}));
  EXPECT_EQ(farm["max_rent_bid"], 148600.0);
  // Comparing the dump also tells the kinds of number apart: the money is written as 60800.0, the
  // count of tracts as the integer 1.
  EXPECT_EQ(farm["rents"]["fixed"].dump(),
            R"({"total":60800.0,"per_acre":380.0,"margin_total":4800.0,"tracts":1})");
  EXPECT_EQ(farm["rents"]["share_of_gross"]["tracts"], 2);
  EXPECT_NEAR(farm["rents"]["share_of_gross"]["total"].get<double>(), 108300, 1e-6);
}

// The example tracts: the farm's figures are the sums of the tracts' rows, in each
// format, to the cent.
TEST(Farm, TheSumsOfTheTractsInEveryFormat) {
  std::vector<TractAnalysis> tracts;
  for (const char* name :
       {"illinois_corn_soy.toml", "kansas_wheat_fallow.toml", "north_dakota_three_crops.toml"}) {
    std::ifstream file(std::string(ACREWISE_EXAMPLES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    tracts.push_back(analysed(name, text.str()));
  }
  OutputShape shape = farm_shape();
  // Each tract is given a fixed rent of $150 an acre after its analysis, so that the fixed rent
  // columns have a figure in every row to sum. The term and the result are set together, with the
  // margin as the bid per acre less 150.
  for (TractAnalysis& tract : tracts) {
    tract.terms.asking_rent = 150;
    tract.asking_rent = AskingRent{150, tract.result.max_rent_bid_per_acre - 150, {}, {}};
  }
  shape.asking_rent = true;

  std::string csv;
  write_csv(tracts, shape, csv);
  const auto rows = csv_rows(csv);
  // The header and the farm's row besides the tracts: with three tracts, five rows, the farm's
  // being row 4.
  ASSERT_EQ(rows.size(), tracts.size() + 2);
  for (const char* column : {"total_acres", "gross_returns", "total_costs", "max_rent_bid",
                             "fixed_rent_total", "fixed_margin_total"}) {
    double sum = 0;
    for (std::size_t r = 1; r <= tracts.size(); ++r)
      sum += std::strtod(field(rows, r, column).c_str(), nullptr);
    // Each cell is rounded to the cent, so the farm's figure and the sum of the rounded rows can
    // part by a cent. The tolerance lets one cent through but not two.
    EXPECT_NEAR(std::strtod(field(rows, rows.size() - 1, column).c_str(), nullptr), sum, 0.015)
        << column;
  }

  std::string json_text;
  write_output(OutputFormat::Json, tracts, shape, json_text);
  const nlohmann::json json = nlohmann::json::parse(json_text);
  // Summed here from the tracts' own JSON objects and compared within 1e-6, far closer than the
  // cent allowed to the CSV.
  double acres = 0, gross = 0, costs = 0, bid = 0;
  for (const nlohmann::json& tract : json["tracts"]) {
    acres += tract["total_acres"].get<double>();
    gross += tract["result"]["gross_returns"].get<double>();
    costs += tract["result"]["total_costs"].get<double>();
    bid += tract["result"]["max_rent_bid"].get<double>();
  }
  EXPECT_EQ(json["farm"]["acres"].get<double>(), acres);
  EXPECT_NEAR(json["farm"]["gross_returns"].get<double>(), gross, 1e-6);
  EXPECT_NEAR(json["farm"]["total_costs"].get<double>(), costs, 1e-6);
  EXPECT_NEAR(json["farm"]["max_rent_bid"].get<double>(), bid, 1e-6);
  // Again the summed bid over the summed acres, not a mean of the tracts' bids per acre.
  EXPECT_NEAR(json["farm"]["max_rent_bid_per_acre"].get<double>(), bid / acres, 1e-9);

  std::string text;
  write_text(tracts, shape, text);
  // The expected line is built from the CSV's farm row, so the text and the CSV must show the same
  // two figures to the cent.
  EXPECT_NE(
      text.find("  Maximum cash rent bid " +
                money_text(std::strtod(field(rows, 4, "max_rent_bid").c_str(), nullptr)) + ", " +
                money_text(std::strtod(field(rows, 4, "max_rent_bid_per_acre").c_str(), nullptr)) +
                " per acre\n"),
      std::string::npos)
      << text;
}

}  // namespace
}  // namespace acrewise::whatif
