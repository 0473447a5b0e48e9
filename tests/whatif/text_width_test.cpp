// The text output within 100 columns, whatever it is asked: every option set, the widest
// grid, twenty crops with names of 80 bytes, a comparison of many files, the risk, crop
// insurance, the largest figures the limits allow; counted in characters, not bytes, and
// with the columns of a table of names that are not ASCII still in line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/tract_fixtures.hpp"
#include "tests/support/tract_reading.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// Characters of UTF-8, counted apart from the program: every byte but a continuation.
std::size_t characters(std::string_view line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A name of 80 bytes and 61 characters: "Ölféld " eight times (72 bytes, 56
// characters), then "É", the tag, "éé" and "x".
std::string long_name(char tag) {
  std::string name;
  for (int i = 0; i < 8; ++i)
    name += "\xC3\x96lf\xC3\xA9ld ";
  name += "\xC3\x89";
  name += tag;
  name += "\xC3\xA9\xC3\xA9x";
  return name;
}

// A tract of twenty crops with names of 80 bytes, every name given, every lease and
// landowner term, and figures at the tract file's limits: acres of 1,000,000 and prices
// and yields that make sums of hundreds of billions.
std::string widest_tract() {
  std::string text = "[tract]\nname = \"" + long_name('T') + "\"\noperator = \"" + long_name('O') +
                     "\"\nlandowner = \"" + long_name('L') + "\"\nlocation = \"" + long_name('P') +
                     "\"\nacres = 1000000\ninterest_rate = 12.5\n";
  for (char c = 'a'; c < 'a' + 20; ++c) {
    text += "[[crops]]\nname = \"" + long_name(c) +
            "\"\nacres = 50000\nyield = 99999\nprice = 99.99\ncash_costs = 99999\n"
            "kind = \"corn\"\npayments = 12345\n";
  }
  text +=
      "[lease]\nasking_rent = 999999\n"
      "[lease.flexible]\nbase = 999999\ntrigger = 999999\nbonus = 99.5\nmin = 1\nmax = 1000000\n"
      "include_payments = true\n"
      "[lease.crop_share]\nowner_share = 33.33\nowner_cost_share = 66.67\nrisk_discount = 12.5\n"
      "[landowner]\nland_value = 1000000\nreturn_rate = 99.99\nproperty_tax = 999999\n"
      "other_costs = 999999\nshare_of_gross = 99.99\n";
  return text;
}

using fixtures::read_and_analyse;

void expect_within_100(const std::string& out, const std::string& what) {
  ASSERT_FALSE(out.empty()) << what;
  std::size_t number = 0;
  for (const std::string& line : lines_of(out)) {
    ++number;
    EXPECT_LE(characters(line), 100u) << what << ", line " << number << ": " << line;
  }
}

TEST(TextWidth, NoLineOfAnyTextOutputOver100Characters) {
  WhatIf plain;
  WhatIf widest_grid;  // 7 price changes by 1000 yield changes
  widest_grid.yield_changes = fixtures::steps(-99.9, 900, 1);
  widest_grid.yield_changes.resize(1000);
  WhatIf everything;
  everything.price_changes = fixtures::steps(-99, 1000, 36.6);
  everything.yield_changes = {-99.99, -12.345, 0, 0.001, 999.99};
  everything.cushion_percent = 12.5;
  everything.leases.asking_rent = -999999;
  everything.leases.risk = RiskTerms{20, 12, -0.3, 200, 18446744073709551615u};
  everything.insurance = {
      {InsuranceTerms{InsurancePlan::HarvestPriceExclusion, 85, 999999, 999999, 999999},
       std::nullopt}};
  WhatIf some_crops = everything;  // headings naming the crops changed, of 80 bytes each
  for (const char c : {'a', 'c', 'e', 'g', 'i', 'k'})
    some_crops.crops.push_back(long_name(c));
  WhatIf no_crop = plain;
  no_crop.crops = {"NOTHING"};

  const std::string long_path = std::string(150, 'd') + "/" + std::string(60, 'e') + ".toml";
  const std::string text = widest_tract();
  const struct {
    const char* name;
    const WhatIf& what_if;
  } option_sets[] = {{"plain", plain},
                     {"the widest grid", widest_grid},
                     {"every term", everything},
                     {"some crops", some_crops},
                     {"no crop", no_crop}};
  for (const auto& [name, what_if] : option_sets) {
    std::vector<TractAnalysis> tracts;
    tracts.push_back(read_and_analyse("wide.toml", text, what_if));
    tracts.push_back(read_and_analyse(long_path, text, what_if));
    tracts.push_back(read_and_analyse("home.toml", fixtures::every_term_tract, what_if));
    const dialogue::FarmPlan worked = fixtures::worked_plan();
    tracts.push_back(
        analyse_tract(long_path + ".txt", worked, fixtures::computed(worked), what_if));
    for (const TractAnalysis& tract : tracts) {
      std::string out;
      write_text({&tract, 1}, {Layout::Grids}, out);
      expect_within_100(out, std::string(name) + ", " + tract.file.substr(0, 20));
    }
    // A comparison of many files, with every column that any of them has.
    std::vector<TractAnalysis> many;
    for (int i = 0; i < 25; ++i)
      many.push_back(tracts[static_cast<std::size_t>(i) % tracts.size()]);
    std::string out;
    OutputShape compare{Layout::Compare, true, true, true, true};
    compare.insurance = true;
    write_text(many, compare, out);
    expect_within_100(out, std::string(name) + ", compared");
  }
}

// The rows of a table whose last column holds figures end at one column, names of two
// bytes a character or not.
TEST(TextWidth, TheColumnsOfATableOfNamesThatAreNotAsciiInLine) {
  WhatIf what_if;
  what_if.price_changes = {0};
  what_if.yield_changes = {0};
  const std::string text = widest_tract();
  const TractAnalysis tracts[] = {
      read_and_analyse("wide.toml", text, what_if),
      read_and_analyse("home.toml", fixtures::every_term_tract, what_if)};
  std::string out;
  write_text(tracts, {Layout::Compare, true, false, true, false}, out);
  const std::vector<std::string> lines = lines_of(out);
  // The first block: the tract, then figures flush right.
  ASSERT_GE(lines.size(), 3u) << out;
  for (std::size_t i = 1; i < 3; ++i)
    EXPECT_EQ(characters(lines[i]), characters(lines[0])) << lines[i] << "\n" << lines[0];
  // A break-even table of the twenty crops, against the fixed rent: the yield last.
  out.clear();
  write_text({&tracts[0], 1}, {}, out);
  const std::vector<std::string> all = lines_of(out);
  const auto heading = std::find_if(all.begin(), all.end(), [](const std::string& line) {
    return line.starts_with("Break-even under the fixed rent");
  });
  ASSERT_NE(heading, all.end()) << out;
  const auto first = std::find_if(
      heading, all.end(), [](const std::string& line) { return line.starts_with("  crop"); });
  ASSERT_NE(first, all.end()) << out;
  std::size_t rows = 0;
  for (auto line = first; line != all.end() && !line->empty(); ++line, ++rows)
    EXPECT_EQ(characters(*line), characters(*first)) << *line;
  EXPECT_GE(rows, 21u);  // the heading row and a row for each crop
}

}  // namespace
}  // namespace acrewise::whatif
