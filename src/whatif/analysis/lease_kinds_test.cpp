/*
 * Pins down the table of leases that the outputs draw on: its order and wording, the rent each row
 * reads, the sentences that state the terms, the revenue each rent is taken of, and the colours of
 * the chart lines. The expected values are written out as literals, so a change of wording in the
 * table fails here until both are changed. Rows are reached both by position in lease_table and
 * through lease(kind), and the two ways must agree. Each test builds its own rents or terms, so
 * none depends on another having run.
 */
#include "whatif/analysis/lease_kinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace acrewise::whatif {
namespace {

// The words every output spells each lease with, as the JSON keys of the issues that
// add leases and the page's headings were written.
TEST(LeaseTable, EachLeaseItsKeyLabelAndTitleInTheOrderOutputsListThem) {
  struct Row {
    LeaseKind kind;
    const char* key;
    const char* label;
    const char* title;
    bool constant;
  };
  const Row rows[] = {
      {LeaseKind::Fixed, "fixed", "fixed", "Fixed cash rent", true},
      {LeaseKind::Flexible, "flexible", "flexible", "Flexible lease", false},
      {LeaseKind::ShareOfGross, "share_of_gross", "share of gross", "Share of gross", false},
      {LeaseKind::CropShare, "crop_share", "crop share", "Crop share, cash equivalent", false},
  };
  // A fatal check, because the loop below indexes lease_table by the rows of this array and would
  // read past its end if the table were shorter.
  ASSERT_EQ(lease_table.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].key);
    EXPECT_EQ(lease_table[i].kind, rows[i].kind);
    // Compares addresses, not values: lease() must return the table's own row, found at the place
    // where the outputs list it.
    EXPECT_EQ(&lease(rows[i].kind), &lease_table[i]);
    EXPECT_EQ(lease_table[i].line.key, rows[i].key);
    EXPECT_EQ(lease_table[i].line.label, rows[i].label);
    EXPECT_EQ(lease_table[i].line.title, rows[i].title);
    EXPECT_EQ(lease_table[i].constant, rows[i].constant);
  }
  EXPECT_EQ(owner_floor_line.key, "floor");
  EXPECT_EQ(owner_floor_line.label, "owner's floor");
  EXPECT_EQ(owner_floor_line.title, "Owner's floor");
}

// Each row reads its own lease's rent, and only the flexible rent says what set it.
TEST(LeaseTable, EachRowReadsItsOwnRent) {
  // The rents are numbered 1 to 4 in table order, so row i must read i + 1 and a row wired to
  // another lease's rent shows up as a wrong number.
  Rents rents;
  rents.fixed = 1;
  rents.flexible = FlexibleRent{2, FlexibleBinds::Max};
  rents.share_of_gross = 3;
  rents.crop_share = 4;
  for (std::size_t i = 0; i < lease_table.size(); ++i)
    EXPECT_EQ(lease_table[i].rent(rents), static_cast<double>(i + 1)) << lease_table[i].line.key;
  EXPECT_EQ(lease(LeaseKind::Flexible).binds(rents), "max");
  for (const LeaseKind kind : {LeaseKind::Fixed, LeaseKind::ShareOfGross, LeaseKind::CropShare})
    EXPECT_EQ(lease(kind).binds, nullptr);
  // Rents without a value must come back as none, not as 0, which would read as a free lease.
  for (const Lease& row : lease_table) {
    EXPECT_EQ(row.rent(Rents{}), std::nullopt) << row.line.key;
    // Rows without such a function hold null here, as checked above, so it is tested before the
    // call.
    if (row.binds) {
      EXPECT_EQ(row.binds(Rents{}), std::nullopt) << row.line.key;
    }
  }
}

TEST(LeaseTable, TheTermsInWordsAndTheChartsNames) {
  LeaseTerms terms;
  for (const Lease& row : lease_table)
    EXPECT_EQ(row.terms_text(terms), std::nullopt) << row.line.key;
  terms.asking_rent = 260;
  // In order: base, trigger, bonus percent, no share, min, max, and payments counted in the
  // revenue.
  terms.flexible = FlexibleLease{200, 800, 35, std::nullopt, 150, 320, true};
  terms.share_of_gross = 33;
  terms.crop_share = CropShareLease{50, 40, 10, {}};
  terms.land_value = 11500;
  terms.return_rate = 2.2;
  terms.property_tax = 30;
  struct Words {
    LeaseKind kind;
    const char* terms;
    const char* legend;
  };
  const Words words[] = {
      {LeaseKind::Fixed, "fixed rent $260.00", "Fixed rent $260.00"},
      {LeaseKind::Flexible,
       "flexible lease: base $200.00 + 35% of the crop sales with payments above $800.00, at "
       "least $150.00, at most $320.00",
       "Flexible rent"},
      {LeaseKind::ShareOfGross,
       "share of gross 33% of the crop sales with payments (the flexible lease's "
       "include_payments)",
       "Share of gross (33%)"},
      {LeaseKind::CropShare,
       "crop share: the owner takes 50% of the crop sales with payments, pays 40% of the cash "
       "costs, less 10% for the owner's risk",
       "Crop share (50%)"},
  };
  for (const Words& w : words) {
    EXPECT_EQ(lease(w.kind).terms_text(terms), w.terms);
    EXPECT_EQ(lease(w.kind).line.legend(terms), w.legend);
  }
  // Each rent's revenue: the flexible lease's include_payments counts the payments in R,
  // of which the share of gross is taken too; the crop share takes the gross returns.
  const auto basis = [&](LeaseKind kind) { return lease(kind).revenue_basis(terms); };
  EXPECT_EQ(basis(LeaseKind::Fixed), std::nullopt);
  EXPECT_EQ(basis(LeaseKind::Flexible), RevenueBasis::CropSalesWithPayments);
  EXPECT_EQ(basis(LeaseKind::ShareOfGross), RevenueBasis::CropSalesWithPayments);
  EXPECT_EQ(basis(LeaseKind::CropShare), RevenueBasis::CropSalesWithPayments);
  // The lambda holds `terms` by reference, so the calls below see this change without being given
  // new terms.
  terms.flexible->include_payments = false;
  EXPECT_EQ(basis(LeaseKind::Flexible), RevenueBasis::CropSales);
  EXPECT_EQ(basis(LeaseKind::ShareOfGross), RevenueBasis::CropSales);
  EXPECT_EQ(lease(LeaseKind::ShareOfGross).terms_text(terms),
            "share of gross 33% of the crop sales");
  EXPECT_EQ(basis(LeaseKind::CropShare), RevenueBasis::CropSalesWithPayments);
  EXPECT_EQ(lease(LeaseKind::CropShare).revenue_basis(LeaseTerms{}), std::nullopt);
  // 11500 x 2.2% + 30 = 283.
  EXPECT_EQ(owner_floor_line.legend(terms), "Owner's floor $283.00");
}

// Lines drawn side by side must be told apart: no two alike, and none so pale that
// it fades into the white ground.
TEST(LeaseTable, ColoursApartFromEachOtherAndFromTheGround) {
  std::vector<Colour> colours{owner_floor_line.colour};
  for (const Lease& row : lease_table)
    colours.push_back(row.line.colour);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Colour& a = colours[i];
    // The weights add up to 1 and count green most, as the eye does; a higher sum is a paler line.
    EXPECT_LT(0.2126 * a.red + 0.7152 * a.green + 0.0722 * a.blue, 0.7) << i;
    for (std::size_t j = i + 1; j < colours.size(); ++j) {
      const Colour& b = colours[j];
      // The straight-line distance over the three channels, each pair taken once. A difference of
      // 0.2 in every channel gives about 0.35 and passes; 0.17 in every channel gives about 0.29
      // and fails.
      EXPECT_GT(std::hypot(a.red - b.red, a.green - b.green, a.blue - b.blue), 0.3)
          << i << " and " << j;
    }
  }
}

TEST(Capitalised, TheFirstLetterOnly) {
  EXPECT_EQ(capitalised("share of gross"), "Share of gross");
  EXPECT_EQ(capitalised("Fixed"), "Fixed");
  // An empty text has no first letter to change and must come back empty.
  EXPECT_EQ(capitalised(""), "");
  EXPECT_EQ(capitalised("owner's floor"), "Owner's floor");
}

}  // namespace
}  // namespace acrewise::whatif
