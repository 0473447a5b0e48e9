/*
 * Trims a crop's name for the texts and looks for a crop kind in it. The name is cut into runs of
 * ASCII letters, and the first run that begins with a known word decides, so "WHEAT CORN" is
 * wheat.
 */
#include "whatif/analysis/crop_text.hpp"

#include <algorithm>
#include <array>

#include "console/ascii.hpp"

namespace acrewise::whatif {

std::string trimmed_crop_name(const dialogue::Crop& crop) {
  const std::string_view name = crop.whole_name();
  const std::size_t end = name.find_last_not_of(' ');
  // A name that is empty or all blanks has no last character to keep and gives an empty string.
  return end == std::string_view::npos ? std::string() : std::string(name.substr(0, end + 1));
}

namespace {

struct KindWord {
  std::string_view word;
  dialogue::CropKind kind;
};
constexpr std::array<KindWord, 8> kind_words{{
    {"SUNFLOWER", dialogue::CropKind::Sunflowers},
    {"FLAX", dialogue::CropKind::Flax},
    {"SOY", dialogue::CropKind::Soybeans},
    {"WHEAT", dialogue::CropKind::Wheat},
    {"DURUM", dialogue::CropKind::Wheat},
    {"OAT", dialogue::CropKind::Oats},
    {"BARLEY", dialogue::CropKind::Barley},
    {"CORN", dialogue::CropKind::Corn},
}};

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<dialogue::CropKind> named_kind(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    if (!is_letter(name[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < name.size() && is_letter(name[end]))
      ++end;
    const std::string_view word = name.substr(at, end - at);
    for (const KindWord& kind : kind_words) {
      // std::equal below reads as many characters as the kind's word has, so a shorter word must
      // be skipped first.
      if (word.size() < kind.word.size()) continue;
      if (std::equal(kind.word.begin(), kind.word.end(), word.begin(),
                     [](char k, char c) { return k == ascii::to_upper(c); }))
        return kind.kind;
    }
    // Goes on after the whole word, so only beginnings count: "POPCORN" names nothing.
    at = end;
  }
  return std::nullopt;
}

}  // namespace acrewise::whatif
