// The text writer: aligned tables for a terminal, money to two decimals rounded as
// the analysis report rounds it.
#include <algorithm>
#include <vector>

#include "whatif/analysis/number_text.hpp"
#include "whatif/writers/output.hpp"

namespace acrewise::whatif {
namespace {

// Rows of cells written in columns two blanks apart, flush right; the first column
// flush left when it holds names.
class Table {
 public:
  explicit Table(bool names_first) : names_first_(names_first) {}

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
        line += i == 0 && names_first_ ? cells[i] + padding : padding + cells[i];
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
    }
  }

 private:
  bool names_first_;
  std::vector<std::vector<std::string>> rows_;
};

std::string break_even_or_none(const std::optional<double>& change) {
  return change ? break_even_text(*change) : "none";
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

void write_tract(const TractAnalysis& tract, std::string& out) {
  const dialogue::RentBidResult& r = tract.result;
  out += tract.file + "\n";
  out += "  Total acres " + money_text(tract.plan.total_acres) + ", gross returns " +
         money_text(r.gross_returns) + ", total costs other than rent " +
         money_text(r.total_costs) + "\n";
  out += "  Maximum cash rent bid " + money_text(r.max_rent_bid) + ", " +
         money_text(r.max_rent_bid_per_acre) + " per acre\n";
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    out += "  Asking rent " + money_text(a.rent_per_acre) + " per acre: margin " +
           money_text(a.margin_per_acre) + " per acre\n";
    out += "  Break-even change in price " + break_even_or_none(a.price_change) + ", in yield " +
           break_even_or_none(a.yield_change) + "\n";
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    out += "  With a cushion of " + exact_text(c.percent) + "%" + " of gross returns: bid " +
           money_text(c.max_rent_bid) + ", " + money_text(c.max_rent_bid_per_acre) + " per acre\n";
  }
  // A lender reads a price change as every crop's unless told otherwise.
  const std::string of_crops = tract.every_crop_changed ? ""
                               : tract.changed_crops.empty()
                                   ? ", no crop changed"
                                   : " of " + changed_crops_text(tract) + " only";
  out += "\nMaximum cash rent bid per acre, by change in price (rows) and yield (columns)" +
         of_crops + "\n";
  write_grid(tract.grid, true, out);
  out += "\nTotal maximum cash rent bid, by change in price (rows) and yield (columns)" + of_crops +
         "\n";
  write_grid(tract.grid, false, out);
}

void write_compare(std::span<const TractAnalysis> tracts, const OutputShape& shape,
                   std::string& out) {
  Table table(true);
  std::vector<std::string> head{"file",        "total acres",  "gross returns",
                                "total costs", "max rent bid", "per acre"};
  if (shape.cushion) head.insert(head.end(), {"cushion bid", "per acre"});
  if (shape.asking_rent) head.insert(head.end(), {"margin/acre", "b-e price", "b-e yield"});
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
                                 break_even_or_none(tract.asking_rent->price_change),
                                 break_even_or_none(tract.asking_rent->yield_change)});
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
