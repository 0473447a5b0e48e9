// The lease summary's page (declared in sheet_layout.hpp): the parties and the tract,
// the lease's term, its rent in words with its formula and numbers, how a flexible
// lease is settled, the rent at a few outcomes, who pays a crop share's costs, what the
// figures rest on, and the lines both parties sign.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/pictures/chart_layout.hpp"
#include "whatif/pictures/sheet_layout.hpp"
#include "whatif/pictures/sheet_parts.hpp"
#include "whatif/pictures/text_fit.hpp"

namespace acrewise::whatif {
namespace {

using sheet_parts::Align;
using sheet_parts::Cell;
using sheet_parts::footer;
using sheet_parts::Frame;
using sheet_parts::margin;
using sheet_parts::muted;
using sheet_parts::Page;
using sheet_parts::Row;

// "$43,000.00", "-$12.34": money as the parties read it.
std::string dollars(double value) {
  return money_text(value);
}

std::string percent(double value) {
  return exact_text(value) + "%";
}

std::string acres_text(double acres) {
  return cents_text(acres) + (acres == 1 ? " acre" : " acres");
}

// Joins items with commas, and with `last` before the final one: three items give "a, b and c",
// two give "a and b", one stands alone and none gives an empty text.
std::string listed(const std::vector<std::string>& items, std::string_view last = " and ") {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text.append(i == 0 ? "" : i + 1 == items.size() ? last : ", ").append(items[i]);
  return text;
}

// The bounds of a flexible lease in words: "; at least $150.00, at most $400.00".
std::string bounds_text(const FlexibleLease& lease) {
  std::vector<std::string> bounds;
  if (lease.min) bounds.push_back("at least " + dollars(*lease.min));
  if (lease.max) bounds.push_back("at most " + dollars(*lease.max));
  // The leading "; " lets the text follow straight on a sentence, and flexible_words cuts its
  // first character off to reuse the rest; change the two together.
  return bounds.empty() ? "" : "; " + listed(bounds, ", ");
}

// The rent in words and its formula with its numbers, line by line.
struct RentWords {
  // One sentence, or a few clauses, set beside the label "Rent".
  std::string rent;
  // Each entry is wrapped as a paragraph of its own; the first is the general formula and the last
  // puts the plan's numbers in. A fixed rent has just one entry.
  std::vector<std::string> formula;
};

// What R is made of, in words.
std::string revenue_made_of(const LeaseTerms& terms) {
  return terms.flexible && terms.flexible->include_payments ? "the crops' sales and payments"
                                                            : "the crops' sales";
}

// The figures at the plan, how the rent came out: "$215.00 an acre (the bonus),
// $43,000.00 for the tract".
std::string rent_at_plan(const LeaseSummary& s) {
  // The rent comes from the summary and is not worked again here; the note in brackets appears
  // only when the summary names what set the rent.
  std::string text = dollars(s.rent_per_acre) + " an acre";
  if (s.binds) text += " (the " + std::string(flexible_binds_name(*s.binds)) + ")";
  return text + ", " + dollars(s.rent_per_acre * s.acres) + " for the tract";
}

// Words one of three forms, tested in this order: a share of the revenue, a base with one bonus on
// the whole revenue, or a base with a bonus for each crop. terms.flexible must be set, and each
// form reads its own optional fields without testing them, so the terms must be complete before
// they come here.
RentWords flexible_words(const LeaseTerms& terms, const LeaseSummary& s) {
  const FlexibleLease& lease = *terms.flexible;
  RentWords words;
  const std::string bounds = bounds_text(lease);
  // Drops the semicolon but keeps the blank after it: "; at least $150.00" becomes "; then at
  // least $150.00", which reads as a last step of the formula.
  const std::string then = bounds.empty() ? "" : "; then" + bounds.substr(1);
  const std::string r_line = "R, the revenue per acre: " + revenue_made_of(terms) + " over the " +
                             acres_text(s.acres) + ", at the prices and yields of the settlement";
  if (lease.share) {
    words.rent = "A flexible cash rent of " + percent(*lease.share) + " of the revenue per acre" +
                 bounds + ".";
    words.formula = {"Rent per acre = " + percent(*lease.share) + " x R" + then, r_line,
                     "At the plan's prices and yields R is " + dollars(s.revenue_per_acre) +
                         ": the rent is " + rent_at_plan(s)};
    return words;
  }
  // Reached only without a share, where the lease must have a base; the bonus is read just as
  // directly below.
  const std::string base = dollars(*lease.base);
  if (!lease.per_crop) {
    const std::string trigger = dollars(*lease.trigger);
    words.rent = "A flexible cash rent: a base of " + base + " an acre and a bonus of " +
                 percent(*lease.bonus) + " of the revenue per acre above " + trigger + bounds + ".";
    words.formula = {"Rent per acre = " + base + " + " + percent(*lease.bonus) + " x (R - " +
                         trigger + ") where R is above " + trigger + ", else " + base + then,
                     r_line,
                     "At the plan's prices and yields R is " + dollars(s.revenue_per_acre) +
                         ": the rent is " + rent_at_plan(s)};
    return words;
  }
  std::vector<std::string> triggers;
  std::vector<std::string> at_plan;
  // Crops of the summary and of the terms are paired by position, so both lists must keep the same
  // order; the loop ends with the shorter one.
  for (std::size_t i = 0; i < s.crops.size() && i < terms.crops.size(); ++i) {
    const std::string name = displayable(s.crops[i].name);
    triggers.push_back(
        name + " " + dollars(terms.crops[i].flexible_trigger.value_or(lease.trigger.value_or(0))));
    at_plan.push_back(name + " " + dollars(s.crops[i].revenue_per_acre) + " on " +
                      acres_text(s.crops[i].acres));
  }
  words.rent = "A flexible cash rent: a base of " + base +
               " an acre and, crop by crop, a bonus of " + percent(*lease.bonus) +
               " of each crop's revenue per acre above its trigger (" + listed(triggers, ", ") +
               ")" + bounds + ".";
  // Each crop's bonus is weighted by its part of the tract. A crop on 100 of 200 acres with a 10%
  // bonus, a trigger of $700 and a revenue of $900 an acre adds 100 / 200 x 10% x 200 = $10 to the
  // rent per acre.
  words.formula = {"Rent per acre = " + base + " + the sum over the crops of (crop acres / " +
                       cents_text(s.acres) + ") x " + percent(*lease.bonus) +
                       " x (R crop - trigger) where R crop is above the trigger" + then,
                   "R crop, a crop's revenue per acre: its sales" +
                       std::string(lease.include_payments ? " and payments" : "") +
                       " over its acres, at the prices and yields of the settlement",
                   "At the plan's prices and yields R crop is " + listed(at_plan) +
                       ": the rent is " + rent_at_plan(s)};
  return words;
}

RentWords share_of_gross_words(const LeaseTerms& terms, const LeaseSummary& s) {
  RentWords words;
  const std::string r_line =
      "R, the revenue per acre: " + revenue_made_of(terms) + " over the " + acres_text(s.acres);
  // With one share for the whole tract, share_of_gross must be set, as it is read without a test;
  // the form below is for leases where some crop has a share of its own.
  if (!terms.any_crop_share_of_gross()) {
    words.rent = "A share of gross: the rent is " + percent(*terms.share_of_gross) +
                 " of the revenue per acre.";
    words.formula = {"Rent per acre = " + percent(*terms.share_of_gross) + " x R", r_line,
                     "At the plan's prices and yields R is " + dollars(s.revenue_per_acre) +
                         ": the rent is " + rent_at_plan(s)};
    return words;
  }
  std::vector<std::string> shares;
  std::vector<std::string> terms_of_sum;
  for (std::size_t i = 0; i < terms.crops.size(); ++i) {
    const std::string share =
        percent(terms.crops[i].share_of_gross.value_or(terms.share_of_gross.value_or(0)));
    const std::string name = i < s.crops.size() ? displayable(s.crops[i].name) : "";
    shares.push_back(name + " " + share);
    terms_of_sum.push_back(share + " x " + name + "'s revenue");
  }
  words.rent = "A share of gross, crop by crop: the rent is " + listed(shares, ", ") +
               " of each crop's revenue.";
  words.formula = {
      "Rent per acre = (" + listed(terms_of_sum, " + ").substr(0) + ") / " + acres_text(s.acres),
      "A crop's revenue: its sales" +
          std::string(terms.flexible && terms.flexible->include_payments ? " and payments" : ""),
      "At the plan's prices and yields the rent is " + rent_at_plan(s)};
  return words;
}

// Shows the calculation in words and then in numbers, both from the summary's figures. With 40% of
// $100,000, costs of $10,000, a discount of 5% and 200 acres, the line reads (40,000 - 10,000) x
// 0.95 / 200 = $142.50 an acre.
RentWords crop_share_words(const LeaseTerms& terms, const LeaseSummary& s) {
  const CropShareLease& lease = *terms.crop_share;
  // A zero discount leaves out both the clause in the sentence and the factor in the formulas, so
  // neither shows an empty "less 0%".
  const bool discounted = lease.risk_discount != 0;
  RentWords words;
  words.rent = "A crop share: the landowner takes " + percent(lease.owner_share) +
               " of the crops and the payments (the gross returns) and pays the share of the "
               "cash costs set out below" +
               (discounted ? ", less " + percent(lease.risk_discount) + " for the landowner's risk"
                           : std::string()) +
               "; the rent shown is its cash equivalent.";
  const std::string discount =
      discounted ? " x (1 - " + percent(lease.risk_discount) + ")" : std::string();
  words.formula = {"Cash equivalent per acre = (" + percent(lease.owner_share) +
                       " x gross returns - the landowner's costs)" + discount + " / " +
                       acres_text(s.acres),
                   "At the plan's prices and yields: (" + percent(lease.owner_share) + " x " +
                       dollars(s.gross_returns) + " - " + dollars(s.owner_costs) + ")" + discount +
                       " / " + cents_text(s.acres) + " = " + rent_at_plan(s)};
  return words;
}

RentWords rent_words(const TractAnalysis& tract, const LeaseSummary& s) {
  const LeaseTerms& terms = tract.terms;
  // The summary's kind picks the wording, and each function then reads the matching part of the
  // terms, so the two must belong to the same lease. Without a default case, a compiler that warns
  // on unhandled enumerators points here when a kind is added.
  switch (s.lease) {
    case LeaseKind::Fixed:
      return {"A fixed cash rent of " + dollars(s.rent_per_acre) + " an acre.",
              {dollars(s.rent_per_acre) + " an acre x " + acres_text(s.acres) + " = " +
               dollars(s.rent_per_acre * s.acres) + " a year for the tract"}};
    case LeaseKind::Flexible:
      return flexible_words(terms, s);
    case LeaseKind::ShareOfGross:
      return share_of_gross_words(terms, s);
    case LeaseKind::CropShare:
      return crop_share_words(terms, s);
  }
  return {};
}

// The last year is counted in: 3 years from 2025 read "3 years, 2025 to 2027", and a single year
// reads "1 year, 2025". With neither value the text is empty, and labelled() then draws a line to
// write on.
std::string term_text(const LeaseAgreement& a) {
  if (a.start_year && a.years)
    return std::to_string(*a.years) + (*a.years == 1 ? " year, " : " years, ") +
           std::to_string(*a.start_year) +
           (*a.years == 1 ? "" : " to " + std::to_string(*a.start_year + *a.years - 1));
  if (a.start_year) return "from " + std::to_string(*a.start_year) + ", years not stated";
  if (a.years)
    return std::to_string(*a.years) + (*a.years == 1 ? " year" : " years") +
           ", first year not stated";
  return {};
}

// The page at one body size, from the top, with the first `input_rows` lines of a crop
// share's costs.
class LeasePage {
 public:
  // Needs a tract with its lease_summary set, as it is dereferenced here. The parts are drawn into
  // `layout` as they are laid out, so one object serves one attempt.
  LeasePage(const TractAnalysis& tract, PaperSize paper, std::string_view date,
            const TextMeasure& measure, double size, SheetLayout& layout)
      : tract_(tract),
        summary_(*tract.lease_summary),
        paper_(paper),
        date_(date),
        page_(layout, measure, size),
        frame_{margin, paper.width - 2 * margin} {}

  // The bottom of the content above the signatures; the signatures and the footer.
  double lay_out(std::size_t input_rows) {
    // Each part takes the y where it starts and returns the y where the next may start, so the
    // order of these calls is the order on the page.
    double y = heading();
    y = parties(y);
    y = lease(y);
    y = outcomes(y);
    if (!summary_.inputs.empty()) y = costs(y, input_rows);
    y = assumptions(y);
    // The signatures hang from the footer and not from y, so they keep their place however long
    // the content is. The caller finds out whether the two collide by comparing the returned y
    // with signatures_top().
    const double bottom = footer(page_, frame_, paper_.height);
    signatures(bottom);
    return y;
  }

  // Works out the signatures' place from the paper alone, while signatures() starts from the value
  // footer() returns. The allowance for the footer here has to match that value, or the test for
  // fit no longer describes the drawn page.
  double signatures_top() const {
    return paper_.height - margin * 0.75 - page_.line_height() - signatures_height();
  }

 private:
  double size() const { return page_.size(); }

  // Used both to reserve the room and to draw in it; it has to cover the rule 2.6 lines down and
  // the captions under it.
  double signatures_height() const { return page_.line_height() * 5.2; }

  double heading() {
    double y = margin;
    const TextStyle style = page_.bold(1.5);
    const double date_width = page_.width_of(date_, page_.body());
    // The tract's name in the title where it fits whole; the parties' lines name it too.
    const std::string named = "Lease summary: " + displayable(tract_.name);
    // Two body sizes stay free between the title and the date.
    const double room = frame_.width - date_width - size() * 2;
    Text& title = page_.text(page_.width_of(named, style) <= room ? named : "Lease summary", style,
                             frame_.left, y);
    // Copied out before the date is added, so nothing depends on the reference after that.
    const double height = title.box.height;
    // Lowering the date by the difference in height makes its box end level with the larger
    // title's.
    page_.text(std::string(date_), page_.body(), frame_.right(),
               y + height - page_.measure().measure(date_, page_.body()).height, 1, muted);
    y += height + size() * 0.3;
    page_.rule(frame_.left, frame_.right(), y, 1);
    return y + size() * 0.8;
  }

  // A label in bold and its value wrapped beside it; a line to write on where the value
  // is not given. Returns where the next begins.
  double labelled(const std::string& label, const std::string& value, double y,
                  double label_width) {
    // An empty label is allowed and leaves the column blank, which is how the later lines of a
    // formula stay aligned under the first.
    page_.text(label, page_.bold(), frame_.left, y);
    const double x = frame_.left + label_width;
    const double width = frame_.right() - x;
    if (value.empty()) {
      // The rule sits low in the line, where handwriting would stand, and the step to the next row
      // is a little more than a line to leave room for it.
      page_.rule(x, frame_.right(), y + page_.line_height() * 0.85, 0.5);
      return y + page_.line_height() * 1.15;
    }
    return y + page_.wrapped(value, page_.body(), x, y, width);
  }

  // Sizes the label column by its widest bold label plus a space, so all values in a block start
  // at the same x. The list must include the block's widest label, or that label would run into
  // its value.
  double label_width(std::initializer_list<const char*> labels) const {
    double widest = 0;
    for (const char* label : labels)
      widest = std::max(widest, page_.width_of(label, page_.bold()));
    return widest + size() * 1.2;
  }

  double caption(const std::string& title, double y) {
    page_.text(title, page_.bold(1.15), frame_.left, y);
    return y + page_.line_height() * 1.25;
  }

  // An absent value becomes an empty text, which labelled() turns into a line to fill in by hand.
  static std::string given(const std::optional<std::string>& name) {
    return name ? displayable(*name) : std::string();
  }

  double parties(double y) {
    const double width = label_width({"Operator (tenant)", "Landowner", "Tract", "Location"});
    y = labelled("Landowner", given(tract_.landowner), y, width);
    y = labelled("Operator (tenant)", given(tract_.operator_name), y, width);
    // This tract text always has a value, so unlike the names and the location it never becomes a
    // blank line.
    std::string tract = displayable(tract_.name) + ", " + acres_text(summary_.acres);
    std::vector<std::string> crops;
    for (const CropRevenue& crop : summary_.crops)
      crops.push_back(displayable(crop.name) + " " + cents_text(crop.acres));
    if (!crops.empty()) tract += " (in crops: " + listed(crops, ", ") + ")";
    y = labelled("Tract", tract, y, width);
    y = labelled("Location", given(tract_.location), y, width);
    return y + size() * 0.6;
  }

  double lease(double y) {
    const LeaseAgreement& a = tract_.terms.agreement;
    // The namespace is spelled out because this method's own name hides the free function lease()
    // inside the class.
    y = caption("The lease: " + std::string(whatif::lease(summary_.lease).line.title), y);
    const double width = label_width({"Settlement", "Payments", "Formula", "Prices", "Yields"});
    y = labelled("Term", term_text(a), y, width);
    y = labelled("Payments", listed(a.payment_dates, "; "), y, width);
    // Worked out once, as the sentence and the formula lines come from the same wording.
    const RentWords words = rent_words(tract_, summary_);
    y = labelled("Rent", words.rent, y, width);
    for (std::size_t i = 0; i < words.formula.size(); ++i)
      y = labelled(i == 0 ? "Formula" : "", words.formula[i], y, width);
    // Only a flexible rent waits for prices and yields that are settled later, so other leases get
    // neither these rows nor their blank lines.
    if (summary_.lease == LeaseKind::Flexible) {
      y = labelled("Settlement", given(a.settlement_date), y, width);
      y = labelled("Prices", given(a.price_source), y, width);
      y = labelled("Yields", given(a.yield_source), y, width);
    }
    return y + size() * 0.6;
  }

  // Builds a grid with a heading row and a heading column from the same list of changes, prices
  // down and yields across. Both tables of outcomes() come from here and so have the same shape,
  // which its placing side by side counts on.
  std::vector<Row> outcome_rows(bool per_acre) const {
    std::vector<Row> rows;
    Row head{{"Price \\ yield", true}};
    for (const double change : summary_changes)
      head.push_back({percent_text(change), true});
    rows.push_back(std::move(head));
    for (std::size_t p = 0; p < summary_changes.size(); ++p) {
      Row row{{percent_text(summary_changes[p]), true}};
      for (std::size_t y = 0; y < summary_changes.size(); ++y) {
        Cell cell{dollars(per_acre ? summary_.at(p, y) : summary_.tract_at(p, y))};
        // Marks the plan itself, where neither price nor yield changes. The comparison is exact,
        // so the list must hold a plain 0 for a cell to be shaded.
        cell.shaded = summary_changes[p] == 0 && summary_changes[y] == 0;
        row.push_back(std::move(cell));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // The two tables side by side where they fit, else one under the other.
  double outcomes(double y) {
    y = caption("Rent due at other prices and yields", y);
    y += page_.wrapped(
        "Every crop's price (rows) and yield (columns) changed by the percent shown from the "
        "plan's, which stands at 0%.",
        page_.body(), frame_.left, y, frame_.width, muted);
    y += size() * 0.3;
    const std::vector<Row> acre = outcome_rows(true);
    const std::vector<Row> whole = outcome_rows(false);
    const std::vector<Align> aligns(acre.front().size(), Align::Right);
    const double gap = page_.column_gap();
    const double acre_width = Page::table_width(page_.column_widths(acre, frame_.width), gap);
    const double whole_width = Page::table_width(page_.column_widths(whole, frame_.width), gap);
    const std::string whole_title = "For the tract (" + acres_text(summary_.acres) + ")";
    // Three body sizes are the least space between the tables. The second is set from the right
    // edge by its own width, so any room to spare falls between them.
    const bool beside = acre_width + whole_width + size() * 3 <= frame_.width;
    page_.text("Per acre", page_.bold(), frame_.left, y);
    if (beside) page_.text(whole_title, page_.bold(), frame_.right() - whole_width, y);
    y += page_.line_height();
    const double acre_height = page_.table(acre, aligns, frame_.left, y, true, frame_.width);
    if (beside) {
      page_.table(whole, aligns, frame_.right() - whole_width, y, true, frame_.width);
      // One height is enough here, since both tables have the same number of rows.
      return y + acre_height + size() * 0.8;
    }
    y += acre_height + size() * 0.5;
    page_.text(whole_title, page_.bold(), frame_.left, y);
    y += page_.line_height();
    return y + page_.table(whole, aligns, frame_.left, y, true, frame_.width) + size() * 0.8;
  }

  // `kept` limits only the input lines that are listed; the heading, the receipts and the total
  // are set whatever it is.
  double costs(double y, std::size_t kept) {
    y = caption("Who pays the costs", y);
    std::vector<Row> rows{{{"", true},
                           {"In all", true},
                           {"Landowner's share", true},
                           {"Landowner", true},
                           {"Tenant", true}}};
    // Called only when the summary has input lines, and the terms must then hold a crop share.
    const double owner_share = tract_.terms.crop_share->owner_share;
    // The tenant's side is what the landowner's leaves of the total, so the two columns add up to
    // "In all".
    rows.push_back({{"Receive: the crops and the payments"},
                    {dollars(summary_.gross_returns)},
                    {percent(owner_share)},
                    {dollars(summary_.owner_returns)},
                    {dollars(summary_.gross_returns - summary_.owner_returns)}});
    const std::size_t shown = std::min(kept, summary_.inputs.size());
    for (std::size_t i = 0; i < shown; ++i) {
      const InputShare& line = summary_.inputs[i];
      // The most exact name at hand is used: the input itself, else the costs of one crop, else
      // those of all the crops.
      const std::string name =
          "Pay: " + (!line.input.empty()  ? displayable(line.input)
                     : !line.crop.empty() ? "cash costs of " + displayable(line.crop)
                                          : "the crops' cash costs");
      rows.push_back({{name},
                      {dollars(line.cost)},
                      {percent(line.owner_percent)},
                      {dollars(line.owner)},
                      {dollars(line.tenant)}});
    }
    // Summed over every input, including those not listed, so the total stays the same when lines
    // are cut to fit the page.
    double cost = 0;
    for (const InputShare& line : summary_.inputs)
      cost += line.cost;
    rows.push_back({{"Pay: cash costs in all", true},
                    {dollars(cost), true},
                    {"", true},
                    {dollars(summary_.owner_costs), true},
                    {dollars(cost - summary_.owner_costs), true}});
    std::vector<Align> aligns(5, Align::Right);
    aligns[0] = Align::Left;
    y += page_.table(rows, aligns, frame_.left, y, true, frame_.width * 0.45);
    // The note takes a line of its own and counts towards the height, so leaving out a single
    // input saves little or nothing; the caller goes on cutting until the page fits.
    if (shown < summary_.inputs.size()) {
      y += size() * 0.3;
      page_.text(std::to_string(summary_.inputs.size() - shown) +
                     " more inputs are in the total; acrewise-whatif's outputs list each.",
                 page_.body(), frame_.left, y, 0, muted);
      y += page_.line_height();
    }
    return y + size() * 0.8;
  }

  // What the figures rest on: the plan's crops, and what the answer file may not have
  // meant.
  double assumptions(double y) {
    std::vector<std::string> crops;
    const dialogue::FarmPlan& plan = tract_.plan;
    // Only the first crop_count entries of the plan are read. The index has the count's narrow
    // type and is widened for the lookup.
    for (std::int16_t i = 0; i < plan.crop_count; ++i) {
      const dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(i)];
      crops.push_back(displayable(trimmed_crop_name(crop)) + " " + plan_value_text(crop.acres) +
                      " acres of " + plan_value_text(crop.yield_per_acre) + " an acre at " +
                      dollars(crop.sale_price));
    }
    std::string words = "The figures rest on the plan's prices and yields" +
                        (crops.empty() ? std::string(".") : ": " + listed(crops, "; ") + ".");
    words +=
        " The rent due is worked from the prices and yields of each year as the lease says;"
        " this page states the lease and does not forecast them.";
    // The notes follow in the same paragraph, and nothing is added when there are none.
    if (const std::string notes = answer_notes_text(tract_.notes); !notes.empty())
      words += " " + notes;
    return y + page_.wrapped(displayable(words), page_.body(), frame_.left, y, frame_.width, muted);
  }

  // Both parties' signature and date lines, over the footer.
  void signatures(double footer_top) {
    const double top = footer_top - signatures_height();
    // Two equal blocks with three body sizes between them. With a frame of 530 and a size of 10
    // each block is 250 wide: 160 for the name, a gap of 10 and 80 for the date. The second starts
    // 280 in and ends at the right edge.
    const double half = (frame_.width - size() * 3) / 2;
    const double date_width = half * 0.32;
    const double name_width = half - date_width - size();
    for (int party = 0; party < 2; ++party) {
      const double x = frame_.left + party * (half + size() * 3);
      // The space above the rule is for the signature; the captions go just below it.
      const double line_y = top + page_.line_height() * 2.6;
      page_.rule(x, x + name_width, line_y, 0.7);
      page_.rule(x + name_width + size(), x + half, line_y, 0.7);
      page_.text(party == 0 ? "Landowner" : "Operator (tenant)", page_.body(), x,
                 line_y + size() * 0.4, 0, muted);
      page_.text("Date", page_.body(), x + name_width + size(), line_y + size() * 0.4, 0, muted);
    }
  }

  // The tract, its summary and the date's characters are borrowed, so they must outlive this
  // object; it lives only for one attempt in layout_lease_summary.
  const TractAnalysis& tract_;
  const LeaseSummary& summary_;
  const PaperSize paper_;
  const std::string_view date_;
  Page page_;
  const Frame frame_;
};

}  // namespace

// Lays the whole page out again for each attempt instead of predicting heights, and returns the
// first that fits. The tract must have its lease_summary.
SheetLayout layout_lease_summary(const TractAnalysis& tract, Paper paper, std::string_view date,
                                 const TextMeasure& measure) {
  const PaperSize size = paper_size(paper);
  const std::size_t inputs = tract.lease_summary->inputs.size();
  const auto try_layout = [&](double body, std::size_t kept, SheetLayout& layout) {
    // Starts from an empty layout each time, otherwise the texts and rules of a failed attempt
    // would stay under the new one.
    layout = SheetLayout{};
    layout.page = {0, 0, size.width, size.height};
    layout.body_size = body;
    LeasePage page(tract, size, date, measure, body, layout);
    // Fitting means that the content ends at or above the top of the signatures' room.
    return page.lay_out(kept) <= page.signatures_top();
  };
  // The largest type that leaves the signatures their room; failing that, at the least,
  // as many of the costs' lines as do.
  constexpr std::array<double, 6> sizes{9.5, 9, 8.5, 8, 7.5, 7};
  SheetLayout layout;
  for (const double body : sizes)
    if (try_layout(body, inputs, layout)) return layout;
  // The test comes before the decrement, so 3 inputs are tried with 2, 1 and 0 lines and the
  // unsigned count never wraps inside the loop. Without inputs the loop does not run.
  for (std::size_t kept = inputs; kept-- > 0;)
    if (try_layout(sizes.back(), kept, layout)) return layout;
  // When no attempt fits, the caller still gets a page: the last one tried, at the smallest type
  // and with no input lines listed.
  return layout;
}

}  // namespace acrewise::whatif
