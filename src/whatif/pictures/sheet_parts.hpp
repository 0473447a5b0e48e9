#pragma once
// What the sheet's layouts share, inside this part only: the page set at one body size
// (texts, rules, tables, wrapped text), its frame between the margins, and the
// sections of a tract's page, each placed from a top and giving where the next begins.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "whatif/analysis/analysis.hpp"
#include "whatif/pictures/drawing.hpp"
#include "whatif/pictures/sheet_layout.hpp"

namespace acrewise::whatif::sheet_parts {

inline constexpr Colour ink{0.1, 0.1, 0.1};
inline constexpr Colour muted{0.38, 0.38, 0.38};
inline constexpr Colour below_rent{0.75, 0.08, 0.08};
inline constexpr Colour rule_grey{0.55, 0.55, 0.55};

// The page's margin on every side, in points.
inline constexpr double margin = 40;

struct Cell {
  std::string text;
  bool bold = false;
  Colour colour = ink;
  bool shaded = false;
  int indent = 0;  // steps of two character widths, as the long report indents
};
using Row = std::vector<Cell>;
enum class Align { Left, Right };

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

  // A line of text whose box's top is at y, and whose point (x) is at `along` of its width;
  // placed, of the size it was measured at.
  Text& text(std::string text, const TextStyle& style, double x, double y, double along = 0,
             Colour colour = ink);
  Text& placed(std::string text, const TextStyle& style, TextSize size, double x, double y,
               double along, Colour colour);

  void rule(double x0, double x1, double y, double width = 0.6);

  // The widths of a table's columns; the first held to `first_most`, its texts then cut;
  // where `uniform`, the others all as wide as the widest.
  std::vector<double> column_widths(const std::vector<Row>& rows, double first_most,
                                    bool uniform = false) const;
  // The same, each cell's size put in `sizes` (where given) in the rows' order.
  std::vector<double> column_widths(const std::vector<Row>& rows, double first_most, bool uniform,
                                    std::vector<TextSize>* sizes) const;

  static double table_width(const std::vector<double>& widths, double gap);

  // The table at (x, y), columns aligned as `aligns` says; the head row (the first, where
  // `head`) on a light ground. Returns the height taken.
  double table(const std::vector<Row>& rows, const std::vector<Align>& aligns, double x, double y,
               bool head, double first_most, bool uniform = false);

  // `words` broken between words to stay within `width` (wrapped_words), set as lines()
  // sets them. Returns the height taken.
  double wrapped(const std::string& words, const TextStyle& style, double x, double y, double width,
                 Colour colour = ink);

  // `lines` from y down, each 1.45 of the style's size below the last and cut at its end
  // to `width`. Returns the height taken, which is lines_height's.
  double lines(const std::vector<std::string>& lines, const TextStyle& style, double x, double y,
               double width, Colour colour = ink);
  static double lines_height(std::size_t count, const TextStyle& style);

  // A section's caption in bold with `sentence` after it on its line where both fit in
  // `width`, or else under it. Returns the height taken.
  double caption(const std::string& title, const std::string& sentence, double x, double y,
                 double width);

  // Items joined by "; " after `lead`, broken between items to stay within `width`;
  // where `capital`, the first item begins with a capital letter.
  double paragraph(const std::string& lead, const std::vector<std::string>& items, double x,
                   double y, double width, bool capital);

 private:
  SheetLayout& layout_;
  const TextMeasure& measure_;
  double size_;
};

// The page's printed width between its margins.
struct Frame {
  double left = 0;
  double width = 0;
  double right() const { return left + width; }
};

// The grid's table of the price changes `prices` (rows) and yield changes `yields`
// (columns): the changes' labels heading each, the base case bold on a light ground,
// a bid below the asking rent in red.
std::vector<Row> grid_rows(const TractAnalysis& tract, const std::vector<std::size_t>& prices,
                           const std::vector<std::size_t>& yields);

// The sections of a tract's page, from the top. Each takes the top `y` where it
// begins and returns where the next one begins.

// The file's name and the date, over a rule.
double heading(Page& page, const TractAnalysis& tract, std::string_view date, const Frame& frame,
               const TextMeasure& measure);

// The plan in short: the acres, the crops' table, the other answers and the assumptions
// changed from their defaults.
double plan_section(Page& page, const dialogue::FarmPlan& plan, const Frame& frame, double y);

// The figures on the left; the grid (or where it is, on pages of its own), the asking
// rent and the cushion on the right, or the grid under both where it is too wide to
// stand beside the figures. None where the grid is wider than the page.
std::optional<double> figures_section(Page& page, const TractAnalysis& tract,
                                      const SheetLayout& layout, const Frame& frame, double y);

// Both sides of the rent: the statements and the terms, then the rent methods table
// with every rent's break-even beside or under it: a column per rent with its price
// and yield changes, the rent there and each crop's price and yield.
double negotiation_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y);

// The crops' insurance: each policy's terms, its figures at the plan as it is, and where
// it starts to pay.
double insurance_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y);

// The risk in short: what the draws assumed, the bid over them, and a row per lease
// (and under it, with insurance, its row without).
double risk_section(Page& page, const TractAnalysis& tract, const Frame& frame, double y);

// The footer over its rule at the page's foot; returns its top.
double footer(Page& page, const Frame& frame, double paper_height);

// What the page's figures rest on that the answer file may not have meant, over the
// footer whose top is `bottom`; returns the footnote's top.
double notes_footnote(Page& page, const AnswerNotes& notes, const Frame& frame, double bottom);

// The pages of a grid too large for a tract's first page, at `size` points: as many
// rows and columns to a page as fit, the pages down the rows, then across.
std::vector<SheetLayout> grid_pages(const TractAnalysis& tract, PaperSize paper,
                                    std::string_view date, const TextMeasure& measure, double size);

}  // namespace acrewise::whatif::sheet_parts
