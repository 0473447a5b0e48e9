// The text writer: aligned tables for a terminal, money to two decimals rounded as
// the analysis report rounds it.
#include <algorithm>
#include <vector>

#include "whatif/analysis/name_text.hpp"
#include "whatif/analysis/number_text.hpp"
#include "whatif/writers/format_parts.hpp"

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

}  // namespace

void write_text_tract(const TractAnalysis& tract, std::string& out) {
  const dialogue::RentBidResult& r = tract.result;
  out += shown_name(tract.file) + "\n";
  out += "  Total acres " + money_text(tract.plan.total_acres) + ", gross returns " +
         money_text(r.gross_returns) + ", total costs other than rent " +
         money_text(r.total_costs) + "\n";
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

OutputWriter::CompareRows::CompareRows(const OutputShape& shape) : shape(shape) {
  std::vector<std::string> head{"file",        "total acres",  "gross returns",
                                "total costs", "max rent bid", "per acre"};
  if (shape.cushion) head.insert(head.end(), {"cushion bid", "per acre"});
  if (shape.asking_rent) head.insert(head.end(), {"margin/acre", "b-e price", "b-e yield"});
  columns = head.size();
  for (const std::string& cell : head) {
    cells += cell;
    lengths.push_back(static_cast<std::uint32_t>(cell.size()));
  }
}

void OutputWriter::CompareRows::add(const TractAnalysis& tract) {
  const dialogue::RentBidResult& r = tract.result;
  const std::size_t first = lengths.size();
  const auto cell = [&](const std::string& text) {
    cells += text;
    lengths.push_back(static_cast<std::uint32_t>(text.size()));
  };
  cell(shown_name(tract.file));
  cell(money_text(tract.plan.total_acres));
  cell(money_text(r.gross_returns));
  cell(money_text(r.total_costs));
  cell(money_text(r.max_rent_bid));
  cell(money_text(r.max_rent_bid_per_acre));
  if (shape.cushion && tract.cushion) {
    cell(money_text(tract.cushion->max_rent_bid));
    cell(money_text(tract.cushion->max_rent_bid_per_acre));
  }
  if (shape.asking_rent && tract.asking_rent) {
    cell(money_text(tract.asking_rent->margin_per_acre));
    cell(break_even_text(tract.asking_rent->price_change));
    cell(break_even_text(tract.asking_rent->yield_change));
  }
  // Every row has the heading's columns (the shape says which figures all have).
  lengths.resize(first + columns, 0);
}

// Columns two blanks apart, the names flush left and the figures flush right.
void OutputWriter::CompareRows::write(std::string& out) const {
  std::vector<std::size_t> widths(columns, 0);
  for (std::size_t i = 0; i < lengths.size(); ++i)
    widths[i % columns] = std::max<std::size_t>(widths[i % columns], lengths[i]);
  std::size_t at = 0;
  std::string line;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const std::size_t column = i % columns;
    const std::string_view text(cells.data() + at, lengths[i]);
    at += lengths[i];
    const std::size_t padding = widths[column] - text.size();
    if (column > 0) line += "  ";
    if (column == 0) {
      line += text;
      line.append(padding, ' ');
    } else {
      line.append(padding, ' ');
      line += text;
    }
    if (column + 1 == columns) {
      line.erase(line.find_last_not_of(' ') + 1);
      out += line;
      out += '\n';
      line.clear();
    }
  }
}

void write_text(std::span<const TractAnalysis> tracts, const OutputShape& shape, std::string& out) {
  OutputWriter writer(OutputFormat::Text, shape);
  for (const TractAnalysis& tract : tracts)
    writer.tract(tract, out);
  writer.finish(out);
}

}  // namespace acrewise::whatif
