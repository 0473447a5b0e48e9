/*
 * Builds CSV text in out_, row by row. Whatever adds a field goes through separate(), which puts a
 * comma before all but the first field of a row; end_row() ends the row and resets that state.
 */
#include "whatif/writers/csv.hpp"

#include "whatif/analysis/number_text.hpp"

namespace acrewise::whatif {

void CsvRows::separate() {
  if (row_started_) out_ += ',';
  row_started_ = true;
}

void CsvRows::field(std::string_view text) {
  separate();
  // Text with a comma, quote or line break is quoted and its quotes doubled: 5" pipe becomes "5""
  // pipe".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out_ += text;
    return;
  }
  out_ += '"';
  for (const char c : text) {
    if (c == '"') out_ += '"';
    out_ += c;
  }
  out_ += '"';
}

void CsvRows::field(double value) {
  separate();
  out_ += exact_text(value);
}

void CsvRows::field(const std::optional<double>& value) {
  if (value) {
    field(*value);
  } else {
    // The separator alone makes an empty field, so later columns keep their places: 1, no value, 2
    // gives 1,,2.
    separate();
  }
}

void CsvRows::money(double value) {
  separate();
  out_ += cents_text(value);
}

void CsvRows::money(const std::optional<double>& value) {
  if (value) {
    money(*value);
  } else {
    separate();
  }
}

void CsvRows::tenths(const std::optional<double>& value) {
  separate();
  if (value) out_ += tick_text(*value, 1);
}

void CsvRows::percent(const std::optional<double>& value) {
  separate();
  if (value) out_ += percent_number_text(*value);
}

void CsvRows::end_row() {
  out_ += "\r\n";
  row_started_ = false;
}

}  // namespace acrewise::whatif
