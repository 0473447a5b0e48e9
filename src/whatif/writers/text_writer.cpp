// The text writer: aligned tables for a terminal, money to two decimals rounded as
// the analysis report rounds it.
#include <algorithm>
#include <vector>

#include "whatif/analysis/crop_kind_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// Rows of cells written in columns two blanks apart, flush right; the first column
// (and the last) flush left when it holds names.
class Table {
 public:
  explicit Table(bool names_first, bool names_last = false)
      : names_first_(names_first), names_last_(names_last) {}

  void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

  void write(std::string& out) const {
    std::vector<std::size_t> widths;
    for (const auto& cells : rows_) {
      widths.resize(std::max(widths.size(), cells.size()));
      for (std::size_t i = 0; i < cells.size(); ++i)
        widths[i] = std::max(widths[i], cells[i].size());
    }
    for (const auto& cells : rows_) {
      std::string line;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string padding(widths[i] - cells[i].size(), ' ');
        if (i > 0) line += "  ";
        const bool left = (i == 0 && names_first_) || (i + 1 == cells.size() && names_last_);
        line += left ? cells[i] + padding : padding + cells[i];
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
    }
  }

 private:
  bool names_first_;
  bool names_last_;
  std::vector<std::vector<std::string>> rows_;
};

std::string break_even_text(const std::optional<double>& change) {
  return change ? percent_text(*change) : "none";
}

void write_grid(const Grid& grid, bool per_acre, std::string& out) {
  Table table(false);
  std::vector<std::string> head{"price \\ yield"};
  for (const double yield : grid.yield_changes)
    head.push_back(percent_text(yield));
  table.row(std::move(head));
  for (std::size_t p = 0; p < grid.price_changes.size(); ++p) {
    std::vector<std::string> cells{percent_text(grid.price_changes[p])};
    for (std::size_t y = 0; y < grid.yield_changes.size(); ++y) {
      const GridCell& cell = grid.at(p, y);
      cells.push_back(money_text(per_acre ? cell.max_rent_bid_per_acre : cell.max_rent_bid));
    }
    table.row(std::move(cells));
  }
  table.write(out);
}

// A tract file's file and its other names, under the tract's name.
void write_names(const TractAnalysis& tract, std::string& out) {
  if (tract.name == tract.file && !tract.operator_name && !tract.landowner && !tract.location)
    return;
  out += "  File " + tract.file;
  for (const auto& [what, name] : {std::pair{"operator", &tract.operator_name},
                                   {"landowner", &tract.landowner},
                                   {"location", &tract.location}})
    if (*name) out += std::string(", ") + what + " " + **name;
  out += "\n";
}

// Each crop with its kind, which picks its labor hours, deficiency and diversion rates.
void write_crops(const dialogue::FarmPlan& plan, std::string& out) {
  for (std::int16_t i = 0; i < plan.crop_count; ++i) {
    const dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(i)];
    std::string_view name = crop.whole_name();
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    out += "  Crop " + std::string(name) + ": " + std::string(crop_kind_key(crop.kind)) + ", " +
           plan_value_text(crop.acres) + " acres, " +
           plan_value_text(plan.labor_hours_per_acre[crop.kind]) + " labor hours per acre\n";
  }
}

void write_tract(const TractAnalysis& tract, std::string& out) {
  const dialogue::RentBidResult& r = tract.result;
  out += tract.name + "\n";
  write_names(tract, out);
  write_crops(tract.plan, out);
  out += "  Total acres " + money_text(tract.plan.total_acres) + ", gross returns " +
         money_text(r.gross_returns) + ", total costs other than rent " +
         money_text(r.total_costs) + "\n";
  if (r.other_payments != 0)
    out += "  Other payments in the gross returns " + money_text(r.other_payments) + "\n";
  out += "  Maximum cash rent bid " + money_text(r.max_rent_bid) + ", " +
         money_text(r.max_rent_bid_per_acre) + " per acre\n";
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    out += "  Asking rent " + money_text(a.rent_per_acre) + " per acre: margin " +
           money_text(a.margin_per_acre) + " per acre\n";
    out += "  Break-even change in price " + break_even_text(a.price_change) + ", in yield " +
           break_even_text(a.yield_change) + "\n";
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    out += "  With a cushion of " + exact_text(c.percent) + "%" + " of gross returns: bid " +
           money_text(c.max_rent_bid) + ", " + money_text(c.max_rent_bid_per_acre) + " per acre\n";
  }
  out += "\nMaximum cash rent bid per acre, by change in price (rows) and yield (columns)\n";
  write_grid(tract.grid, true, out);
  out += "\nTotal maximum cash rent bid, by change in price (rows) and yield (columns)\n";
  write_grid(tract.grid, false, out);
}

void write_compare(std::span<const TractAnalysis> tracts, const OutputShape& shape,
                   std::string& out) {
  Table table(true, true);
  std::vector<std::string> head{"file",        "total acres",  "gross returns",
                                "total costs", "max rent bid", "per acre"};
  if (shape.cushion) head.insert(head.end(), {"cushion bid", "per acre"});
  if (shape.asking_rent) head.insert(head.end(), {"margin/acre", "b-e price", "b-e yield"});
  head.emplace_back("tract");
  table.row(std::move(head));
  for (const TractAnalysis& tract : tracts) {
    const dialogue::RentBidResult& r = tract.result;
    std::vector<std::string> cells{tract.file,
                                   money_text(tract.plan.total_acres),
                                   money_text(r.gross_returns),
                                   money_text(r.total_costs),
                                   money_text(r.max_rent_bid),
                                   money_text(r.max_rent_bid_per_acre)};
    if (shape.cushion && tract.cushion)
      cells.insert(cells.end(), {money_text(tract.cushion->max_rent_bid),
                                 money_text(tract.cushion->max_rent_bid_per_acre)});
    if (shape.asking_rent && tract.asking_rent)
      cells.insert(cells.end(), {money_text(tract.asking_rent->margin_per_acre),
                                 break_even_text(tract.asking_rent->price_change),
                                 break_even_text(tract.asking_rent->yield_change)});
    cells.push_back(tract.name);
    table.row(std::move(cells));
  }
  table.write(out);
}

}  // namespace

void write_text(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  switch (shape.layout) {
    case Layout::Grids:
      for (std::size_t i = 0; i < tracts.size(); ++i) {
        if (i > 0) out += '\n';
        write_tract(tracts[i], out);
      }
      return;
    case Layout::Compare:
      if (!tracts.empty()) write_compare(tracts, shape, out);
      return;
  }
}

}  // namespace acrewise::whatif
