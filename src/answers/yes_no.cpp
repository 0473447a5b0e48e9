/*
 * Turns one typed line into a reply code, and holds the screen until a line is entered. ask_yes_no
 * prompts, reads up to 20 characters, skips leading blanks and commas, and has classify_yes_no
 * match the rest against the keywords. It then puts the limit in place of an unknown answer or a
 * higher code, and told reports to the observer and passes the reply through. There is no second
 * round: after OPTIONS the listing is written and the call returns.
 */
#include "answers/yes_no.hpp"

#include <cassert>
#include <optional>
#include <string_view>

#include "answers/answer_observer.hpp"
#include "answers/prompt.hpp"
#include "console/ascii.hpp"

namespace acrewise::answers {
namespace {

using console::format_text;

// Past position 20 the line counts as blanks.
bool starts_with(const std::array<char, 20>& line, std::size_t first, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    // No keyword contains a blank, so one cut off by the end of the line does not match: STOP
    // typed from index 18 fails at its third letter.
    const char c = first + i < line.size() ? line[first + i] : ' ';
    if (c != word[i]) return false;
  }
  return true;
}

void list_yes_no_options(console::Console& console, YesNoReply limit) {
  static constexpr auto fmt_options = format_text<"(' Options: ')">;
  static constexpr auto fmt_yes = format_text<"('    (Y)ES')">;
  static constexpr auto fmt_no = format_text<"('    (N)O')">;
  static constexpr auto fmt_stop = format_text<"('    STOP')">;
  static constexpr auto fmt_help = format_text<"('    HELP')">;
  static constexpr auto fmt_repeat = format_text<"('    REPEAT')">;
  static constexpr auto fmt_restart = format_text<"('    RESTART')">;
  static constexpr auto fmt_back = format_text<"('    BACK')">;
  static constexpr auto fmt_run = format_text<"('    RUN')">;
  // The entry at an index must be the reply whose code is one higher, since the listing is cut off
  // by code.
  static constexpr console::CheckedFormat<> keyword_lines[] = {
      fmt_yes, fmt_no, fmt_stop, fmt_help, fmt_repeat, fmt_restart, fmt_back, fmt_run};
  write_format(console, fmt_options);
  // A limit of 3 gives 2, so only YES and NO are listed; the limit's own keyword is left out.
  const auto below = static_cast<std::size_t>(limit) - 1;
  for (std::size_t code = 0; code < below && code < std::size(keyword_lines); ++code) {
    write_format(console, keyword_lines[code]);
  }
}

// Folds `line` to upper case from `first` on and classifies it; OPTIONS writes the
// listing of the keywords below `limit`. None for an answer it does not know (the
// caller gives `limit` then, and caps a higher code at `limit`).
std::optional<YesNoReply> classify_yes_no(console::Console& console, YesNoReply limit,
                                          std::array<char, 20>& line, std::size_t first) {
  for (std::size_t i = first; i < line.size(); ++i) {
    line[i] = ascii::to_upper(line[i]);
  }
  struct Keyword {
    std::string_view word;
    YesNoReply reply;
  };
  // Only the beginning has to agree, so YELLOW is Yes and STOPPED is Stop, but REP is unknown. No
  // entry begins with another, so their order does not affect the result; a new keyword that
  // breaks this would depend on its place.
  static constexpr Keyword keywords[] = {
      {"Y", YesNoReply::Yes},     {"N", YesNoReply::No},          {"STOP", YesNoReply::Stop},
      {"HELP", YesNoReply::Help}, {"REPEAT", YesNoReply::Repeat}, {"RESTART", YesNoReply::Restart},
      {"BACK", YesNoReply::Back}, {"RUN", YesNoReply::Run},       {"OPTIONS", YesNoReply::Options},
  };
  for (const Keyword& keyword : keywords) {
    if (!starts_with(line, first, keyword.word)) continue;
    if (keyword.reply == YesNoReply::Options) list_yes_no_options(console, limit);
    return keyword.reply;
  }
  return std::nullopt;
}

YesNoReply told(AnswerObserver* observer, std::size_t first, std::optional<YesNoReply> recognised,
                YesNoReply reply, YesNoReply limit) {
  if (observer != nullptr)
    observer->yes_no_line({static_cast<int>(first), recognised, reply, limit});
  return reply;
}

}  // namespace

YesNoReply ask_yes_no(console::Console& console, YesNoReply limit, AnswerObserver* observer) {
  assert(limit >= YesNoReply::Yes && limit <= YesNoReply::Options);
  static constexpr auto fmt_read = format_text<"(A20)">;
  write_prompt(console);
  std::array<char, 20> line;
  line.fill(' ');
  // The observer is not told here, as no line was read.
  if (read_format(console, fmt_read, line) == console::ReadOutcome::EndOfInput) return limit;
  std::size_t first = 0;
  while (first < line.size() && (line[first] == ' ' || line[first] == ','))
    ++first;
  // Position 0 stands for an empty line; otherwise first + 1 gives the column counted from 1.
  if (first == line.size()) return told(observer, 0, std::nullopt, limit, limit);
  const std::optional<YesNoReply> recognised = classify_yes_no(console, limit, line, first);
  const YesNoReply reply = recognised.value_or(limit);
  // With limit No, the answer stop is reported as recognised Stop but returned as No.
  return told(observer, first + 1, recognised, reply > limit ? limit : reply, limit);
}

PauseOutcome pause_for_enter(console::Console& console, AnswerObserver* observer) {
  static constexpr auto fmt_pause = format_text<"(' ',47X,'Press ENTER key to continue ...')">;
  static constexpr auto fmt_read = format_text<"(A1)">;
  write_format(console, fmt_pause);
  // The buffer is left unset because its contents are not looked at; only the outcome of the read
  // matters.
  std::array<char, 4> scratch;
  if (read_format(console, fmt_read, scratch) == console::ReadOutcome::EndOfInput)
    return PauseOutcome::EndOfInput;
  if (observer != nullptr) observer->pause_line();
  return PauseOutcome::Continued;
}

}  // namespace acrewise::answers
