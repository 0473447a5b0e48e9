// The sections of a tract's sheet, from its heading to its footer.
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/insurance_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/analysis/risk_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_parts.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif::sheet_parts {
namespace {

using dialogue::CropKind;
using dialogue::FarmPlan;

// The name goes through displayable before a Cell holds it, so the widths measured for the column
// are those of the text that is drawn.
std::string crop_name(const dialogue::Crop& crop) {
  return displayable(trimmed_crop_name(crop));
}

// Each assumption that differs from its default, with the default beside it.
std::vector<std::string> changed_assumptions(const FarmPlan& plan) {
  // The defaults start as a copy of the plan, so a field that set_defaults leaves alone compares
  // equal below and is not listed. The caller's plan stays as it was.
  FarmPlan defaults = plan;
  defaults.set_defaults();
  std::vector<std::string> items;
  // Appends one item such as "machinery fixed cost 12% of the price a year (default 10% of the
  // price a year)". The unit in `after` is put behind both figures, and `money` picks how both are
  // written.
  const auto changed = [&items](float value, float normal, const std::string& what, bool money,
                                const std::string& after) {
    // The comparison is exact. Nothing is computed on either value here, so a default left as it
    // was matches, and the smallest difference puts the item in the list.
    if (value == normal) return;
    const auto text = [money](float figure) {
      return money ? plan_money_text(figure) : plan_value_text(figure);
    };
    items.push_back(what + " " + text(value) + after + " (default " + text(normal) + after + ")");
  };
  changed(plan.operator_labor_rate, defaults.operator_labor_rate, "operator labor and management",
          true, " an hour");
  changed(plan.fallow_cost_per_acre, defaults.fallow_cost_per_acre,
          "cost of summerfallow and setaside", true, " an acre");
  changed(plan.machinery_fixed_cost_pct, defaults.machinery_fixed_cost_pct, "machinery fixed cost",
          false, "% of the price a year");
  // The codes run from 1 through crop_kind_count inclusive, and each is cast to the kind that
  // indexes the hours. Code 0 is not visited.
  for (std::size_t code = 1; code <= dialogue::crop_kind_count; ++code) {
    const auto kind = static_cast<CropKind>(code);
    changed(plan.labor_hours_per_acre[kind], defaults.labor_hours_per_acre[kind],
            "labor hours per acre of " + std::string(crop_kind_text(kind)), false, "");
  }
  // The deficiency rates of these four kinds are the ones compared; a different rate stored under
  // another kind would not be listed.
  for (CropKind kind : {CropKind::Wheat, CropKind::Barley, CropKind::Oats, CropKind::Corn}) {
    changed(plan.deficiency_rate[kind], defaults.deficiency_rate[kind],
            "deficiency rate of " + std::string(crop_kind_text(kind)), true, " a bushel");
  }
  return items;
}

// Builds every row with the same nine columns first, then appends the payments column, then takes
// out the farm program's two. The steps rely on fixed positions: 5 is the ASCS yield, 6 the
// diversion. Row 0 is the head, so crop i stands in row i + 1.
std::vector<Row> crop_rows(const FarmPlan& plan) {
  std::vector<Row> rows{{{"Crop", true},
                         {"Acres", true},
                         {"Yield/acre", true},
                         {"Price ($)", true},
                         {"Costs ($/acre)", true},
                         {"ASCS yield", true},
                         {"Diversion", true},
                         {"Kind", true},
                         {"Labor h/acre", true}}};
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    const dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(i)];
    // The two empty cells are the farm program's, at 5 and 6. They must stay empty for a crop
    // without answers, because the test further down reads empty text as "no answers" when it
    // decides whether to drop the columns.
    Row row{{crop_name(crop)},
            {plan_value_text(crop.acres)},
            {plan_value_text(crop.yield_per_acre)},
            {plan_money_text(crop.sale_price, DollarSign::InHeading)},
            {plan_money_text(crop.cash_cost_per_acre, DollarSign::InHeading)},
            {},
            {},
            {std::string(crop_kind_text(crop.kind))},
            {plan_value_text(plan.labor_hours_per_acre[crop.kind])}};
    // The farm program answers as the listing shows them: wheat has no diversion.
    const bool answered = crop.ascs_yield != 0 || crop.diversion_acres != 0;
    // One nonzero answer is enough to fill both cells, so oats with an ASCS yield and no diversion
    // show the diversion as zero. A crop with both at 0, or of a kind outside these four, keeps
    // both cells blank.
    if (answered && crop.kind == CropKind::Wheat) {
      row[5].text = plan_value_text(crop.ascs_yield);
      row[6].text = "NA";
    } else if (answered && (crop.kind == CropKind::Oats || crop.kind == CropKind::Barley ||
                            crop.kind == CropKind::Corn)) {
      row[5].text = plan_value_text(crop.ascs_yield);
      row[6].text = plan_value_text(crop.diversion_acres);
    }
    rows.push_back(std::move(row));
  }
  // Other payments, a tract file's, in a column only where some crop has them.
  const auto paid = [](const dialogue::Crop& crop) { return crop.payments != 0; };
  // The search stops at crop_count, so entries of the array past the entered crops do not bring
  // the column in. Once it is in, every crop gets a cell, zero or not, which keeps the rows
  // equally long.
  if (std::any_of(plan.crops.begin(), plan.crops.begin() + plan.crop_count, paid)) {
    rows.front().push_back({"Payments ($/acre)", true});
    for (std::int16_t i = 0; i < plan.crop_count; ++i)
      rows[static_cast<std::size_t>(i) + 1].push_back({plan_money_text(
          plan.crops[static_cast<std::size_t>(i)].payments, DollarSign::InHeading)});
  }
  // The farm program's columns only where some crop has its answers, so that a tract
  // of today has room for its kinds and payments.
  const bool program = std::any_of(rows.begin() + 1, rows.end(), [](const Row& row) {
    return !row[5].text.empty() || !row[6].text.empty();
  });
  // The erased range is half open, so it takes cells 5 and 6 and moves "Kind" from 7 to 5.
  // Payments were appended at the end, so these positions hold with or without them. The head row
  // loses its cells too.
  if (!program) {
    for (Row& row : rows)
      row.erase(row.begin() + 5, row.begin() + 7);
  }
  return rows;
}

// The crops' headings without their units, which this note then gives.
constexpr const char* units_note =
    "Yield in units an acre, price in dollars a unit, costs and payments in dollars an acre, "
    "labor in hours an acre.";
// Cuts each heading at its first space or slash: "Yield/acre" becomes "Yield", "Price ($)" becomes
// "Price" and "Labor h/acre" becomes "Labor". "ASCS yield" is spared because its space is part of
// the name and the cut would leave "ASCS". A heading with neither character, such as "Kind", is
// unchanged.
void without_units(Row& head) {
  for (Cell& cell : head) {
    if (const std::size_t unit = cell.text.find_first_of(" /");
        unit != std::string::npos && cell.text != "ASCS yield")
      cell.text.erase(unit);
  }
}

// Lays the bid's result out as a statement of two columns, label and figure. The totals are read
// from the result as they stand; nothing is added up here, so a row put in or left out does not
// alter them.
std::vector<Row> figure_rows(const TractAnalysis& tract) {
  const dialogue::RentBidResult& r = tract.result;
  // The indent applies to the label alone, while bold applies to both cells.
  const auto figure = [](std::string label, double value, int indent = 0, bool bold = false) {
    return Row{{std::move(label), bold, ink, false, indent},
               {money_text(value, DollarSign::InHeading), bold}};
  };
  std::vector<Row> rows{figure("Return from sale of crop", r.crop_sales_return)};
  // The 1987 program's payments as the report shows them, but of a tract file only those
  // it has; its other payments, which answer files have none of, where there are any.
  std::vector<Row> payments;
  // An answer file gets both rows even at 0, and a tract file just those that are not 0. The first
  // element spells out std::pair because the bare braces after it take their type from it.
  for (const auto& [label, value] : {std::pair{"Deficiency payment", r.deficiency_payment},
                                     {"Diversion payment", r.diversion_payment}})
    if (!tract.from_tract_file || value != 0) payments.push_back(figure(label, value, 1));
  if (r.other_payments != 0) payments.push_back(figure("Other payments", r.other_payments, 1));
  // This row depends on there being policies, not on the amount, so it stands even at 0. It is a
  // net figure and is negative where premiums exceed indemnities.
  if (!tract.insurance.empty())
    payments.push_back(figure("Crop insurance, indemnities less premiums", r.insurance, 1));
  // The heading is added after the payments are known, so that it does not stand over nothing. A
  // tract file without payments or insurance goes straight from the crop sales to the gross
  // returns.
  if (!payments.empty()) {
    rows.push_back(Row{{"Return from government payments:"}, {}});
    rows.insert(rows.end(), payments.begin(), payments.end());
  }
  rows.insert(rows.end(),
              {
                  figure("Gross returns", r.gross_returns, 0, true),
                  Row{{"Less:"}, {}},
                  figure("Cash costs", r.cash_costs, 1),
                  figure("Hired labor", r.hired_labor_cost, 1),
                  figure("Cost of fallow and setaside", r.fallow_cost, 1),
                  figure("Interest on operating capital", r.operating_interest, 1),
                  figure("Total cash costs", r.total_cash_costs, 0, true),
                  figure("Added machinery costs", r.added_machinery_cost),
                  figure("Return to operator labor and management", r.operator_return),
                  figure("Total costs other than rent", r.total_costs, 0, true),
                  figure("Total maximum cash rent bid", r.max_rent_bid, 0, true),
                  figure("Maximum cash rent bid per acre", r.max_rent_bid_per_acre, 0, true),
              });
  return rows;
}

// The lines for the right column of the figures: four for an asking rent, two for a cushion. With
// neither the list is empty and takes no height there.
std::vector<std::string> rent_lines(const TractAnalysis& tract) {
  std::vector<std::string> lines;
  if (const auto& asking = tract.asking_rent) {
    // A break-even that was not found still gets its line, which then names the range of changes
    // instead of a figure.
    const auto change = [](const std::optional<double>& at) {
      return at ? break_even_text(*at) : std::string("none from -100% to +1000%");
    };
    lines.push_back("Asking rent " + money_text(asking->rent_per_acre) + " an acre");
    lines.push_back("Margin " + money_text(asking->margin_per_acre) + " an acre");
    lines.push_back("Break-even price change " + change(asking->price_change));
    lines.push_back("Break-even yield change " + change(asking->yield_change));
  }
  if (const auto& cushion = tract.cushion) {
    // Fixed format without a precision writes the fewest digits that read back as the same value,
    // so 10 gives "10" and 12.5 gives "12.5", with no trailing zeros and no exponent.
    std::array<char, 64> percent;
    const auto end = std::to_chars(percent.data(), percent.data() + percent.size(),
                                   cushion->percent, std::chars_format::fixed)
                         .ptr;
    lines.push_back("With a cushion of " + std::string(percent.data(), end) +
                    "% of the gross returns:");
    lines.push_back("    bid " + money_text(cushion->max_rent_bid) + ", " +
                    money_text(cushion->max_rent_bid_per_acre) + " an acre");
  }
  return lines;
}

// The grid's table under its caption at (x, top), with the note on the red figures,
// all within `room` of x; or, where the grid is on pages of its own, what says so and
// what the chart draws of it. Returns its bottom.
double grid_table(Page& page, const TractAnalysis& tract, const std::vector<Row>& grid,
                  const SheetLayout& layout, double x, double top, double width, double room) {
  const std::string changed = displayable(changed_crops_sentence(tract));
  // The counts come from the whole grid, not from the part the layout shows. With 31 price and 21
  // yield changes on 4 pages and 9 yields charted, the text says "31 price changes by 21 yield
  // changes, is on the 4 pages after this one", then "The chart draws 9 of the 21 yield changes."
  // The last sentence is left out where the chart draws them all.
  if (layout.grid_pages > 0) {
    const std::size_t prices = tract.grid.price_changes.size();
    const std::size_t yields = tract.grid.yield_changes.size();
    const std::size_t drawn = layout.chart_yields.size();
    top += page.caption("Bid per acre ($)", changed, x, top, room);
    return top +
           page.wrapped(
               "The grid, " + std::to_string(prices) + " price changes by " +
                   std::to_string(yields) + " yield changes, is on the " +
                   (layout.grid_pages == 1 ? std::string("page")
                                           : std::to_string(layout.grid_pages) + " pages") +
                   " after this one, with the changes on each." +
                   (drawn < yields ? " The chart draws " + std::to_string(drawn) + " of the " +
                                         std::to_string(yields) + " yield changes."
                                   : std::string()),
               page.body(), x, top, room, muted);
  }
  top += page.caption("Bid per acre ($)", "Price change down, yield change across. " + changed, x,
                      top, room);
  // `width` limits the first column here, while the caption and the note keep to `room`. It and
  // `uniform` must match what figures_section passes to column_widths, or the table drawn would
  // differ in width from the one it found room for.
  top += page.table(grid, std::vector<Align>(grid.front().size(), Align::Right), x, top, true,
                    width, true);
  // The note depends on there being an asking rent, not on a cell being red. The gap of 0.2 of the
  // size is in both the note's top and the sum, so the returned bottom includes it.
  if (tract.asking_rent)
    top += page.size() * 0.2 + page.wrapped("In red: below the asking rent.", page.body(), x,
                                            top + page.size() * 0.2, room, below_rent);
  return top;
}

// Rows of plain texts as the table takes them, the head row bold.
std::vector<Row> text_rows(const std::vector<std::vector<std::string>>& texts) {
  std::vector<Row> rows;
  for (const std::vector<std::string>& cells : texts) {
    Row row;
    // A row joins `rows` after its cells are made, so rows.empty() holds during the first row
    // alone, and that makes just the head bold.
    for (const std::string& cell : cells)
      row.push_back({displayable(cell), rows.empty()});
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// `prices` and `yields` are positions in the grid's lists of changes, not the changes themselves,
// so a caller can ask for any part of the grid in the order it wants. Each must be within its
// list.
std::vector<Row> grid_rows(const TractAnalysis& tract, const std::vector<std::size_t>& prices,
                           const std::vector<std::size_t>& yields) {
  const Grid& grid = tract.grid;
  Row head{{"Price", true}};
  for (std::size_t y : yields)
    head.push_back({percent_text(grid.yield_changes[y]), true});
  std::vector<Row> rows{std::move(head)};
  for (std::size_t p : prices) {
    Row row{{percent_text(grid.price_changes[p]), true}};
    for (std::size_t y : yields) {
      const GridCell& cell = grid.at(p, y);
      // The base case is recognised by both changes being exactly 0. If the chosen rows or columns
      // leave that cell out, no bid is bold or shaded.
      const bool base = cell.price_change == 0 && cell.yield_change == 0;
      // The test is strict and uses the values rather than their printed texts: with a rent of 80,
      // a bid of 79.99 is red and one of 80 is not. Without an asking rent the first operand is
      // false, so the rent is not read.
      const bool short_of_rent =
          tract.asking_rent && cell.max_rent_bid_per_acre < tract.asking_rent->rent_per_acre;
      row.push_back({money_text(cell.max_rent_bid_per_acre, DollarSign::InHeading), base,
                     short_of_rent ? below_rent : ink, base});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

double heading(Page& page, const TractAnalysis& tract, std::string_view date, const Frame& frame,
               const TextMeasure& measure) {
  // This section takes no top from its caller: it starts at the margin, and what it returns is the
  // top for the section after it.
  double y = margin;
  const TextStyle heading = page.bold(1.5);
  const double date_width = page.width_of(date, page.body());
  const std::string lead = "Cash rent bid: ";
  // The tract's name gets what the date, the lead words and a gap of two sizes leave. In a frame
  // 532 wide at size 8, with a date of 50 and a lead of 90, that is 532 - 50 - 16 - 90 = 376. The
  // lead is measured in the title's larger bold, as it is drawn.
  const double room = frame.width - date_width - page.size() * 2 - page.width_of(lead, heading);
  Text& title =
      page.text(lead + elided(displayable(tract.name), room, Cut::Start, heading, measure), heading,
                frame.left, y);
  // The height is copied out before the date is added, so nothing below depends on the reference
  // still being good after another text joins the page.
  const double title_height = title.box.height;
  // The date's box ends level with the title's: a title 18 high and a date 12 high put the date's
  // top 6 lower. An `along` of 1 sets its right edge on the frame's.
  page.text(std::string(date), page.body(), frame.right(),
            y + title_height - measure.measure(date, page.body()).height, 1, muted);
  y += title_height + page.size() * 0.3;
  // A tract file's other names, for the people the sheet is put in front of.
  std::string names;
  // Each pair points at an optional in the tract, so *name asks whether it is set and **name reads
  // it. The separator goes before every name but the first, as in "Operator A; Location B" where
  // the landowner is not given.
  for (const auto& [what, name] : {std::pair{"Operator ", &tract.operator_name},
                                   {"Landowner ", &tract.landowner},
                                   {"Location ", &tract.location}})
    if (*name) names += (names.empty() ? "" : "; ") + std::string(what) + **name;
  // With no names the line takes no height, and the rule moves up under the title.
  if (!names.empty()) {
    page.text(elided(displayable(names), frame.width, Cut::Start, page.body(), measure),
              page.body(), frame.left, y, 0, muted);
    y += page.line_height();
  }
  page.rule(frame.left, frame.right(), y, 1);
  return y + page.size() * 0.8;
}

double plan_section(Page& page, const FarmPlan& plan, const Frame& frame, double y) {
  const double left = frame.left;
  page.text("The plan", page.bold(1.15), left, y);
  y += page.line_height() * 1.2;
  page.text("Total cropland " + plan_value_text(plan.total_acres) + " acres, of which " +
                plan_value_text(plan.fallow_acres) + " acres summerfallow and setaside and " +
                plan_value_text(plan.planted_acres) + " acres in crops.",
            page.body(), left, y);
  y += page.line_height();
  if (plan.crop_count > 0) {
    y += page.size() * 0.3;
    // The names give way (cut short) to the other columns, which are never cut; where
    // even that leaves too little room, the headings lose their units to a note.
    std::vector<Row> crops = crop_rows(plan);
    // The width of all the columns but the first, with the gaps still counted. The frame's width
    // is passed as the first column's limit, and that column's own width is then subtracted.
    const auto others_width = [&page, &frame](const std::vector<Row>& rows) {
      const std::vector<double> natural = page.column_widths(rows, frame.width);
      return Page::table_width(natural, page.column_gap()) - natural.front();
    };
    double others = others_width(crops);
    // The units go when the names would get less than a tenth of the frame. In a frame 532 wide,
    // other columns of 490 leave 42, under 53.2, so the headings are shortened. `others` must then
    // be measured again, since narrower headings can narrow their columns.
    const bool units_apart = frame.width - others < frame.width * 0.1;
    if (units_apart) {
      without_units(crops.front());
      others = others_width(crops);
    }
    // Holds the names between a tenth and three tenths of the frame. At 532 wide, others of 400
    // leave the names 132; others of 300 would leave 232, which is held to 159.6.
    const double names_most =
        std::clamp(frame.width - others, frame.width * 0.1, frame.width * 0.3);
    // The names and the kinds flush left, the figures flush right.
    std::vector<Align> aligns(crops.front().size(), Align::Right);
    // "Kind" is looked up by its text because its position varies: 7 with the farm program's
    // columns, 5 without. without_units leaves that heading alone, so the match holds after it
    // too.
    for (std::size_t c = 0; c < aligns.size(); ++c) {
      if (c == 0 || crops.front()[c].text == "Kind") aligns[c] = Align::Left;
    }
    y += page.table(crops, aligns, left, y, true, names_most);
    if (units_apart) {
      page.text(units_note, page.body(), left, y + page.size() * 0.2, 0, muted);
      y += page.line_height();
    }
    y += page.size() * 0.3;
  } else {
    page.text("No crops entered.", page.body(), left, y);
    y += page.line_height();
  }
  // All three items are given whatever the plan holds, with words in place of a zero. Hired labor
  // is described when either its hours or its wage is not 0. The capital makes the first read
  // "Additional machinery" or "No additional machinery".
  y += page.paragraph(
      "",
      {plan.machinery_cost != 0 ? "additional machinery " + money_text(plan.machinery_cost)
                                : "no additional machinery",
       plan.hired_labor_hours != 0 || plan.hired_labor_wage != 0
           ? "hired labor " + plan_value_text(plan.hired_labor_hours) + " hours at " +
                 money_text(plan.hired_labor_wage) + " an hour"
           : "no hired labor",
       "interest rate on operating capital " + plan_value_text(plan.interest_rate) + "%"},
      left, y, frame.width, true);
  const std::vector<std::string> assumptions = changed_assumptions(plan);
  if (assumptions.empty()) {
    page.text("Every assumption at its default.", page.body(), left, y);
    y += page.line_height();
  } else {
    y += page.paragraph("Assumptions changed:", assumptions, left, y, frame.width, false);
  }
  return y + page.size() * 0.7;
}

std::optional<double> figures_section(Page& page, const TractAnalysis& tract,
                                      const SheetLayout& layout, const Frame& frame, double y) {
  const double left = frame.left;
  const double width = frame.width;
  const std::vector<Row> figures = figure_rows(tract);
  // Measured with the same first-column limit that the table below is drawn with, so the right
  // column starts clear of the figures.
  const double figures_width =
      Page::table_width(page.column_widths(figures, width), page.column_gap());
  const double band_top = y;
  page.text("The figures ($)", page.bold(1.15), left, y);
  double left_bottom = y + page.line_height() * 1.2;
  left_bottom += page.table(figures, {Align::Left, Align::Right}, left, left_bottom, false, width);

  const std::vector<Row> grid = grid_rows(tract, layout.prices_shown, layout.yields_shown);
  // A width of 0 makes the grid count as standing beside the figures wherever the right column has
  // any room, so the text in its place goes there.
  const double grid_width =
      layout.grid_pages > 0
          ? 0  // what stands in the grid's place is broken to the room it has
          : Page::table_width(page.column_widths(grid, width, true), page.column_gap());
  const double right_left = left + figures_width + page.size() * 2;
  const double right_width = frame.right() - right_left;
  // In a frame 532 wide at size 8, figures of 260 leave 532 - 260 - 16 = 256 on the right. A grid
  // of 240 goes beside them, one of 300 under them, and one of 540 gives no result. By then the
  // title and the figures are already on the page, so a caller that gets none holds a partly
  // filled layout.
  const bool grid_beside = grid_width <= right_width;
  if (!grid_beside && grid_width > width) return std::nullopt;
  // The right column starts level with the section's title, not under it. Where the grid does not
  // fit beside, the rent lines still go here and begin at this top.
  double right_bottom = band_top;
  if (grid_beside)
    right_bottom =
        grid_table(page, tract, grid, layout, right_left, right_bottom, width, right_width) +
        page.size() * 0.6;
  for (const std::string& line : rent_lines(tract))
    right_bottom += page.wrapped(line, page.body(), right_left, right_bottom, right_width);
  // What follows must clear both columns, so it starts from the lower of their bottoms.
  y = std::max(left_bottom, right_bottom) + page.size() * 0.7;
  // Placed last because its top is only known once the figures and the rent lines both have their
  // bottoms. It now has the frame's full width as its room.
  if (!grid_beside)
    y = grid_table(page, tract, grid, layout, left, y, width, width) + page.size() * 0.7;
  return y;
}

namespace {

// Every rent's break-even in one table, a column per rent: at `x`, `y` where it fits
// there (beside what ends at `bottom`), else at the frame's left under `bottom`.
// Returns the bottom of it all.
double break_even_table(Page& page, const TractAnalysis& tract, const Frame& frame, double x,
                        double y, double bottom) {
  std::vector<Row> rows = text_rows(break_even_summary_rows(*tract.negotiation, tract.plan));
  // A crop's long name cut, as the plan's table cuts it, before " price" or " yield".
  const double first_most = frame.width * 0.35;
  // Labels are shortened here, before the table applies its own limit, so that the closing word
  // survives. Without this, a long crop name could lose the word that tells its price row from its
  // yield row.
  for (Row& row : rows) {
    std::string& label = row.front().text;
    if (!label.ends_with(" price") && !label.ends_with(" yield")) continue;
    // The last space is the one before the closing word, so "Winter wheat price" splits into
    // "Winter wheat" and " price", and spaces inside the name do no harm. The suffix keeps its
    // space and is measured with it.
    const std::size_t space = label.rfind(' ');
    const TextStyle style = row.front().bold ? page.bold() : page.body();
    const double room = first_most - page.width_of(label.substr(space), style);
    label =
        elided(label.substr(0, space), room, Cut::End, style, page.measure()) + label.substr(space);
  }
  const double width = Page::table_width(page.column_widths(rows, first_most), page.column_gap());
  // The width tested is that of the shortened labels. If the table would pass the right margin,
  // both coordinates change: it starts again at the frame's left, under what it could not stand
  // beside.
  if (x + width > frame.right()) {
    x = frame.left;
    y = bottom + page.size() * 0.6;
  }
  std::vector<Align> aligns(rows.front().size(), Align::Right);
  aligns.front() = Align::Left;
  // Beside the other table this one may be the shorter, so the greater bottom is returned.
  return std::max(bottom, y + page.table(rows, aligns, x, y, true, first_most));
}

}  // namespace

// The tract must have its negotiation set, since it is dereferenced here and in break_even_table
// without a test.
double negotiation_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y) {
  const Negotiation& n = *tract.negotiation;
  const double left = frame.left;
  page.text("Both sides of the rent", page.bold(1.15), left, y);
  y += page.line_height() * 1.2;
  // Each statement is a paragraph of its own; passed together they would be joined with "; ".
  for (const std::string& line : negotiation_lines(n, tract.terms))
    y += page.paragraph("", {line}, left, y, frame.width, false);
  const std::vector<std::string> terms = term_items(tract.terms);
  if (!terms.empty()) y += page.paragraph("Terms:", terms, left, y, frame.width, false);
  y += page.size() * 0.4;

  const std::vector<Row> methods = text_rows(rent_method_rows(n));
  // One alignment for each column of the rent methods, so a change in the number of columns
  // rent_method_rows gives has to be matched here.
  const std::vector<Align> method_aligns{Align::Left, Align::Right, Align::Right, Align::Right};
  const double methods_width =
      Page::table_width(page.column_widths(methods, frame.width), page.column_gap());
  // `y` is left at the table's top on purpose: break_even_table needs that top to stand beside the
  // methods and this bottom to go under them.
  const double row_bottom = y + page.table(methods, method_aligns, left, y, true, frame.width);
  // Every rent's break-even after the rent methods, beside them where it fits.
  return break_even_table(page, tract, frame, left + methods_width + page.size() * 2, y,
                          row_bottom) +
         page.size() * 0.7;
}

double insurance_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y) {
  const double left = frame.left;
  page.text("Crop insurance ($ an acre, at the plan's own prices and yields)", page.bold(1.15),
            left, y);
  y += page.line_height() * 1.2;
  // These items are made displayable one by one before they are wrapped. The tables' texts need no
  // such step here, as text_rows does it for every cell.
  std::vector<std::string> items;
  for (const std::string& item : insurance_items(tract))
    items.push_back(displayable(item));
  y += page.paragraph("Terms:", items, left, y, frame.width, false);
  y += page.size() * 0.4;
  const std::vector<Row> policies = text_rows(insurance_rows(tract, DollarSign::InHeading));
  const std::vector<Row> pays = text_rows(pays_below_rows(tract, DollarSign::InHeading));
  const std::vector<Align> aligns{Align::Left, Align::Right, Align::Right, Align::Right};
  // Both tables are measured with the limit of three tenths of the frame that they are drawn with,
  // so the places worked out from these widths hold for the tables as drawn.
  const double policies_width =
      Page::table_width(page.column_widths(policies, frame.width * 0.3), page.column_gap());
  const double pays_width =
      Page::table_width(page.column_widths(pays, frame.width * 0.3), page.column_gap());
  const double left_bottom = y + page.table(policies, aligns, left, y, true, frame.width * 0.3);
  // Beside the policies where there is room, else under them.
  const double right = left + policies_width + page.size() * 3;
  // With the frame from 40 to 572 at size 8, policies 250 wide put the second table at 40 + 250 +
  // 24 = 314. One 240 wide ends at 554 and stays beside; one 270 wide would end at 584 and goes
  // under.
  const bool beside = right + pays_width <= frame.right();
  const double x = beside ? right : left;
  double top = beside ? y : left_bottom + page.size() * 0.4;
  top += page.table(pays, aligns, x, top, true, frame.width * 0.3);
  page.text(
      "It pays below that harvest price at the crop's own yield, below that yield at its "
      "own price.",
      page.body(), left, top + page.size() * 0.2, 0, muted);
  return std::max(left_bottom, top) + page.line_height() + page.size() * 0.7;
}

double risk_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y) {
  // The tract's risk must be set; it is dereferenced without a test.
  const RiskFigures& risk = *tract.risk;
  const RiskTerms& t = risk.terms;
  page.text("Risk over " + count_text(t.draws, "draw") + " of price and yield ($ an acre)",
            page.bold(1.15), frame.left, y);
  y += page.line_height() * 1.2;
  const std::string crops =
      tract.every_crop_changed ? "every crop" : displayable(changed_crops_text(tract));
  // All that the draws assumed and found is gathered as items of one paragraph, so the order of
  // the pushes is the order of reading. The first becomes "Price sd ..." through the capital asked
  // for below.
  std::vector<std::string> items{"price sd " + exact_text(t.price_sd) + "%, yield sd " +
                                 exact_text(t.yield_sd) + "%, correlation " +
                                 exact_text(t.correlation) + ", seed " + std::to_string(t.seed) +
                                 ", drawn for " + crops};
  if (std::string between = between_crops_text(risk); !between.empty())
    items.push_back(std::move(between));
  for (const std::string& item : own_spread_items(risk, tract.plan))
    items.push_back("own spreads of " + displayable(item));
  const auto bid_text = [](const BidRisk& bid) {
    return "mean " + money_text(bid.mean) + ", 5th percentile " + money_text(bid.p5) + ", median " +
           money_text(bid.p50) + ", 95th percentile " + money_text(bid.p95);
  };
  // Whether this set is there decides three things: the words before the main bid, the second bid
  // after it, and the extra row under each lease.
  const std::optional<RiskSet>& bare = risk.without_insurance;
  items.push_back(std::string(bare ? "with the crop insurance, bid " : "bid ") +
                  bid_text(risk.bid));
  if (bare) items.push_back("without it, from the same draws, bid " + bid_text(bare->bid));
  // The probability is a fraction, so 0.125 is passed on as 12.5 for the percent sign that
  // follows.
  if (risk.insurance)
    items.push_back("mean indemnity " + money_text(risk.insurance->mean_indemnity_per_acre) +
                    " an acre, paid in " + cents_text(risk.insurance->probability_pays * 100) +
                    "% of the draws");
  y += page.paragraph("", items, frame.left, y, frame.width, true);
  // Without leases the section ends after the paragraph, with neither the table nor the note that
  // explains it.
  if (risk.leases.empty()) return y + page.size() * 0.7;
  y += page.size() * 0.3;
  std::vector<Row> rows{{{"Lease", true},
                         {"Chance short", true},
                         {"Mean margin", true},
                         {"5th pct margin", true},
                         {"Exp. shortfall", true},
                         {"Owner mean rent", true},
                         {"Owner sd", true}}};
  // Serves a lease's own row and its row without insurance, which differ in name and indent. The
  // mean and 5th percentile margins turn red below 0; a margin of exactly 0 keeps the ink colour.
  const auto row = [](std::string name, const LeaseRisk& lease, int indent) {
    return Row{{std::move(name), false, ink, false, indent},
               {probability_text(lease.probability_short, lease.probability_short_se)},
               {money_text(lease.mean_margin, DollarSign::InHeading), false,
                lease.mean_margin < 0 ? below_rent : ink},
               {money_text(lease.p5_margin, DollarSign::InHeading), false,
                lease.p5_margin < 0 ? below_rent : ink},
               {money_text(lease.expected_shortfall, DollarSign::InHeading)},
               {money_text(lease.owner_mean_rent, DollarSign::InHeading)},
               {money_text(lease.owner_sd_rent, DollarSign::InHeading)}};
  };
  for (std::size_t k = 0; k < risk.leases.size(); ++k) {
    const LeaseRisk& lease = risk.leases[k];
    // The function is named with its namespace because the local `lease` hides it inside this
    // loop.
    rows.push_back(row(std::string(whatif::lease(lease.lease).line.label), lease, 0));
    // The two lists are paired by position, so the set without insurance must hold the same leases
    // in the same order, and at least as many.
    if (bare) rows.push_back(row("without insurance", bare->leases[k], 1));
  }
  std::vector<Align> aligns(rows.front().size(), Align::Right);
  aligns[0] = Align::Left;
  y += page.table(rows, aligns, frame.left, y, true, frame.width * 0.3);
  page.text(
      "Short: the rent above the bid, \u00b1 1.96 standard errors of the draws. In red: a "
      "margin below 0.",
      page.body(), frame.left, y + page.size() * 0.2, 0, muted);
  return y + page.line_height() + page.size() * 0.7;
}

double footer(Page& page, const Frame& frame, double paper_height) {
  // Worked up from the paper's foot: on paper 792 high at size 8 the text's top is 792 - 30 - 11.6
  // = 750.4, and the rule lies 2.4 above it, at 748. The returned top is the text's, not the
  // rule's.
  const double footer_top = paper_height - margin * 0.75 - page.line_height();
  page.rule(frame.left, frame.right(), footer_top - page.size() * 0.3);
  page.text("acrewise-whatif " ACREWISE_VERSION, page.body(), frame.left, footer_top, 0, muted);
  page.text("ACREWISE: the most cash rent this plan can pay", page.body(), frame.right(),
            footer_top, 1, muted);
  return footer_top;
}

double notes_footnote(Page& page, const AnswerNotes& notes, const Frame& frame, double bottom) {
  // Without notes the footer's top is handed back unchanged, so the space above it stays free for
  // the page.
  if (notes.lines == 0) return bottom;
  // Broken into lines once: their count gives the height, which gives the top.
  const std::vector<std::string> lines = wrapped_words(displayable(answer_notes_text(notes)),
                                                       frame.width, page.body(), page.measure());
  // The gap of 0.8 of the size has to clear the footer's rule, which lies 0.3 above the top given.
  // At size 8 with `bottom` at 750.4, three lines take 34.8, so the note runs from 709.2 to 744,
  // ending 4 above the rule.
  const double top = bottom - page.size() * 0.8 - Page::lines_height(lines.size(), page.body());
  page.lines(lines, page.body(), frame.left, top, frame.width);
  return top;
}

}  // namespace acrewise::whatif::sheet_parts
