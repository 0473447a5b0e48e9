// The what-if panel's view made natively, for the browser tests to hold the page's
// figures to: `page_view_native FILE FIELDS` writes the view of FILE (a tract file when
// its name ends in .toml, an answer file otherwise) for FIELDS, a JSON object of the
// fields' texts by name, as the page passes them. Text is measured at a fixed width
// per character: the chart is not what is compared.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "page/whatif_panel.hpp"

namespace {

class FixedMeasure final : public acrewise::whatif::TextMeasure {
 public:
  acrewise::whatif::TextSize measure(std::string_view text,
                                     const acrewise::whatif::TextStyle& style) const override {
    return {0.6 * style.size * static_cast<double>(text.size()), 1.2 * style.size};
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: page_view_native FILE FIELDS\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  acrewise::page::TypedFields typed;
  if (!typed.read(argv[2])) {
    std::cerr << "FIELDS is not a JSON object\n";
    return 2;
  }
  const std::string file = argv[1];
  const acrewise::page::PanelSource source{bytes, file, file.ends_with(".toml")};
  std::string out;
  const FixedMeasure measure;
  if (!acrewise::page::panel_output(source, typed.fields(), acrewise::page::PanelOutput::View,
                                    measure, out))
    return 1;
  std::cout << out << '\n';
  return 0;
}
