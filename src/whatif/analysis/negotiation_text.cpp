/*
 * Turns a worked negotiation into sentences and into tables held as rows of string cells. The
 * functions keep no state and compute no economics: they read the negotiation, the lease terms or
 * the plan, pick wording by which optionals are filled, and leave the digits to the number
 * formatters. Wording that belongs to a lease comes from its entry in the lease table. A rent's
 * break-even is told either by a heading, a line and a table of its own, or as one column of the
 * summary, and both use the same test of whether the rent moves.
 */
#include "whatif/analysis/negotiation_text.hpp"

#include "whatif/analysis/crop_text.hpp"
#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {
namespace {

// Two decimals and no plus sign, so 4.5 gives "4.50%"; the break-even changes go through
// break_even_text instead, which signs them.
std::string percent_figure(double value) {
  return cents_text(value) + "%";
}

// A break-even price in dollars, a yield in units, to two decimals.
std::string optional_figure(const std::optional<double>& value, bool money) {
  if (!value) return "none in range";
  return money ? money_text(*value) : cents_text(*value);
}

}  // namespace

// `terms` must be those `n` was worked from: a floor in `n` is taken to mean that the land value
// and return rate are present, and they are read without a test. Property tax and other costs may
// be absent and then show as $0.00.
std::vector<std::string> negotiation_lines(const Negotiation& n, const LeaseTerms& terms) {
  std::vector<std::string> lines;
  lines.push_back("Tenant's maximum bid " + money_text(n.bid_per_acre) + " per acre");
  if (n.floor_per_acre)
    lines.push_back("Owner's floor " + money_text(*n.floor_per_acre) + " per acre: land value " +
                    money_text(*terms.land_value) + " x " + exact_text(*terms.return_rate) +
                    "% + property tax " + money_text(terms.property_tax.value_or(0)) +
                    " + other costs " + money_text(terms.other_costs.value_or(0)));
  if (n.band_per_acre) {
    // The band is negated in the first wording so that the shortfall reads as a positive sum: -25
    // becomes "above the bid by $25.00".
    lines.push_back(n.floor_above_bid()
                        ? "The floor is above the bid by " + money_text(-*n.band_per_acre) +
                              " per acre: no rent satisfies both"
                        : "Band between the floor and the bid " + money_text(*n.band_per_acre) +
                              " per acre");
  }
  if (n.gross_return_on_value_pct && n.net_return_on_value_pct)
    lines.push_back("The bid's return on the land value of " + money_text(*terms.land_value) +
                    ": gross " + percent_figure(*n.gross_return_on_value_pct) + ", net " +
                    percent_figure(*n.net_return_on_value_pct) + " (after tax and other costs)");
  lines.push_back("Revenue per acre (R) " + money_text(n.revenue_per_acre) + ", the " +
                  std::string(revenue_basis_words(revenue_basis(terms))));
  return lines;
}

std::vector<std::string> term_items(const LeaseTerms& terms) {
  std::vector<std::string> items;
  // A lease that returns no text for these terms adds no item, so the list can be empty; the items
  // follow the table's order.
  for (const Lease& lease : lease_table)
    if (std::optional<std::string> item = lease.terms_text(terms))
      items.push_back(std::move(*item));
  return items;
}

std::vector<std::vector<std::string>> rent_method_rows(const Negotiation& n) {
  std::vector<std::vector<std::string>> rows{{"lease", "rent", "tenant's margin", "in band"}};
  for (const RentMethod& method : n.methods) {
    const Lease& given = lease(method.lease);
    std::string name(given.line.label);
    // `binds` may be unset for a lease, and when set may still return nothing; only words actually
    // returned are added, in brackets after the label.
    if (given.binds)
      if (const std::optional<std::string_view> binds = given.binds(n.rents))
        name.append(" (").append(*binds).append(")");
    // Three states: the outer test asks whether there is an answer, the inner one reads it.
    // Testing the optional alone would turn a held false into "yes".
    rows.push_back({std::move(name), money_text(method.rent), money_text(method.margin),
                    method.inside_band ? (*method.inside_band ? "yes" : "no") : "-"});
  }
  return rows;
}

namespace {

// Whether the rent moves with prices and yields: a lease's other than the fixed rent.
bool moving(const BreakEven& rent) {
  // A rent without a lease counts as fixed, and that test must come first because the lease is
  // dereferenced after it.
  return rent.lease && !lease(*rent.lease).constant;
}

std::string change_or_none(const std::optional<double>& change) {
  return change ? break_even_text(*change) : "none from -100% to +1000%";
}

}  // namespace

std::string break_even_heading(const BreakEven& rent) {
  const std::string label(rent.line().label);
  // Only a lease's label takes the word "rent"; a label such as "owner's floor" already reads as a
  // whole.
  const std::string the = rent.lease ? "the " + label + " rent" : "the " + label;
  if (!moving(rent))
    return "Break-even under " + the + " of " + money_text(rent.rent) + " per acre";
  return "Break-even under " + the + ", " + money_text(rent.rent) +
         " per acre as planned, moving with the change";
}

std::string break_even_changes(const BreakEven& rent, std::string_view of_crops) {
  const bool moves = moving(rent);
  const auto there = [&](const std::optional<double>& change, const std::optional<double>& at,
                         bool first) {
    std::string text = change_or_none(change);
    // The rent is added only where a change was found, so "none from -100% to +1000%" is never
    // followed by a sum.
    if (moves && change && at) text += (first ? " (the rent there " : " (") + money_text(*at) + ")";
    return text;
  };
  // `of_crops` is joined on as it is, so it must bring its own leading space.
  return "Change in price " + there(rent.price_change, rent.rent_at_price_change, true) +
         ", in yield " + there(rent.yield_change, rent.rent_at_yield_change, false) +
         std::string(of_crops);
}

std::vector<std::vector<std::string>> break_even_rows(const BreakEven& rent,
                                                      const dialogue::FarmPlan& plan) {
  std::vector<std::vector<std::string>> rows{{"crop", "price", "yield"}};
  // `crop.crop` is an index into the plan's crops, so `plan` must be the one the break-evens were
  // worked from.
  for (const CropBreakEven& crop : rent.crops)
    rows.push_back({shown_name(trimmed_crop_name(plan.crops[crop.crop])),
                    optional_figure(crop.price, true), optional_figure(crop.yield, false)});
  return rows;
}

std::vector<std::vector<std::string>> break_even_summary_rows(const Negotiation& n,
                                                              const dialogue::FarmPlan& plan) {
  // Each row starts with its label, and every rent then appends one cell to each row, which keeps
  // the columns aligned.
  std::vector<std::vector<std::string>> rows{
      {"Break-even"}, {"price change"}, {"yield change"}, {"rent there"}};
  if (n.break_even.empty()) return rows;
  // The crop rows are named from the first rent alone, so all the rents must list the same crops
  // in the same order.
  for (const CropBreakEven& crop : n.break_even.front().crops) {
    const std::string name = trimmed_crop_name(plan.crops[crop.crop]);
    rows.push_back({name + " price"});
    rows.push_back({name + " yield"});
  }
  const auto change = [](const std::optional<double>& value) {
    return value ? break_even_text(*value) : std::string("none");
  };
  const auto figure = [](const std::optional<double>& value, bool money) {
    return value ? optional_figure(value, money) : std::string("none");
  };
  bool both = false;
  for (const BreakEven& rent : n.break_even) {
    rows[0].emplace_back(rent.line().label);
    rows[1].push_back(change(rent.price_change));
    rows[2].push_back(change(rent.yield_change));
    // A moving rent where it is met; the rents at the two changes where they differ.
    std::string there = money_text(rent.rent);
    if (moving(rent)) {
      const auto at = [](const std::optional<double>& change, const std::optional<double>& rent) {
        return change && rent ? money_text(*rent) : std::string("none");
      };
      there = at(rent.price_change, rent.rent_at_price_change);
      const std::string at_yield = at(rent.yield_change, rent.rent_at_yield_change);
      // The texts are compared, not the numbers: 150.001 and 150.004 both read "$150.00" and are
      // shown once, while a rent found at only one change gives "$150.00, none".
      if (at_yield != there) {
        there.append(", ").append(at_yield);
        both = true;
      }
    }
    rows[3].push_back(std::move(there));
    // Crop rows follow the four fixed ones in pairs: the second crop's price is row 6 and its
    // yield row 7. The count restarts for each rent.
    std::size_t row = 4;
    for (const CropBreakEven& crop : rent.crops) {
      rows[row++].push_back(figure(crop.price, true));
      rows[row++].push_back(figure(crop.yield, false));
    }
  }
  // Set after the loop, since any one rent with two differing figures changes the label for the
  // whole row.
  if (both) rows[3].front() = "rent there (price, yield)";
  return rows;
}

}  // namespace acrewise::whatif
