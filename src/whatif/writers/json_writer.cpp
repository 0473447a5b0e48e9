// The JSON writer, through nlohmann/json: numbers are written as the shortest text
// that reads back as the very double computed; a file name that is no UTF-8 has its
// bad bytes escaped (json_name), so every string is valid as it is.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "whatif/analysis/name_text.hpp"
#include "whatif/writers/format_parts.hpp"

namespace acrewise::whatif {
namespace {

using Json = nlohmann::ordered_json;

Json optional_number(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json result_object(const dialogue::RentBidResult& r) {
  return {{"crop_sales_return", r.crop_sales_return},
          {"deficiency_payment", r.deficiency_payment},
          {"diversion_payment", r.diversion_payment},
          {"gross_returns", r.gross_returns},
          {"cash_costs", r.cash_costs},
          {"hired_labor_cost", r.hired_labor_cost},
          {"fallow_cost", r.fallow_cost},
          {"operating_interest", r.operating_interest},
          {"total_cash_costs", r.total_cash_costs},
          {"added_machinery_cost", r.added_machinery_cost},
          {"operator_return", r.operator_return},
          {"total_costs", r.total_costs},
          {"max_rent_bid", r.max_rent_bid},
          {"max_rent_bid_per_acre", r.max_rent_bid_per_acre}};
}

// Everything but the grid's cells, which write_json_tract writes itself: a JSON value
// per number costs more than the rest of the analysis.
Json tract_object(const TractAnalysis& tract) {
  Json object = {{"file", json_name(tract.file)},
                 {"total_acres", static_cast<double>(tract.plan.total_acres)},
                 {"result", result_object(tract.result)},
                 {"grid", Json::array()}};
  if (tract.asking_rent) {
    const AskingRent& a = *tract.asking_rent;
    object["asking_rent"] = {{"rent_per_acre", a.rent_per_acre},
                             {"margin_per_acre", a.margin_per_acre},
                             {"price_change", optional_number(a.price_change)},
                             {"yield_change", optional_number(a.yield_change)}};
  }
  if (tract.cushion) {
    const Cushion& c = *tract.cushion;
    object["cushion"] = {{"percent", c.percent},
                         {"max_rent_bid", c.max_rent_bid},
                         {"max_rent_bid_per_acre", c.max_rent_bid_per_acre}};
  }
  return object;
}

// `value` indented as an element of the top array: nlohmann's own layout of a
// one-element array, without its brackets.
std::string element_text(Json value) {
  Json array = Json::array();
  array.push_back(std::move(value));
  std::string text = array.dump(2);
  return text.substr(2, text.size() - 4);
}

void append_member(std::string_view name, double value, bool last, std::string& out) {
  out += "        \"";
  out += name;
  out += "\": ";
  append_json_number(value, out);
  out += last ? "\n" : ",\n";
}

}  // namespace

// nlohmann's layout of a double: the shortest digits that read back, as an integer
// with ".0" up to 15 digits before the point, as 0.000ddd down to 4 zeros after it,
// else d.ddde+NN; no number (NaN, the infinities) is null.
void append_json_number(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  std::array<char, 32> scientific{};
  const auto [end, error] = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                          value, std::chars_format::scientific);
  (void)error;
  const std::string_view text(scientific.data(), static_cast<std::size_t>(end - scientific.data()));
  std::size_t at = 0;
  if (text[0] == '-') {
    out += '-';
    at = 1;
  }
  const std::size_t e = text.find('e');
  std::string digits(1, text[at]);
  if (text[at + 1] == '.') digits.append(text.substr(at + 2, e - at - 2));
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // where the point goes, counted from the first digit
  if (k <= n && n <= 15) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 15) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else if (-4 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += n - 1 < 0 ? '-' : '+';
    if (std::abs(n - 1) < 10) out += '0';  // two digits at least
    out += std::to_string(std::abs(n - 1));
  }
}

void write_json_tract(const TractAnalysis& tract, std::string& out) {
  const std::string object = element_text(tract_object(tract));
  static constexpr std::string_view empty_grid = "\n    \"grid\": []";
  const std::size_t grid = object.find(empty_grid);
  const std::size_t cells_at = grid + empty_grid.size() - 1;
  out.append(object, 0, cells_at);
  if (tract.grid.cells.empty()) {
    out += ']';
  } else {
    out += '\n';
    for (std::size_t i = 0; i < tract.grid.cells.size(); ++i) {
      const GridCell& cell = tract.grid.cells[i];
      out += "      {\n";
      append_member("price_change", cell.price_change, false, out);
      append_member("yield_change", cell.yield_change, false, out);
      append_member("max_rent_bid", cell.max_rent_bid, false, out);
      append_member("max_rent_bid_per_acre", cell.max_rent_bid_per_acre, true, out);
      out += i + 1 < tract.grid.cells.size() ? "      },\n" : "      }\n";
    }
    out += "    ]";
  }
  out.append(object, cells_at + 1);
}

void write_json_finding(std::string_view file, const Finding& finding, std::string& out) {
  out += element_text({{"file", json_name(file)},
                       {"line", finding.line},
                       {"kind", kind_name(finding.kind)},
                       {"message", finding.message}});
}

void write_json(std::span<const TractAnalysis> tracts, std::string& out) {
  write_output(OutputFormat::Json, tracts, {}, out);
}

}  // namespace acrewise::whatif
