#include "whatif/writers/output.hpp"

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>

#include "whatif/writers/format_parts.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogue/replay.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/check/check.hpp"

namespace acrewise::whatif {
namespace {

// Every name gets the same transcript, so tracts differ in their file name alone. The names are
// never opened, which lets a test use quotes, line ends or bytes that are not UTF-8.
std::vector<TractAnalysis> analyses(const std::vector<std::string>& files, const WhatIf& what_if) {
  std::vector<TractAnalysis> tracts;
  dialogue::Replayer replayer;
  for (const std::string& name : files) {
    const dialogue::Replay& replay = replayer.run(
        test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in"));
    tracts.push_back(analyse_tract(name, replay.plan, replay.result, what_if));
  }
  return tracts;
}

WhatIf full_questions() {
  WhatIf what_if;
  what_if.price_changes = {-10, 0, 2.5};
  what_if.yield_changes = {0, 10};
  what_if.leases.asking_rent = 95;
  what_if.cushion_percent = 10;
  return what_if;
}

// RFC 4180 read back: rows of fields, quoted fields with doubled quotes, CR LF ends.
std::vector<std::vector<std::string>> parse_csv(std::string_view text) {
  // Begin with one row holding one empty field, so that there is always a field to append to.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A quote opens a quoted field only at its start; after other characters it is taken as plain
    // text.
    if (c == '"' && rows.back().back().empty()) {
      for (++i; i < text.size(); ++i) {
        // A quote not followed by another closes the field. For a doubled one the next line steps
        // over the first and the second is kept, so "" inside the field gives one quote. Commas
        // and line ends in here are plain text.
        if (text[i] == '"' && (i + 1 == text.size() || text[i + 1] != '"')) break;
        if (text[i] == '"') ++i;
        rows.back().back() += text[i];
      }
      ++i;
    } else if (c == ',') {
      rows.back().emplace_back();
      ++i;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The 1 is a count: the new row is a vector of one empty string.
      rows.emplace_back(1);
      i += 2;
    } else {
      rows.back().back() += c;
      ++i;
    }
  }
  // The CR LF of the last row has already opened another row, which must still be one empty field;
  // it is dropped below. EXPECT is used since ASSERT cannot stand in a function that returns a
  // value.
  EXPECT_TRUE(rows.back().size() == 1 && rows.back()[0].empty()) << "the last row has no CR LF";
  rows.pop_back();
  return rows;
}

double number(const std::string& text) {
  double value = 0;
  // The end is compared too, so trailing characters fail and not just a bad start. from_chars
  // ignores the locale and takes no leading plus sign, so a field such as +10 would fail here.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// The CSV's money: the plain cents, rounded as the report rounds.
TEST(NumberText, CentsRoundAsTheReportDoes) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {13798, "13798.00"},
      {86.2375, "86.24"},
      // 95.925 is 95.9249999999999971578... as a double; at 16 digits it is 95.925,
      // which rounds half up.
      {95.925, "95.93"},
      {2.675, "2.68"},
      {0.125, "0.13"},
      {-0.5, "-0.50"},
      {-0.001, "0.00"},
      {0, "0.00"},
      {-1702.0005, "-1702.00"},
      {123456789012.345, "123456789012.35"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cents_text(c.value), c.text) << c.value;
  EXPECT_EQ(change_text(10), "+10");
  EXPECT_EQ(change_text(-2.5), "-2.5");
  EXPECT_EQ(change_text(0), "0");
  EXPECT_EQ(change_text(-0.0), "0");
  EXPECT_EQ(exact_text(0.1), "0.1");
}

// The CSV's columns after the tract's name: every lease and landowner term, and the
// revenue each rent is taken of, where some file has terms; then the tract's other names.
const std::vector<std::string> term_columns{"asking_rent",
                                            "flexible_base",
                                            "flexible_trigger",
                                            "flexible_bonus",
                                            "flexible_share",
                                            "flexible_min",
                                            "flexible_max",
                                            "flexible_include_payments",
                                            "crop_share_owner_share",
                                            "crop_share_owner_cost_share",
                                            "crop_share_risk_discount",
                                            "land_value",
                                            "return_rate",
                                            "property_tax",
                                            "other_costs",
                                            "share_of_gross",
                                            "flexible_revenue_basis",
                                            "share_of_gross_revenue_basis",
                                            "crop_share_revenue_basis"};
const std::vector<std::string> name_columns{"operator", "landowner", "location"};

std::vector<std::string> joined(std::vector<std::string> first,
                                std::initializer_list<std::vector<std::string>> more) {
  for (const std::vector<std::string>& part : more)
    first.insert(first.end(), part.begin(), part.end());
  return first;
}

// A figure of the CSV as the screens show it: to the cent, within half a cent of the
// figure computed.
void expect_cents(const std::string& text, double value) {
  const std::size_t point = text.find('.');
  ASSERT_NE(point, std::string::npos) << text;
  // The point and two digits: in 13798.00 the point is at 5 of 8 characters, which leaves 3.
  EXPECT_EQ(text.size() - point, 3u) << text;
  // The extra 1e-9 allows for binary error where a figure sits on a half cent, as 95.925 shown as
  // 95.93 does.
  EXPECT_NEAR(number(text), value, 0.005 + 1e-9) << text;
}

TEST(CsvOutput, GridCellsToTheCentWithTheCropsChanged) {
  const auto tracts =
      analyses({"a.txt", "with \"quotes\", a comma\r\nand a line end"}, full_questions());
  std::string out;
  write_output(OutputFormat::Csv, tracts, {Layout::Grids, true, true}, out);
  const auto rows = parse_csv(out);
  ASSERT_EQ(rows.size(), 1 + 2 * 6u);
  EXPECT_EQ(rows[0], joined({"file", "price_change", "yield_change", "max_rent_bid",
                             "max_rent_bid_per_acre", "changed_crops", "tract"},
                            {term_columns, name_columns}));
  for (std::size_t t = 0; t < 2; ++t) {
    for (std::size_t i = 0; i < 6; ++i) {
      const auto& row = rows[1 + t * 6 + i];
      const GridCell& cell = tracts[t].grid.cells[i];
      ASSERT_EQ(row.size(), 7u + term_columns.size() + name_columns.size());
      EXPECT_EQ(row[0], tracts[t].file);
      EXPECT_EQ(row[6], tracts[t].file);  // an answer file's name is its file's
      EXPECT_EQ(number(row[1]), cell.price_change);
      EXPECT_EQ(number(row[2]), cell.yield_change);
      expect_cents(row[3], cell.max_rent_bid);
      expect_cents(row[4], cell.max_rent_bid_per_acre);
      EXPECT_EQ(row[5], "");  // every crop changed
    }
  }
  // The base case of the worked example, as its report shows it; the changes to one
  // decimal.
  // Then the one term, the asking rent as given, and no other names.
  EXPECT_EQ(rows[3], joined({"a.txt", "0.0", "0.0", "13798.00", "86.24", "", "a.txt", "95"},
                            {std::vector<std::string>(term_columns.size() - 1),
                             std::vector<std::string>(name_columns.size())}));
  EXPECT_EQ(rows[5][1], "2.5");
  EXPECT_EQ(rows[5][2], "0.0");
  EXPECT_EQ(rows[2][2], "10.0");

  // Only the crops named: their names in the last column.
  WhatIf only_wheat = full_questions();
  only_wheat.crops = {"wh"};
  out.clear();
  write_csv(analyses({"a.txt"}, only_wheat), {Layout::Grids, false, false}, out);
  const auto wheat_rows = parse_csv(out);
  ASSERT_EQ(wheat_rows.size(), 7u);
  for (std::size_t i = 1; i < 7; ++i)
    EXPECT_EQ(wheat_rows[i][5], "WHEAT");
}

TEST(CsvOutput, CompareRowsHaveTheColumnsAsked) {
  struct Case {
    const char* name;
    bool asking_rent;
    bool cushion;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {"neither", false, false, {}},
      {"cushion", false, true, {"cushion_max_rent_bid", "cushion_max_rent_bid_per_acre"}},
      {"asking rent",
       true,
       false,
       {"margin_per_acre", "break_even_price_change", "break_even_yield_change"}},
      {"both",
       true,
       true,
       {"cushion_max_rent_bid", "cushion_max_rent_bid_per_acre", "margin_per_acre",
        "break_even_price_change", "break_even_yield_change"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhatIf what_if = full_questions();
    // A rent no change reaches: the break-even changes are empty fields.
    what_if.leases.asking_rent = c.asking_rent ? std::optional<double>(5000) : std::nullopt;
    if (!c.cushion) what_if.cushion_percent.reset();
    const auto tracts = analyses({"a.txt", "b.txt"}, what_if);
    std::string out;
    write_csv(tracts, {Layout::Compare, c.asking_rent, c.cushion}, out);
    const auto rows = parse_csv(out);
    std::vector<std::string> head{"file",        "total_acres",  "gross_returns",
                                  "total_costs", "max_rent_bid", "max_rent_bid_per_acre"};
    head.insert(head.end(), c.extra.begin(), c.extra.end());
    head.push_back("changed_crops");
    head.emplace_back("tract");
    if (c.asking_rent) head.insert(head.end(), term_columns.begin(), term_columns.end());
    head.insert(head.end(), name_columns.begin(), name_columns.end());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], head);
    const auto& row = rows[2];
    ASSERT_EQ(row.size(), head.size());
    // The worked example's report: 160 acres, 25437.50, 11639.50, 13798.00, 86.24; the
    // 10 percent cushion 13798 - 2543.75 = 11254.25, 70.34 an acre; the margin against
    // 5000 is 86.2375 - 5000.
    EXPECT_EQ(row[0], "b.txt");
    EXPECT_EQ(row[1], "160.00");
    EXPECT_EQ(row[2], "25437.50");
    EXPECT_EQ(row[3], "11639.50");
    EXPECT_EQ(row[4], "13798.00");
    EXPECT_EQ(row[5], "86.24");
    std::size_t at = 6;
    if (c.cushion) {
      EXPECT_EQ(row[at++], "11254.25");
      EXPECT_EQ(row[at++], "70.34");
    }
    if (c.asking_rent) {
      EXPECT_EQ(row[at++], "-4913.76");
      EXPECT_EQ(row[at++], "");
      EXPECT_EQ(row[at++], "");
    }
    EXPECT_EQ(row[at++], "");
    EXPECT_EQ(row[at], "b.txt");  // the tract, after the crops changed
  }
  // A rent that a change reaches: its break-even changes to one decimal. 1550 a 10
  // percent price rise is 0.96875 an acre a percent; 95 is 8.7625 above 86.2375, which
  // takes 9.045 percent: the next tenth up, 9.1.
  WhatIf reached = full_questions();
  std::string out;
  write_csv(analyses({"a.txt"}, reached), {Layout::Compare, true, false}, out);
  const auto rows = parse_csv(out);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[1].size(), 11u + term_columns.size() + name_columns.size());
  EXPECT_EQ(rows[1][6], "-8.76");
  EXPECT_EQ(rows[1][7], "9.1");
  const std::string& yield = rows[1][8];
  ASSERT_GE(yield.size(), 3u);
  EXPECT_EQ(yield[yield.size() - 2], '.') << yield;
}

TEST(JsonOutput, ReadsBackAsTheFiguresComputed) {
  WhatIf what_if = full_questions();
  auto tracts = analyses({"a.txt", "b\xff.txt"}, what_if);
  std::string out;
  write_output(OutputFormat::Json, tracts, {Layout::Compare, true, true}, out);
  const nlohmann::json json = nlohmann::json::parse(out);
  ASSERT_TRUE(json.is_array());
  ASSERT_EQ(json.size(), 2u);
  const nlohmann::json& a = json[0];
  const TractAnalysis& t = tracts[0];
  EXPECT_EQ(a["file"], "a.txt");
  EXPECT_EQ(json[1]["file"], "b\\xff.txt");  // a byte that is not UTF-8 escaped
  EXPECT_EQ(a["total_acres"].get<double>(), 160);
  const dialogue::RentBidResult& r = t.result;
  const std::pair<const char*, double> figures[] = {
      {"crop_sales_return", r.crop_sales_return},
      {"deficiency_payment", r.deficiency_payment},
      {"diversion_payment", r.diversion_payment},
      {"gross_returns", r.gross_returns},
      {"cash_costs", r.cash_costs},
      {"hired_labor_cost", r.hired_labor_cost},
      {"fallow_cost", r.fallow_cost},
      {"operating_interest", r.operating_interest},
      {"total_cash_costs", r.total_cash_costs},
      {"added_machinery_cost", r.added_machinery_cost},
      {"operator_return", r.operator_return},
      {"total_costs", r.total_costs},
      {"max_rent_bid", r.max_rent_bid},
      {"max_rent_bid_per_acre", r.max_rent_bid_per_acre},
      {"other_payments", 0}};
  EXPECT_EQ(a["result"].size(), 15u);
  for (const auto& [name, value] : figures)
    EXPECT_EQ(a["result"][name].get<double>(), value) << name;
  ASSERT_EQ(a["grid"].size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const GridCell& cell = t.grid.cells[i];
    const nlohmann::json& j = a["grid"][i];
    EXPECT_EQ(j.size(), 4u);
    EXPECT_EQ(j["price_change"].get<double>(), cell.price_change);
    EXPECT_EQ(j["yield_change"].get<double>(), cell.yield_change);
    EXPECT_EQ(j["max_rent_bid"].get<double>(), cell.max_rent_bid);
    EXPECT_EQ(j["max_rent_bid_per_acre"].get<double>(), cell.max_rent_bid_per_acre);
  }
  EXPECT_EQ(a["asking_rent"]["rent_per_acre"].get<double>(), 95);
  EXPECT_EQ(a["asking_rent"]["margin_per_acre"].get<double>(), t.asking_rent->margin_per_acre);
  EXPECT_EQ(a["asking_rent"]["price_change"].get<double>(), *t.asking_rent->price_change);
  EXPECT_EQ(a["asking_rent"]["yield_change"].get<double>(), *t.asking_rent->yield_change);
  EXPECT_EQ(a["cushion"]["percent"].get<double>(), 10);
  EXPECT_EQ(a["cushion"]["max_rent_bid"].get<double>(), t.cushion->max_rent_bid);
  EXPECT_EQ(a["cushion"]["max_rent_bid_per_acre"].get<double>(), t.cushion->max_rent_bid_per_acre);
  // Every crop changed: all the plan's crops by name.
  EXPECT_EQ(a["changed_crops"], nlohmann::json::array({"WHEAT", "BARLEY"}));
  WhatIf only_barley = what_if;
  only_barley.crops = {"bar"};
  std::string barley;
  write_json(analyses({"a.txt"}, only_barley), barley);
  EXPECT_EQ(nlohmann::json::parse(barley)[0]["changed_crops"], nlohmann::json::array({"BARLEY"}));
  WhatIf no_crop = what_if;
  no_crop.crops = {"corn"};
  std::string none;
  write_json(analyses({"a.txt"}, no_crop), none);
  EXPECT_EQ(nlohmann::json::parse(none)[0]["changed_crops"], nlohmann::json::array());

  // No break-even change: null. Neither asked: no such keys.
  tracts[0].asking_rent->price_change.reset();
  tracts[0].cushion.reset();
  tracts[1].asking_rent.reset();
  out.clear();
  write_json(tracts, out);
  const nlohmann::json again = nlohmann::json::parse(out);
  EXPECT_TRUE(again[0]["asking_rent"]["price_change"].is_null());
  EXPECT_FALSE(again[0].contains("cushion"));
  EXPECT_FALSE(again[1].contains("asking_rent"));
  out.clear();
  write_json({}, out);
  EXPECT_EQ(nlohmann::json::parse(out), nlohmann::json::array());
}

TEST(TextOutput, ShowsTheFiguresToTheCent) {
  WhatIf what_if = full_questions();
  what_if.price_changes = {0, 10};
  what_if.yield_changes = {0};
  const auto tracts = analyses({"worked.txt"}, what_if);
  std::string out;
  write_text(tracts, {Layout::Grids, true, true}, out);
  // The figures of the worked example (the report's), the +10 percent cell 1550 above
  // (95.925 per acre, shown 95.92 since the exact per-acre figure is 95.92499661...).
  for (const char* line : {
           "worked.txt\n",
           "  Total acres 160.00, gross returns $25,437.50, total costs other than rent "
           "$11,639.50\n",
           "  Maximum cash rent bid $13,798.00, $86.24 per acre\n",
           "  Asking rent $95.00 per acre: margin -$8.76 per acre\n",
           "  With a cushion of 10% of gross returns: bid $11,254.25, $70.34 per acre\n",
           "price \\ yield      0%\n           0%  $86.24\n         +10%  $95.92\n",
           "price \\ yield          0%\n           0%  $13,798.00\n         +10%  $15,348.00\n",
           // 1550 a 10 percent price rise is 0.96875 an acre a percent: the 8.7625 short
           // of 95 takes 9.045 percent, the next tenth up is 9.1.
           "  Break-even change in price +9.1%, in yield ",
           "by change in price (rows) and yield (columns)\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;

  // Changes to some crops only: the headings name them.
  WhatIf only_wheat = what_if;
  only_wheat.crops = {"WHEAT"};
  out.clear();
  write_text(analyses({"worked.txt"}, only_wheat), {Layout::Grids, true, true}, out);
  for (const char* line :
       {"Maximum cash rent bid per acre, by change in price (rows) and yield (columns) of WHEAT "
        "only\n",
        "Total maximum cash rent bid, by change in price (rows) and yield (columns) of WHEAT "
        "only\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;

  out.clear();
  write_text(tracts, {Layout::Compare, true, true}, out);
  // 110 characters in one line: two blocks of six and five columns (88 and 67
  // characters), each led by the tract, the file last.
  EXPECT_EQ(out,
            "tract       total acres  gross returns  total costs  max rent bid  per acre  "
            "cushion bid\n"
            "worked.txt       160.00     $25,437.50   $11,639.50    $13,798.00    $86.24   "
            "$11,254.25\n"
            "\n"
            "tract       per acre  margin/acre  b-e price  b-e yield  file\n"
            "worked.txt    $70.34       -$8.76      +9.1%      +9.1%  worked.txt\n");
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// The grid's numbers are written without a JSON value each, in nlohmann/json's
// layouts; where its digits are not the fewest (or not the nearest) that read back,
// ours are no more and read back as the same double.
TEST(JsonOutput, NumbersAreWrittenAsTheLibraryWritesThem) {
  // These pin the turning points: plain digits up to 1e14 and down to 0.0001, an exponent of at
  // least two digits beyond them. Whole numbers keep .0 and negative zero its sign. The two long
  // exponents are the smallest and largest positive doubles, and values JSON cannot express become
  // null.
  const std::pair<double, const char*> layouts[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {-20.0, "-20.0"},
      {13798.0, "13798.0"},
      {95.925, "95.925"},
      {1e14, "100000000000000.0"},
      {1e15, "1e+15"},
      {1.5e15, "1.5e+15"},
      {123456789012345.6, "123456789012345.6"},
      {0.001, "0.001"},
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},
      {-2.5e-7, "-2.5e-07"},
      {1e21, "1e+21"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {INFINITY, "null"},
  };
  for (const auto& [value, text] : layouts) {
    std::string ours;
    append_json_number(value, ours);
    EXPECT_EQ(ours, text);
    // Checked against the library as well as the literal, so a change in the library's own layout
    // shows up here.
    EXPECT_EQ(ours, nlohmann::json(value).dump());
  }
  // The seed is fixed and the standard defines this generator's sequence, so every run draws the
  // same values and the bound at the end holds steady.
  std::mt19937_64 draw(28);
  std::size_t differ = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = draw();
    double value = 0;
    // On even turns the 64 bits are taken as a double as they stand, which spreads the draws over
    // all exponents.
    std::memcpy(&value, &bits, sizeof value);
    // Odd turns give amounts in whole cents from -10000.00 to 9999.99, the kind of figure the
    // outputs carry: a remainder of 1008624 gives 86.24. The remainder is made signed before the
    // subtraction, which would otherwise wrap below zero.
    if (i % 2 == 1)
      value = static_cast<double>(static_cast<std::int64_t>(bits % 2000000) - 1000000) / 100;
    // Some bit patterns are NaN or infinity; they have no digits to read back and were covered as
    // null above.
    if (!std::isfinite(value)) continue;
    std::string ours;
    append_json_number(value, ours);
    const std::string theirs = nlohmann::json(value).dump();
    if (ours == theirs) continue;
    ++differ;
    const double back = nlohmann::json::parse(ours).get<double>();
    // The bytes are compared, not the values, so that a lost sign on zero would count as a
    // difference.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << ours << " for " << theirs;
    EXPECT_LE(ours.size(), theirs.size()) << ours << " for " << theirs;
  }
  // Text that reads back and is no longer passes the checks above even in another layout; a layout
  // that strayed from the library's for a whole range of values would exceed this bound.
  EXPECT_LT(differ, 1000u);  // a few hundred of the drawn doubles
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// The worked example as a tract file would give it: named, and its barley's kind set
// to other, which its name does not give.
TractAnalysis named_tract() {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  dialogue::FarmPlan plan = analyses({"home.toml"}, what_if).front().plan;
  plan.crops[1].kind = dialogue::CropKind::Other;
  plan.crops[0].payments = 12.5f;
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(plan, result);
  TractAnalysis tract = analyse_tract("home.toml", plan, result, what_if);
  tract.name = "Home quarter";
  tract.operator_name = "A. Operator";
  tract.location = "Cass County";
  return tract;
}

TEST(NamedTract, EveryWriterShowsItsNamesAndItsCropsKinds) {
  const TractAnalysis tracts[] = {named_tract()};
  std::string out;
  write_text(tracts, {}, out);
  // The heading, the file with the names given, each crop with its kind's labor hours
  // (wheat's default 1.83, other crops' 2).
  EXPECT_EQ(out.substr(0, out.find("  Total acres")),
            "Home quarter\n"
            "  File home.toml, operator A. Operator, location Cass County\n"
            "  Crop WHEAT: wheat, 100.00 acres, 1.83 labor hours per acre\n"
            "  Crop BARLEY: other, 50.00 acres, 2.00 labor hours per acre\n");
  // 12.5 a planted acre of wheat's 100 acres, said beside the gross returns.
  EXPECT_NE(out.find("\n  Other payments in the gross returns $1,250.00\n"), std::string::npos)
      << out;

  out.clear();
  write_text(tracts, {Layout::Compare}, out);
  // The tract's name first, its file last.
  EXPECT_EQ(out.substr(out.find('\n') + 1, 12), "Home quarter") << out;
  EXPECT_TRUE(out.ends_with("  home.toml\n")) << out;

  for (const Layout layout : {Layout::Grids, Layout::Compare}) {
    out.clear();
    write_csv(tracts, {layout}, out);
    const auto rows = parse_csv(out);
    // The tract's name, then its other names, the last columns.
    ASSERT_GE(rows[0].size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows[0].end() - 4, rows[0].end()),
              (std::vector<std::string>{"tract", "operator", "landowner", "location"}));
    EXPECT_EQ(rows[1].front(), "home.toml");
    EXPECT_EQ(std::vector<std::string>(rows[1].end() - 4, rows[1].end()),
              (std::vector<std::string>{"Home quarter", "A. Operator", "", "Cass County"}));
  }

  out.clear();
  write_json(tracts, out);
  const nlohmann::json json = nlohmann::json::parse(out)[0];
  EXPECT_EQ(json["file"], "home.toml");
  EXPECT_EQ(json["tract"], "Home quarter");
  EXPECT_EQ(json["operator"], "A. Operator");
  EXPECT_EQ(json["location"], "Cass County");
  EXPECT_FALSE(json.contains("landowner"));
  const nlohmann::json crops = json["crops"];
  ASSERT_EQ(crops.size(), 2u);
  // The plan's singles as the fewest digits that read back as them: wheat's 1.83 hours,
  // 1.8300000429153442 as a double, is written 1.83.
  EXPECT_EQ(crops[0], nlohmann::json::parse(R"({"name": "WHEAT", "kind": "wheat", "acres": 100,
      "yield": 30, "price": 3.5, "cash_costs": 40, "labor_hours_per_acre": 1.83,
      "payments": 12.5})"));
  EXPECT_NE(out.find("\"labor_hours_per_acre\": 1.83,\n"), std::string::npos) << out;
  EXPECT_EQ(static_cast<float>(crops[0]["labor_hours_per_acre"].get<double>()), 1.83f);
  EXPECT_NE(out.find("\"total_acres\": 160.0,\n"), std::string::npos) << out;
  EXPECT_EQ(crops[1]["kind"], "other");
  EXPECT_EQ(crops[1]["labor_hours_per_acre"], 2);
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// A tract file's findings carry their column; an answer file's have none.
TEST(Findings, ATractFilesColumnInEveryFormat) {
  const std::vector<FileFindings> files = {
      {"t.toml", {{3, FindingKind::Error, "`acres` in [tract] must not be negative: -5", 9}}},
      {"a.txt", {{4, FindingKind::Comma, "'3,50' was read as 3 and 50"}}},
  };
  std::string out;
  write_findings(OutputFormat::Text, files, out);
  EXPECT_EQ(out,
            "t.toml:3:9: error: `acres` in [tract] must not be negative: -5\n"
            "a.txt:4: comma: '3,50' was read as 3 and 50\n");
  out.clear();
  write_findings(OutputFormat::Csv, files, out);
  const auto rows = parse_csv(out);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"file", "line", "kind", "message", "column"}));
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"t.toml", "3", "error",
                                      "`acres` in [tract] must not be negative: -5", "9"}));
  EXPECT_EQ(rows[2].back(), "");
  out.clear();
  write_findings(OutputFormat::Json, files, out);
  const nlohmann::json json = nlohmann::json::parse(out);
  EXPECT_EQ(json[0]["column"], 9);
  EXPECT_EQ(json[0]["kind"], "error");
  EXPECT_FALSE(json[1].contains("column"));
}

// The findings of answer files checked, as JSON, read back as the text writes them: the
// worked example, and with a comma in a price and in the machinery cost.
TEST(Findings, JsonReadsBackAsTheFindings) {
  const std::string worked =
      test_support::read_file(std::filesystem::path(ACREWISE_TRANSCRIPTS) / "example_worked.in");
  const auto checked = [](const std::string& answers) {
    dialogue::Replayer replayer;
    std::vector<Finding> findings;
    check_answers(replayer, answers, findings);
    return findings;
  };
  const std::vector<FileFindings> files = {
      {"price.txt", checked(test_support::with_line(worked, 4, "100 30 3,50 40 WHEAT"))},
      {"worked.txt", checked(worked)},
      {"machinery.txt", checked(test_support::with_line(worked, 10, "5,000"))},
  };
  std::string out;
  write_findings(OutputFormat::Json, files, out);
  const nlohmann::json array = nlohmann::json::parse(out);
  ASSERT_TRUE(array.is_array());
  std::vector<std::string> read;
  for (const nlohmann::json& object : array) {
    ASSERT_EQ(object.size(), 4u) << object.dump();
    read.push_back(object.at("file").get<std::string>() + ":" +
                   std::to_string(object.at("line").get<std::size_t>()) + ": " +
                   object.at("kind").get<std::string>() + ": " +
                   object.at("message").get<std::string>());
  }
  std::string text;
  write_findings(OutputFormat::Text, files, text);
  std::string lines;
  for (const std::string& line : read)
    lines += line + "\n";
  EXPECT_EQ(lines, text);
  EXPECT_EQ(read.size(), 4u);  // 3 for the price, none for worked.txt, 1 for the machinery
  EXPECT_EQ(read.at(3), "machinery.txt:10: ignored: '5,000' was read as 5; ',000' was ignored");
}

}  // namespace
}  // namespace acrewise::whatif

namespace acrewise::whatif {
namespace {

// Risk figures of their own, every one a different number with more than two decimals,
// so that a column moved or a figure not rounded to the cent shows.
TractAnalysis with_risk(std::uint64_t draws) {
  TractAnalysis tract = analyses({"worked.txt"}, WhatIf{}).front();
  RiskFigures risk;
  risk.terms = {20, 10, 0, draws, 1};
  risk.bid = {86.9612, 55.3688, 84.0249, 126.4149};
  risk.leases.push_back(
      {LeaseKind::Fixed, 0.423, 0.0156, 6.9612, -24.6312, 4.0249, 5.5301, 80.004, 0.0049, 79.996});
  tract.risk = risk;
  return tract;
}

TEST(RiskOutput, EachFigureInItsColumnToTheCent) {
  const std::vector<TractAnalysis> tracts{with_risk(1000)};
  const OutputShape shape{Layout::Grids, false, false, false, true};
  const OutputShape compare{Layout::Compare, false, false, false, true};

  std::string text;
  write_text(tracts, shape, text);
  EXPECT_NE(text.find("Risk over 1000 draws, seed 1: price sd 20%, yield sd 10%, correlation 0"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  Bid per acre: mean $86.96, 5th percentile $55.37, median $84.02, 95th "
                      "percentile $126.41\n"),
            std::string::npos)
      << text;
  // Each block of the lease's table under its heading, word for word: the chance with
  // 1.96 standard errors (1.96 x 1.56% = 3.0576%), the 5th percentile's margin, then the
  // median's.
  const auto row_under = [&](std::string_view heading) {
    const std::size_t at = text.find(std::string(heading) + "\n");
    EXPECT_NE(at, std::string::npos) << heading << "\nin:\n" << text;
    if (at == std::string::npos) return std::vector<std::string>{};
    std::istringstream cells(
        text.substr(at + heading.size() + 1,
                    text.find('\n', at + heading.size() + 1) - at - heading.size() - 1));
    return std::vector<std::string>{std::istream_iterator<std::string>(cells), {}};
  };
  EXPECT_EQ(row_under("lease  P(short) \u00b1 1.96 se  mean margin  5th pct margin  median margin"),
            (std::vector<std::string>{"fixed", "42.30%", "\u00b1", "3.06%", "$6.96", "-$24.63",
                                      "$4.02"}));
  EXPECT_EQ(row_under("lease  exp. shortfall  owner mean rent  owner sd  owner 5th pct"),
            (std::vector<std::string>{"fixed", "$5.53", "$80.00", "$0.00", "$80.00"}));

  // One draw is one.
  text.clear();
  write_text(std::vector<TractAnalysis>{with_risk(1)}, shape, text);
  EXPECT_NE(text.find("Risk over 1 draw, seed 1:"), std::string::npos) << text;

  // The CSV: money to the cent, the probability in full, each under its own head.
  std::string csv;
  write_csv(tracts, compare, csv);
  const auto table = parse_csv(csv);
  ASSERT_EQ(table.size(), 2u);
  const auto field = [&](std::string_view head) {
    for (std::size_t i = 0; i < table[0].size(); ++i)
      if (table[0][i] == head) return table[1][i];
    ADD_FAILURE() << "no column " << head;
    return std::string();
  };
  for (const auto& [head, value] : std::vector<std::pair<std::string_view, std::string_view>>{
           {"risk_draws", "1000"},
           {"risk_bid_mean", "86.96"},
           {"risk_bid_p5", "55.37"},
           {"risk_bid_p50", "84.02"},
           {"risk_bid_p95", "126.41"},
           {"risk_fixed_probability_short", "0.423"},
           {"risk_fixed_probability_short_se", "0.0156"},
           {"risk_fixed_mean_margin", "6.96"},
           {"risk_fixed_p5_margin", "-24.63"},
           {"risk_fixed_p50_margin", "4.02"},
           {"risk_fixed_expected_shortfall", "5.53"},
           {"risk_fixed_owner_mean_rent", "80.00"},
           {"risk_fixed_owner_sd_rent", "0.00"},
           {"risk_fixed_owner_p5_rent", "80.00"}})
    EXPECT_EQ(field(head), value) << head;
}

}  // namespace
}  // namespace acrewise::whatif
