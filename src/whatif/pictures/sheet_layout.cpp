#include "whatif/pictures/sheet_layout.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "whatif/analysis/crop_kind_text.hpp"
#include "whatif/analysis/negotiation_text.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {
namespace {

using dialogue::CropKind;
using dialogue::FarmPlan;

constexpr Colour ink{0.1, 0.1, 0.1};
constexpr Colour muted{0.38, 0.38, 0.38};
constexpr Colour below_rent{0.75, 0.08, 0.08};
constexpr Colour rule_grey{0.55, 0.55, 0.55};

struct Cell {
  std::string text;
  bool bold = false;
  Colour colour = ink;
  bool shaded = false;
  int indent = 0;  // steps of two character widths, as the long report indents
};
using Row = std::vector<Cell>;
enum class Align { Left, Right };

std::string crop_name(const dialogue::Crop& crop) {
  return displayable(trimmed_crop_name(crop));
}

// Each assumption that differs from its default, with the default beside it.
std::vector<std::string> changed_assumptions(const FarmPlan& plan) {
  FarmPlan defaults = plan;
  defaults.set_defaults();
  std::vector<std::string> items;
  const auto changed = [&items](float value, float normal, const std::string& what,
                                const std::string& before, const std::string& after) {
    if (value == normal) return;
    items.push_back(what + " " + before + plan_value_text(value) + after + " (default " + before +
                    plan_value_text(normal) + after + ")");
  };
  changed(plan.operator_labor_rate, defaults.operator_labor_rate, "operator labor and management",
          "$", " an hour");
  changed(plan.fallow_cost_per_acre, defaults.fallow_cost_per_acre,
          "cost of summerfallow and setaside", "$", " an acre");
  changed(plan.machinery_fixed_cost_pct, defaults.machinery_fixed_cost_pct, "machinery fixed cost",
          "", "% of the price a year");
  for (std::size_t code = 1; code <= dialogue::crop_kind_count; ++code) {
    const auto kind = static_cast<CropKind>(code);
    changed(plan.labor_hours_per_acre[kind], defaults.labor_hours_per_acre[kind],
            "labor hours per acre of " + std::string(crop_kind_text(kind)), "", "");
  }
  for (CropKind kind : {CropKind::Wheat, CropKind::Barley, CropKind::Oats, CropKind::Corn}) {
    changed(plan.deficiency_rate[kind], defaults.deficiency_rate[kind],
            "deficiency rate of " + std::string(crop_kind_text(kind)), "$", " a bushel");
  }
  return items;
}

// Up to `count` of the indices 0 .. n-1, spread evenly, always with the first, the
// last and `keep` (no change) where there is one.
std::vector<std::size_t> spread(std::size_t n, std::size_t count, std::optional<std::size_t> keep) {
  std::vector<std::size_t> chosen;
  if (count >= n) {
    for (std::size_t i = 0; i < n; ++i)
      chosen.push_back(i);
    return chosen;
  }
  count = std::max<std::size_t>(count, 2);
  for (std::size_t k = 0; k < count; ++k)
    chosen.push_back(k * (n - 1) / (count - 1));
  if (keep && std::find(chosen.begin(), chosen.end(), *keep) == chosen.end()) {
    // The nearest chosen index that is neither end gives way to no change.
    std::size_t best = 1;
    for (std::size_t k = 1; k + 1 < chosen.size(); ++k) {
      const auto distance = [&](std::size_t i) {
        return chosen[i] > *keep ? chosen[i] - *keep : *keep - chosen[i];
      };
      if (distance(k) < distance(best)) best = k;
    }
    if (chosen.size() > 2) chosen[best] = *keep;
    std::sort(chosen.begin(), chosen.end());
  }
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

std::optional<std::size_t> index_of_zero(const std::vector<double>& changes) {
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i] == 0) return i;
  }
  return std::nullopt;
}

// Puts texts, rules and tables on the page at one body size.
class Page {
 public:
  Page(SheetLayout& layout, const TextMeasure& measure, double size)
      : layout_(layout), measure_(measure), size_(size) {}

  double size() const { return size_; }
  const TextMeasure& measure() const { return measure_; }
  TextStyle body() const { return {size_, false}; }
  TextStyle bold(double scale = 1) const { return {size_ * scale, true}; }
  double line_height() const { return size_ * 1.45; }
  double row_height() const { return size_ * 1.5; }
  double column_gap() const { return size_ * 1.1; }

  double width_of(std::string_view text, const TextStyle& style) const {
    return measure_.measure(text, style).width;
  }

  // A line of text whose box's top is at y, and whose point (x) is at `along` of its width.
  Text& text(std::string text, const TextStyle& style, double x, double y, double along = 0,
             Colour colour = ink) {
    const TextSize size = measure_.measure(text, style);
    layout_.texts.push_back(
        {std::move(text), style, {x - along * size.width, y, size.width, size.height}, colour});
    return layout_.texts.back();
  }

  void rule(double x0, double x1, double y, double width = 0.6) {
    layout_.rules.push_back({{x0, y}, {x1, y}, rule_grey, width});
  }

  // The widths of a table's columns; the first held to `first_most`, its texts then cut;
  // where `uniform`, the others all as wide as the widest.
  std::vector<double> column_widths(const std::vector<Row>& rows, double first_most,
                                    bool uniform = false) const {
    std::vector<double> widths;
    for (const Row& row : rows) {
      if (widths.size() < row.size()) widths.resize(row.size(), 0);
      for (std::size_t c = 0; c < row.size(); ++c) {
        const Cell& cell = row[c];
        const double indent = cell.indent * size_ * 1.2;
        widths[c] = std::max(widths[c], indent + width_of(cell.text, cell.bold ? bold() : body()));
      }
    }
    if (!widths.empty()) widths[0] = std::min(widths[0], first_most);
    if (uniform && widths.size() > 1) {
      const double widest = *std::max_element(widths.begin() + 1, widths.end());
      std::fill(widths.begin() + 1, widths.end(), widest);
    }
    return widths;
  }

  static double table_width(const std::vector<double>& widths, double gap) {
    double width = 0;
    for (double w : widths)
      width += w;
    return widths.empty() ? 0 : width + gap * static_cast<double>(widths.size() - 1);
  }

  // The table at (x, y), columns aligned as `aligns` says; the head row (the first, where
  // `head`) on a light ground. Returns the height taken.
  double table(const std::vector<Row>& rows, const std::vector<Align>& aligns, double x, double y,
               bool head, double first_most, bool uniform = false) {
    const std::vector<double> widths = column_widths(rows, first_most, uniform);
    const double gap = column_gap();
    const double full = table_width(widths, gap);
    double top = y;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const Row& row = rows[r];
      const double text_top = top + (row_height() - line_height() * 0.8) / 2;
      if (head && r == 0)
        layout_.shades.push_back({x - gap / 3, top, full + gap * 2 / 3, row_height()});
      double left = x;
      for (std::size_t c = 0; c < row.size(); ++c) {
        const Cell& cell = row[c];
        if (cell.shaded)
          layout_.shades.push_back({left - gap / 3, top, widths[c] + gap * 2 / 3, row_height()});
        const TextStyle style = cell.bold ? bold() : body();
        const double indent = cell.indent * size_ * 1.2;
        std::string shown = c == 0 ? elided_end(cell.text, widths[c] - indent, style) : cell.text;
        if (aligns[c] == Align::Right) {
          text(std::move(shown), style, left + widths[c], text_top, 1, cell.colour);
        } else {
          text(std::move(shown), style, left + indent, text_top, 0, cell.colour);
        }
        left += widths[c] + gap;
      }
      top += row_height();
    }
    return top - y;
  }

  // `words` broken between words to stay within `width`, each line `line_height` below
  // the last; a word wider than the width alone is cut. Returns the height taken.
  double wrapped(const std::string& words, const TextStyle& style, double x, double y, double width,
                 Colour colour = ink) {
    if (width_of(words, style) <= width) {
      text(words, style, x, y, 0, colour);
      return style.size * 1.45;
    }
    std::string line;
    double top = y;
    std::size_t at = 0;
    while (at < words.size()) {
      const std::size_t end = std::min(words.find(' ', at), words.size());
      const std::string word = words.substr(at, end - at);
      at = end + 1;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && width_of(longer, style) > width) {
        text(elided_end(line, width, style), style, x, top, 0, colour);
        top += style.size * 1.45;
        line = word;
      } else {
        line = longer;
      }
    }
    text(elided_end(line, width, style), style, x, top, 0, colour);
    return top + style.size * 1.45 - y;
  }

  // A section's caption in bold with `sentence` after it on its line where both fit in
  // `width`, or else under it. Returns the height taken.
  double caption(const std::string& title, const std::string& sentence, double x, double y,
                 double width) {
    const TextStyle heading = bold(1.15);
    const Text& head = text(title, heading, x, y);
    const double after = head.box.right() + size_ * 0.6;
    const double head_bottom = head.box.bottom();
    if (after + width_of(sentence, body()) <= x + width) {
      const double lift = measure_.measure(sentence, body()).height;
      text(sentence, body(), after, head_bottom - lift, 0, muted);
      return line_height() * 1.2;
    }
    return line_height() * 1.2 +
           wrapped(sentence, body(), x, y + line_height() * 1.2, width, muted);
  }

  // Items joined by "; " after `lead`, broken between items to stay within `width`;
  // where `capital`, the first item begins with a capital letter.
  double paragraph(const std::string& lead, const std::vector<std::string>& items, double x,
                   double y, double width, bool capital) {
    std::string line = lead;
    double top = y;
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::string piece = items[i] + (i + 1 < items.size() ? ";" : ".");
      if (capital && i == 0 && piece[0] >= 'a' && piece[0] <= 'z')
        piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
      const std::string longer = line.empty() ? piece : line + " " + piece;
      if (!line.empty() && width_of(longer, body()) > width) {
        text(line, body(), x, top);
        top += line_height();
        line = "    " + piece;
      } else {
        line = longer;
      }
    }
    text(line, body(), x, top);
    return top + line_height() - y;
  }

 private:
  std::string elided_end(const std::string& text, double width, const TextStyle& style) const {
    if (width_of(text, style) <= width) return text;
    for (std::size_t keep = text.size(); keep-- > 0;) {
      if ((static_cast<unsigned char>(text[keep]) & 0xC0u) == 0x80u) continue;
      std::string shorter = text.substr(0, keep) + "\xE2\x80\xA6";
      if (width_of(shorter, style) <= width) return shorter;
    }
    return "\xE2\x80\xA6";
  }

  SheetLayout& layout_;
  const TextMeasure& measure_;
  double size_;
};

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
    Row row{{crop_name(crop)},
            {plan_value_text(crop.acres)},
            {plan_value_text(crop.yield_per_acre)},
            {plan_value_text(crop.sale_price)},
            {plan_value_text(crop.cash_cost_per_acre)},
            {},
            {},
            {std::string(crop_kind_text(crop.kind))},
            {plan_value_text(plan.labor_hours_per_acre[crop.kind])}};
    // The farm program answers as the listing shows them: wheat has no diversion.
    const bool answered = crop.ascs_yield != 0 || crop.diversion_acres != 0;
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
  if (std::any_of(plan.crops.begin(), plan.crops.begin() + plan.crop_count, paid)) {
    rows.front().push_back({"Payments ($/acre)", true});
    for (std::int16_t i = 0; i < plan.crop_count; ++i)
      rows[static_cast<std::size_t>(i) + 1].push_back(
          {plan_value_text(plan.crops[static_cast<std::size_t>(i)].payments)});
  }
  // The farm program's columns only where some crop has its answers, so that a tract
  // of today has room for its kinds and payments.
  const bool program = std::any_of(rows.begin() + 1, rows.end(), [](const Row& row) {
    return !row[5].text.empty() || !row[6].text.empty();
  });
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
void without_units(Row& head) {
  for (Cell& cell : head) {
    if (const std::size_t unit = cell.text.find_first_of(" /");
        unit != std::string::npos && cell.text != "ASCS yield")
      cell.text.erase(unit);
  }
}

std::vector<Row> figure_rows(const dialogue::RentBidResult& r) {
  const auto figure = [](std::string label, double value, int indent = 0, bool bold = false) {
    return Row{{std::move(label), bold, ink, false, indent}, {money_text(value), bold}};
  };
  std::vector<Row> rows{
      figure("Return from sale of crop", r.crop_sales_return),
      Row{{"Return from government payments:"}, {}},
      figure("Deficiency payment", r.deficiency_payment, 1),
      figure("Diversion payment", r.diversion_payment, 1),
  };
  // A tract file's other payments; answer files have none, and no line for them.
  if (r.other_payments != 0) rows.push_back(figure("Other payments", r.other_payments, 1));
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
      const bool base = cell.price_change == 0 && cell.yield_change == 0;
      const bool short_of_rent =
          tract.asking_rent && cell.max_rent_bid_per_acre < tract.asking_rent->rent_per_acre;
      row.push_back(
          {money_text(cell.max_rent_bid_per_acre), base, short_of_rent ? below_rent : ink, base});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> rent_lines(const TractAnalysis& tract) {
  std::vector<std::string> lines;
  if (const auto& asking = tract.asking_rent) {
    const auto change = [](const std::optional<double>& at) {
      return at ? break_even_text(*at) : std::string("none from -100% to +1000%");
    };
    lines.push_back("Asking rent " + dollar_text(asking->rent_per_acre) + " an acre");
    lines.push_back("Margin " + dollar_text(asking->margin_per_acre) + " an acre");
    lines.push_back("Break-even price change " + change(asking->price_change));
    lines.push_back("Break-even yield change " + change(asking->yield_change));
  }
  if (const auto& cushion = tract.cushion) {
    std::array<char, 64> percent;
    const auto end = std::to_chars(percent.data(), percent.data() + percent.size(),
                                   cushion->percent, std::chars_format::fixed)
                         .ptr;
    lines.push_back("With a cushion of " + std::string(percent.data(), end) +
                    "% of the gross returns:");
    lines.push_back("    bid " + dollar_text(cushion->max_rent_bid) + ", " +
                    dollar_text(cushion->max_rent_bid_per_acre) + " an acre");
  }
  return lines;
}

constexpr double margin = 40;

// How a try at one body size came out.
struct Fit {
  bool grid_fits = true;   // the grid's table is no wider than the page
  bool chart_fits = true;  // and the chart has the height it needs
};

// The page's printed width between its margins.
struct Frame {
  double left = 0;
  double width = 0;
  double right() const { return left + width; }
};

// The file's name and the date, over a rule; returns where the next section begins.
double heading(Page& page, const TractAnalysis& tract, std::string_view date, const Frame& frame,
               const TextMeasure& measure) {
  double y = margin;
  const TextStyle heading = page.bold(1.5);
  const double date_width = page.width_of(date, page.body());
  const std::string lead = "Cash rent bid: ";
  const double room = frame.width - date_width - page.size() * 2 - page.width_of(lead, heading);
  Text& title = page.text(lead + elided_start(displayable(tract.name), room, heading, measure),
                          heading, frame.left, y);
  const double title_height = title.box.height;
  page.text(std::string(date), page.body(), frame.right(),
            y + title_height - measure.measure(date, page.body()).height, 1, muted);
  y += title_height + page.size() * 0.3;
  // A tract file's other names, for the people the sheet is put in front of.
  std::string names;
  for (const auto& [what, name] : {std::pair{"Operator ", &tract.operator_name},
                                   {"Landowner ", &tract.landowner},
                                   {"Location ", &tract.location}})
    if (*name) names += (names.empty() ? "" : "; ") + std::string(what) + **name;
  if (!names.empty()) {
    page.text(elided_start(displayable(names), frame.width, page.body(), measure), page.body(),
              frame.left, y, 0, muted);
    y += page.line_height();
  }
  page.rule(frame.left, frame.right(), y, 1);
  return y + page.size() * 0.8;
}

// The plan in short: the acres, the crops' table, the other answers and the assumptions
// changed from their defaults.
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
    const auto others_width = [&page, &frame](const std::vector<Row>& rows) {
      const std::vector<double> natural = page.column_widths(rows, frame.width);
      return Page::table_width(natural, page.column_gap()) - natural.front();
    };
    double others = others_width(crops);
    const bool units_apart = frame.width - others < frame.width * 0.1;
    if (units_apart) {
      without_units(crops.front());
      others = others_width(crops);
    }
    const double names_most =
        std::clamp(frame.width - others, frame.width * 0.1, frame.width * 0.3);
    // The names and the kinds flush left, the figures flush right.
    std::vector<Align> aligns(crops.front().size(), Align::Right);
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
  y += page.paragraph(
      "",
      {plan.machinery_cost != 0 ? "additional machinery " + dollar_text(plan.machinery_cost)
                                : "no additional machinery",
       plan.hired_labor_hours != 0 || plan.hired_labor_wage != 0
           ? "hired labor " + plan_value_text(plan.hired_labor_hours) + " hours at " +
                 dollar_text(plan.hired_labor_wage) + " an hour"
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

// The grid's table under its caption at (x, top), with the notes on the red figures and
// on the rows and columns left out; returns its bottom.
// The grid's table under its caption at (x, top), with the notes on the red figures and
// on the rows and columns left out, all within `room` of x; returns its bottom.
double grid_table(Page& page, const TractAnalysis& tract, const std::vector<Row>& grid,
                  const SheetLayout& layout, double x, double top, double width, double room) {
  top += page.caption(
      "Bid per acre ($)",
      "Price change down, yield change across. " + displayable(changed_crops_sentence(tract)), x,
      top, room);
  top += page.table(grid, std::vector<Align>(grid.front().size(), Align::Right), x, top, true,
                    width, true);
  if (tract.asking_rent)
    top += page.size() * 0.2 + page.wrapped("In red: below the asking rent.", page.body(), x,
                                            top + page.size() * 0.2, room, below_rent);
  const std::size_t all = tract.grid.price_changes.size() * tract.grid.yield_changes.size();
  if (layout.prices_shown.size() * layout.yields_shown.size() < all) {
    top += page.size() * 0.2 +
           page.wrapped(std::to_string(layout.prices_shown.size()) + " of " +
                            std::to_string(tract.grid.price_changes.size()) +
                            " price changes and " + std::to_string(layout.yields_shown.size()) +
                            " of " + std::to_string(tract.grid.yield_changes.size()) +
                            (layout.yields_shown.size() < tract.grid.yield_changes.size()
                                 ? " yield changes shown; the chart has every price change for "
                                   "these."
                                 : " yield changes shown; the chart has them all."),
                        page.body(), x, top + page.size() * 0.2, room, muted);
  }
  return top;
}

// The figures on the left; the grid, the asking rent and the cushion on the right, or
// the grid under both where it is too wide to stand beside the figures. None where the
// grid is wider than the page.
std::optional<double> figures_section(Page& page, const TractAnalysis& tract,
                                      const SheetLayout& layout, const Frame& frame, double y) {
  const double left = frame.left;
  const double width = frame.width;
  const std::vector<Row> figures = figure_rows(tract.result);
  const double figures_width =
      Page::table_width(page.column_widths(figures, width), page.column_gap());
  const double band_top = y;
  page.text("The figures ($)", page.bold(1.15), left, y);
  double left_bottom = y + page.line_height() * 1.2;
  left_bottom += page.table(figures, {Align::Left, Align::Right}, left, left_bottom, false, width);

  const std::vector<Row> grid = grid_rows(tract, layout.prices_shown, layout.yields_shown);
  const double grid_width =
      Page::table_width(page.column_widths(grid, width, true), page.column_gap());
  const double right_left = left + figures_width + page.size() * 3;
  const double right_width = frame.right() - right_left;
  const bool grid_beside = grid_width <= right_width;
  if (!grid_beside && grid_width > width) return std::nullopt;
  double right_bottom = band_top;
  if (grid_beside)
    right_bottom =
        grid_table(page, tract, grid, layout, right_left, right_bottom, width, right_width) +
        page.size() * 0.6;
  for (const std::string& line : rent_lines(tract))
    right_bottom += page.wrapped(line, page.body(), right_left, right_bottom, right_width);
  y = std::max(left_bottom, right_bottom) + page.size() * 0.7;
  if (!grid_beside)
    y = grid_table(page, tract, grid, layout, left, y, width, width) + page.size() * 0.7;
  return y;
}

// Rows of plain texts as the table takes them, the head row bold.
std::vector<Row> text_rows(const std::vector<std::vector<std::string>>& texts) {
  std::vector<Row> rows;
  for (const std::vector<std::string>& cells : texts) {
    Row row;
    for (const std::string& cell : cells)
      row.push_back({displayable(cell), rows.empty()});
    rows.push_back(std::move(row));
  }
  return rows;
}

// Both sides of the rent: the statements and the terms, then the rent methods table
// with the break-even tables beside it; returns where the next section begins.
double negotiation_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y) {
  const Negotiation& n = *tract.negotiation;
  const double left = frame.left;
  page.text("Both sides of the rent", page.bold(1.15), left, y);
  y += page.line_height() * 1.2;
  for (const std::string& line : negotiation_lines(n, tract.terms))
    y += page.paragraph("", {line}, left, y, frame.width, false);
  const std::vector<std::string> terms = term_items(tract.terms);
  if (!terms.empty()) y += page.paragraph("Terms:", terms, left, y, frame.width, false);
  y += page.size() * 0.4;

  const std::vector<Row> methods = text_rows(rent_method_rows(n));
  const std::vector<Align> method_aligns{Align::Left, Align::Right, Align::Right, Align::Right};
  const double methods_width =
      Page::table_width(page.column_widths(methods, frame.width), page.column_gap());
  const double left_bottom = y + page.table(methods, method_aligns, left, y, true, frame.width);
  double right = left + methods_width + page.size() * 3;
  double right_bottom = y;
  for (const BreakEvenRent& rent : n.break_even) {
    const std::vector<Row> rows = text_rows(break_even_rows(rent, tract.plan));
    const double width =
        Page::table_width(page.column_widths(rows, frame.width * 0.3), page.column_gap());
    // Beside the rent methods while there is room, else under them.
    const bool beside = right + width <= frame.right();
    const double x = beside ? right : left;
    double top = beside ? y : std::max(left_bottom, right_bottom) + page.size() * 0.4;
    const std::string heading =
        rent.lease == LeaseKind::Fixed ? "Break-even, fixed rent" : "Break-even, flexible base";
    page.text(heading, page.bold(), x, top);
    top += page.line_height();
    top += page.table(rows, {Align::Left, Align::Right, Align::Right}, x, top, true,
                      frame.width * 0.3);
    right_bottom = std::max(right_bottom, top);
    if (beside) right += width + page.size() * 2;
  }
  return std::max(left_bottom, right_bottom) + page.size() * 0.7;
}

// The risk in short: what the draws assumed, the bid over them, and a row per lease.
double risk_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y) {
  const RiskFigures& risk = *tract.risk;
  const RiskTerms& t = risk.terms;
  page.text("Risk over " + std::to_string(t.draws) + " draws of price and yield ($ an acre)",
            page.bold(1.15), frame.left, y);
  y += page.line_height() * 1.2;
  const std::string crops =
      tract.every_crop_changed ? "every crop" : displayable(changed_crops_text(tract));
  y += page.paragraph("",
                      {"price sd " + exact_text(t.price_sd) + "%, yield sd " +
                           exact_text(t.yield_sd) + "%, correlation " + exact_text(t.correlation) +
                           ", seed " + std::to_string(t.seed) + ", drawn for " + crops,
                       "bid mean " + dollar_text(risk.bid.mean) + ", 5th percentile " +
                           dollar_text(risk.bid.p5) + ", median " + dollar_text(risk.bid.p50) +
                           ", 95th percentile " + dollar_text(risk.bid.p95)},
                      frame.left, y, frame.width, true);
  if (risk.leases.empty()) return y + page.size() * 0.7;
  y += page.size() * 0.3;
  std::vector<Row> rows{{{"Lease", true},
                         {"Chance short", true},
                         {"Mean margin", true},
                         {"5th pct margin", true},
                         {"Exp. shortfall", true},
                         {"Owner mean rent", true},
                         {"Owner sd", true}}};
  for (const LeaseRisk& lease : risk.leases)
    rows.push_back(
        {{lease_label(lease.lease)},
         {money_text(lease.probability_short * 100) + "%"},
         {money_text(lease.mean_margin), false, lease.mean_margin < 0 ? below_rent : ink},
         {money_text(lease.p5_margin), false, lease.p5_margin < 0 ? below_rent : ink},
         {money_text(lease.expected_shortfall)},
         {money_text(lease.owner_mean_rent)},
         {money_text(lease.owner_sd_rent)}});
  std::vector<Align> aligns(rows.front().size(), Align::Right);
  aligns[0] = Align::Left;
  y += page.table(rows, aligns, frame.left, y, true, frame.width * 0.3);
  page.text("Short: the rent above the bid. In red: a margin below 0.", page.body(), frame.left,
            y + page.size() * 0.2, 0, muted);
  return y + page.line_height() + page.size() * 0.7;
}

// The footer over its rule at the page's foot; returns its top.
double footer(Page& page, const Frame& frame, double paper_height) {
  const double footer_top = paper_height - margin * 0.75 - page.line_height();
  page.rule(frame.left, frame.right(), footer_top - page.size() * 0.3);
  page.text("acrewise-whatif " ACREWISE_VERSION, page.body(), frame.left, footer_top, 0, muted);
  page.text("ACREWISE: the most cash rent this plan can pay", page.body(), frame.right(),
            footer_top, 1, muted);
  return footer_top;
}

// What the page's figures rest on that the answer file may not have meant, over the
// footer whose top is `bottom`; returns the footnote's top.
double notes_footnote(Page& page, const AnswerNotes& notes, const Frame& frame, double bottom) {
  if (notes.lines == 0) return bottom;
  const std::string note = displayable(answer_notes_text(notes));
  // Laid out once to learn its height, then again where that puts it.
  SheetLayout scratch;
  Page measuring(scratch, page.measure(), page.size());
  const double height = measuring.wrapped(note, page.body(), frame.left, 0, frame.width);
  const double top = bottom - page.size() * 0.8 - height;
  page.wrapped(note, page.body(), frame.left, top, frame.width);
  return top;
}

// The page at one body size with the grid's chosen rows and columns: its sections from
// the top, the footer, then the chart in what is left between.
Fit try_layout(const TractAnalysis& tract, PaperSize paper, std::string_view date,
               const TextMeasure& measure, double size, SheetLayout& layout) {
  layout.texts.clear();
  layout.rules.clear();
  layout.shades.clear();
  layout.chart.reset();
  layout.body_size = size;
  layout.page = {0, 0, paper.width, paper.height};
  Page page(layout, measure, size);
  const Frame frame{margin, paper.width - 2 * margin};

  double y = heading(page, tract, date, frame, measure);
  y = plan_section(page, tract.plan, frame, y);
  const std::optional<double> below_figures = figures_section(page, tract, layout, frame, y);
  if (!below_figures) return {false, false};
  y = *below_figures;
  if (tract.negotiation) y = negotiation_section(page, tract, frame, y);
  if (tract.risk) y = risk_section(page, tract, frame, y);
  double footer_top = footer(page, frame, paper.height);
  footer_top = notes_footnote(page, tract.notes, frame, footer_top);

  y += page.caption("Bid per acre against the price change",
                    displayable(changed_crops_sentence(tract)), frame.left, y, frame.width);
  const double chart_height = std::min(footer_top - page.size() * 1.2 - y, frame.width * 0.5);
  if (chart_height < std::max(120.0, size * 16)) return {true, false};
  ChartStyle style;
  style.title = size * 1.2;
  style.axis_title = size;
  style.tick = size * 0.95;
  style.label = size * 0.95;
  style.titled = false;
  const Box area{frame.left, y, frame.width, chart_height};
  if (layout.yields_shown.size() == tract.grid.yield_changes.size()) {
    layout.chart = layout_tract_chart(tract, area, style, measure);
    return {};
  }
  // A line for each column of the table, not for each yield change of a grid too large
  // to show them all.
  TractAnalysis shown = tract;
  Grid& grid = shown.grid;
  grid.yield_changes.clear();
  grid.cells.clear();
  for (const std::size_t y : layout.yields_shown)
    grid.yield_changes.push_back(tract.grid.yield_changes[y]);
  for (std::size_t p = 0; p < tract.grid.price_changes.size(); ++p) {
    for (const std::size_t y : layout.yields_shown)
      grid.cells.push_back(tract.grid.at(p, y));
  }
  layout.chart = layout_tract_chart(shown, area, style, measure);
  return {};
}

}  // namespace

PaperSize paper_size(Paper paper) {
  switch (paper) {
    case Paper::Letter:
      return {612, 792};
    case Paper::A4:
      return {595.2756, 841.8898};  // 210 by 297 mm
  }
  return {612, 792};
}

SheetLayout layout_summary_sheet(std::span<const TractAnalysis> tracts, Paper paper,
                                 std::string_view date, const TextMeasure& measure) {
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
  const double title_bottom = title.box.bottom();
  page.text(std::string(date), page.body(), frame.right(),
            title_bottom - measure.measure(date, page.body()).height, 1, muted);
  double y = title_bottom + page.size() * 0.3;
  page.rule(frame.left, frame.right(), y, 1);
  y += page.size() * 0.8;

  // The columns that any tract has, in the rent methods' order.
  const auto any = [&](auto given) { return std::any_of(tracts.begin(), tracts.end(), given); };
  const bool floors = any([](const TractAnalysis& t) {
    return t.negotiation && t.negotiation->floor_per_acre.has_value();
  });
  std::vector<LeaseKind> leases;
  for (const LeaseKind kind :
       {LeaseKind::Fixed, LeaseKind::Flexible, LeaseKind::ShareOfGross, LeaseKind::CropShare})
    if (any([kind](const TractAnalysis& t) {
          return t.negotiation && rent_of(t.negotiation->rents, kind).has_value();
        }))
      leases.push_back(kind);
  Row head{{"Tract", true}, {"Bid/acre", true}};
  if (floors) head.insert(head.end(), {{"Floor", true}, {"Band", true}});
  for (const LeaseKind kind : leases) {
    std::string label = lease_label(kind);
    label[0] = static_cast<char>(label[0] - 'a' + 'A');
    head.push_back({std::move(label), true});
  }
  std::vector<Row> rows{std::move(head)};
  const auto optional_money = [](const std::optional<double>& value) {
    return value ? money_text(*value) : std::string("-");
  };
  const double footer_top = footer(page, frame, size.height);
  const auto fitting = static_cast<std::size_t>(
      std::max(1.0, (footer_top - y - page.line_height() * 3) / page.row_height() - 1));
  for (const TractAnalysis& tract : tracts) {
    if (rows.size() > fitting) break;
    const std::optional<Negotiation>& n = tract.negotiation;
    Row row{{displayable(tract.name)}, {money_text(tract.result.max_rent_bid_per_acre)}};
    if (floors) {
      row.push_back({n ? optional_money(n->floor_per_acre) : "-"});
      // A floor above the bid shows as a band below 0, by its minus sign: red on the
      // sheet says "below the asking rent" alone.
      row.push_back({n ? optional_money(n->band_per_acre) : "-"});
    }
    for (const LeaseKind kind : leases)
      row.push_back({n ? optional_money(rent_of(n->rents, kind)) : "-"});
    rows.push_back(std::move(row));
  }
  std::vector<Align> aligns(rows.front().size(), Align::Right);
  aligns[0] = Align::Left;
  y += page.table(rows, aligns, frame.left, y, true, frame.width * 0.4);
  y += page.size() * 0.4;
  page.text(floors
                ? "Dollars per acre. In red: a floor above the bid, where no rent satisfies both."
                : "Dollars per acre.",
            page.body(), frame.left, y, 0, muted);
  if (rows.size() - 1 < tracts.size())
    page.text(std::to_string(rows.size() - 1) + " of " + std::to_string(tracts.size()) +
                  " tracts in this table; each has its own page.",
              page.body(), frame.left, y + page.line_height(), 0, muted);
  return layout;
}

SheetLayout layout_sheet(const TractAnalysis& tract, Paper paper, std::string_view date,
                         const TextMeasure& measure) {
  const PaperSize size = paper_size(paper);
  const Grid& grid = tract.grid;
  SheetLayout layout;
  const auto all = [](std::size_t n) { return spread(n, n, std::nullopt); };
  layout.prices_shown = all(grid.price_changes.size());
  layout.yields_shown = all(grid.yield_changes.size());
  // The largest type that fits, then, at the smallest, fewer rows and columns of the grid.
  constexpr double largest = 9;
  constexpr double smallest = 6;
  // At most as many columns as the widest figure allows across the page, and as many
  // rows as leave the chart its least height: decided once, so that a large grid is
  // not measured over and over. A grid within both is tried whole at every size.
  const Page page(layout, measure, smallest);
  std::string widest;
  for (const GridCell& cell : grid.cells) {
    std::string text = money_text(cell.max_rent_bid_per_acre);
    if (text.size() > widest.size()) widest = std::move(text);
  }
  const double frame_width = size.width - 2 * margin;
  const double column = page.width_of(widest, page.bold()) + page.column_gap();
  const auto at_least_3 = [](double count) {
    return count > 3 ? static_cast<std::size_t>(count) : std::size_t{3};
  };
  const std::size_t column_cap = at_least_3((frame_width + page.column_gap()) / column - 1);
  const std::size_t row_cap = at_least_3((size.height - 2 * margin - 120) / page.row_height() - 1);
  const bool within =
      layout.prices_shown.size() <= row_cap && layout.yields_shown.size() <= column_cap;
  for (double body = largest; within && body >= smallest; body -= 0.5) {
    if (try_layout(tract, size, date, measure, body, layout).chart_fits) return layout;
  }
  if (!within) {
    layout.prices_shown =
        spread(grid.price_changes.size(), std::min(layout.prices_shown.size(), row_cap),
               index_of_zero(grid.price_changes));
    layout.yields_shown =
        spread(grid.yield_changes.size(), std::min(layout.yields_shown.size(), column_cap),
               index_of_zero(grid.yield_changes));
  }
  std::size_t rows = layout.prices_shown.size();
  std::size_t columns = layout.yields_shown.size();
  for (;;) {
    const Fit fit = try_layout(tract, size, date, measure, smallest, layout);
    if (fit.chart_fits || (rows <= 3 && columns <= 3)) return layout;
    if (!fit.grid_fits && columns > 3) {
      --columns;
    } else if (rows > 3) {
      --rows;
    } else {
      --columns;
    }
    layout.prices_shown =
        spread(grid.price_changes.size(), rows, index_of_zero(grid.price_changes));
    layout.yields_shown =
        spread(grid.yield_changes.size(), columns, index_of_zero(grid.yield_changes));
  }
}

}  // namespace acrewise::whatif
