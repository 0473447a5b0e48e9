#pragma once
// Rows of comma-separated values as RFC 4180 has them: a field holding a comma, a
// double quote, CR or LF is put in double quotes, with each double quote doubled;
// every row ends with CR LF. The writers' own helper: outside them, output.hpp.

#include <optional>
#include <string>
#include <string_view>

namespace acrewise::whatif {

class CsvRows {
 public:
  explicit CsvRows(std::string& out) : out_(out) {}

  void field(std::string_view text);
  // In the fewest digits that read back as exactly the value.
  void field(double value);
  // Empty when there is no value.
  void field(const std::optional<double>& value);
  // Money to the cent, as the reports round it.
  void money(double value);
  // Money to the cent; empty when there is none.
  void money(const std::optional<double>& value);
  // A percent given (a change, a break-even change) to one decimal at least
  // (percent_number_text); empty when there is none.
  void percent(const std::optional<double>& value);
  // A percent computed, to one decimal as the screens show it; empty when there is none.
  void tenths(const std::optional<double>& value);
  void end_row();

 private:
  void separate();

  std::string& out_;
  bool row_started_ = false;
};

}  // namespace acrewise::whatif
