// The comparison's summary page (declared in sheet_layout.hpp): one row per tract.
#include <algorithm>

#include "whatif/analysis/lease_kinds.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_layout.hpp"
#include "whatif/pictures/sheet_parts.hpp"

namespace acrewise::whatif {

using sheet_parts::Align;
using sheet_parts::footer;
using sheet_parts::Frame;
using sheet_parts::margin;
using sheet_parts::muted;
using sheet_parts::Page;
using sheet_parts::Row;

SheetLayout layout_summary_sheet(std::span<const TractAnalysis> tracts, Paper paper,
                                 std::string_view date, const TextMeasure& measure,
                                 const FarmTotals* farm) {
  const PaperSize size = paper_size(paper);
  SheetLayout layout;
  layout.page = {0, 0, size.width, size.height};
  constexpr double body = 8;
  layout.body_size = body;
  Page page(layout, measure, body);
  const Frame frame{margin, size.width - 2 * margin};
  const TextStyle heading_style = page.bold(1.5);
  Text& title = page.text("Cash rent bids of " + std::to_string(tracts.size()) + " tracts",
                          heading_style, frame.left, margin);
  // Kept as a number, so that the lines below do not use the title reference after further texts
  // are added to the page.
  const double title_bottom = title.box.bottom();
  // The date starts its own height above the title's bottom, so the two texts end level although
  // the title is set larger.
  page.text(std::string(date), page.body(), frame.right(),
            title_bottom - measure.measure(date, page.body()).height, 1, muted);
  double y = title_bottom + page.size() * 0.3;
  page.rule(frame.left, frame.right(), y, 1);
  y += page.size() * 0.8;

  // The columns that any tract has, in the rent methods' order.
  const auto any = [&](auto given) { return std::any_of(tracts.begin(), tracts.end(), given); };
  // One tract with a floor is enough to add both the Floor and Band columns; a tract without one
  // shows "-" there.
  const bool floors = any([](const TractAnalysis& t) {
    return t.negotiation && t.negotiation->floor_per_acre.has_value();
  });
  // These pointers refer to entries of lease_table itself, so the entries' order in that table
  // becomes the order of the columns.
  std::vector<const Lease*> leases;
  for (const Lease& lease : lease_table)
    if (any([&lease](const TractAnalysis& t) {
          return t.negotiation && lease.rent(t.negotiation->rents).has_value();
        }))
      leases.push_back(&lease);
  // The heading fixes the column order that the tract rows and the farm's row repeat: name, bid,
  // then floor and band if shown, then the leases. With floors and three leases that makes 7
  // cells.
  Row head{{"Tract", true}, {"Bid/acre", true}};
  if (floors) head.insert(head.end(), {{"Floor", true}, {"Band", true}});
  for (const Lease* lease : leases)
    head.push_back({capitalised(lease->line.label), true});
  std::vector<Row> rows{std::move(head)};
  const auto optional_money = [](const std::optional<double>& value) {
    return value ? money_text(*value, DollarSign::InHeading) : std::string("-");
  };
  // The footer comes first because its top bounds the table. Three lines are held back for the
  // notes below the table, and one row for the heading. With 400 units of room, lines of 10 and
  // rows of 20, (400 - 30) / 20 - 1 = 17.5, so 17 tracts fit, or 16 beside a farm row.
  const double footer_top = footer(page, frame, size.height);
  // The farm's row is kept whatever else fits.
  const auto fitting =
      static_cast<std::size_t>(
          std::max(1.0, (footer_top - y - page.line_height() * 3) / page.row_height() - 1)) -
      (farm ? 1 : 0);
  bool red = false;  // some band of the table is below 0
  for (const TractAnalysis& tract : tracts) {
    // The heading is already counted in rows, so the test with > lets in exactly `fitting` tracts.
    if (rows.size() > fitting) break;
    const std::optional<Negotiation>& n = tract.negotiation;
    Row row{{displayable(tract.name)},
            {money_text(tract.result.max_rent_bid_per_acre, DollarSign::InHeading)}};
    if (floors) {
      row.push_back({n ? optional_money(n->floor_per_acre) : "-"});
      // A floor above the bid leaves a band below 0, in red, as the caption says.
      const bool above = n && n->floor_above_bid();
      red = red || above;
      row.push_back({n ? optional_money(n->band_per_acre) : "-", false,
                     above ? sheet_parts::below_rent : sheet_parts::ink});
    }
    for (const Lease* lease : leases)
      row.push_back({n ? optional_money(lease->rent(n->rents)) : "-"});
    rows.push_back(std::move(row));
  }
  // Counted before the farm's row is added, so that the closing note speaks of tracts alone.
  const std::size_t tract_rows = rows.size() - 1;
  if (farm) {
    Row row{{"Farm total", true}, {money_text(farm->max_rent_bid_per_acre()), true}};
    // The farm has no floor or band of its own here; the two dashes keep its rents under their
    // lease headings.
    if (floors) row.insert(row.end(), {{"-", true}, {"-", true}});
    for (const Lease* lease : leases) {
      const std::optional<FarmRent>& rent = farm->rent(lease->kind);
      row.push_back({rent ? money_text(rent->per_acre()) : "-", true});
    }
    rows.push_back(std::move(row));
  }
  std::vector<Align> aligns(rows.front().size(), Align::Right);
  aligns[0] = Align::Left;
  // The table returns the height it took, which moves y to just below its last row.
  y += page.table(rows, aligns, frame.left, y, true, frame.width * 0.4);
  y += page.size() * 0.4;
  page.text(red ? "Dollars per acre. In red: a band below 0, the floor above the bid, where no "
                  "rent satisfies both."
                : "Dollars per acre.",
            page.body(), frame.left, y, 0, muted);
  if (farm) {
    y += page.line_height();
    page.text("The farm's " + std::to_string(farm->tracts) +
                  (farm->tracts == 1 ? " tract" : " tracts") + ", " + money_text(farm->acres) +
                  " acres: its bid is " + money_text(farm->max_rent_bid) +
                  " in all; each rent is per acre of the tracts that have it.",
              page.body(), frame.left, y, 0, muted);
  }
  // Set one line below the last note, whether that is the caption or the farm's line, since y
  // still stands at that note's top.
  if (tract_rows < tracts.size())
    page.text(std::to_string(tract_rows) + " of " + std::to_string(tracts.size()) +
                  " tracts in this table; each has its own page.",
              page.body(), frame.left, y + page.line_height(), 0, muted);
  return layout;
}

}  // namespace acrewise::whatif
