#include "whatif/check/check.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "answers/answer_observer.hpp"
#include "answers/answer_texts.hpp"
#include "console/console.hpp"
#include "console/editing.hpp"
#include "dialogue/question_flow.hpp"
#include "whatif/analysis/computation_inputs.hpp"
#include "whatif/analysis/crop_text.hpp"

namespace acrewise::whatif {
namespace {

using answers::LineUse;
using answers::Refusal;
using answers::YesNoReply;
using dialogue::CropKind;
using dialogue::FarmPlan;
using dialogue::State;

// ASCII only, whatever the locale.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::string_view trim(std::string_view text, std::string_view blanks = " ") {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A piece of an answer line between single quotes, with what a terminal or a JSON
// reader should not get as it is (control characters, bytes beyond ASCII) written
// as escapes.
std::string quoted(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "'";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7f) {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '\'';
  return out;
}

// A number as the reader took it, in the program's own F editing with a single
// item's seven significant digits, without the zeros after them.
std::string number_text(float value) {
  std::array<char, console::max_field_width> field{};
  console::edit_real(static_cast<double>(value), true, field.size(), 7, field.data());
  std::string_view digits = trim(std::string_view(field.data(), field.size()));
  digits = digits.substr(0, digits.find_last_not_of('0') + 1);
  if (!digits.empty() && digits.back() == '.') digits.remove_suffix(1);
  std::string text;
  if (!digits.empty() && digits.front() == '-') {
    text += '-';
    digits.remove_prefix(1);
  }
  // F editing shows no digit before the point of a value below 1.
  if (digits.empty() || digits.front() == '.') text += '0';
  text += digits;
  return text == "-0" ? std::string("0") : text;
}

// "5", "45 and 10", "100, 30, 3 and 50".
std::string listed(std::span<const std::string> items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

std::string control_name(char c) {
  switch (c) {
    case '\t':
      return "a tab";
    case '\x1b':
      return "an escape";
    case '\0':
      return "a NUL";
    case '\r':
      return "a carriage return";
    default:
      break;
  }
  static constexpr char hex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("control character 0x") + hex[byte >> 4] + hex[byte & 15];
}

// The text of a message of the readers: its one record, without the control character.
std::string_view record_text(const console::FormatView& format) {
  return format.image;
}

// The readers' limits line for one number, its runs of blanks closed up.
std::string limits_text(int variable, float lower, float upper) {
  const console::FormatView& format = answers::fmt_limits_for_variable;
  static_assert(answers::fmt_limits_for_variable.image.size() <= console::max_record);
  std::array<char, console::max_record> image{};
  std::copy(format.image.begin(), format.image.end(), image.begin());
  console::edit_field(image.data(), format.fields[0], static_cast<std::int16_t>(variable));
  console::edit_field(image.data(), format.fields[1], lower);
  console::edit_field(image.data(), format.fields[2], upper);
  std::string text;
  for (const char c : trim(std::string_view(image.data(), format.image.size()))) {
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  }
  return text;
}

std::string refusal_text(const answers::ValuesLine& line) {
  switch (line.refusal) {
    case Refusal::InvalidEntry:
      return std::string(record_text(answers::fmt_invalid_entry));
    case Refusal::NotEnoughValues:
      return std::string(record_text(answers::fmt_not_enough_values));
    case Refusal::IncorrectData:
      return std::string(record_text(answers::fmt_incorrect_data));
    case Refusal::OptionNotAvailable:
      return std::string(record_text(answers::fmt_option_not_available));
    case Refusal::OutsideLimits: {
      std::string text;
      for (std::size_t i = 0; i < line.values.size() && i < 32; ++i) {
        if ((line.outside >> i & 1) == 0) continue;
        text += limits_text(static_cast<int>(i + 1), line.lower_limits[i], line.upper_limits[i]);
        text += "  ";
      }
      return text + std::string(record_text(answers::fmt_reenter_line));
    }
  }
  return {};
}

// Findings pass through here on their way to the sink. A few are found after later
// lines' (a crop's kind once the step has stored it; an uncomputed answer when the run
// ends), so those from `held_from` on wait; the rest go out in order at once.
class OrderedFindings {
 public:
  explicit OrderedFindings(FindingSink& sink) : sink_(sink) {}

  void add(Finding finding) { held_.push_back(std::move(finding)); }

  // Sends every finding held for a line before `line`.
  void release_before(std::size_t line) {
    if (held_.empty() || line <= released_before_) return;
    released_before_ = line;
    std::stable_sort(held_.begin(), held_.end(), [](const Finding& a, const Finding& b) {
      return a.line != b.line ? a.line < b.line : a.kind < b.kind;
    });
    std::size_t sent = 0;
    while (sent < held_.size() && held_[sent].line < line)
      sink_.finding(held_[sent++]);
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(sent));
  }

  void release_all() {
    released_before_ = 0;
    release_before(static_cast<std::size_t>(-1));
  }

 private:
  FindingSink& sink_;
  std::vector<Finding> held_;
  std::size_t released_before_ = 0;
};

class Watcher final : public dialogue::ReplayWatcher {
 public:
  explicit Watcher(OrderedFindings& findings) : findings_(findings) {}

  std::size_t lines_read() const { return line_number_; }

  // console::LineListener
  bool line_delivered(const console::DeliveredLine& line) override {
    // What changed the plan before this line came with the lines before it.
    note_plan();
    line_state_ = state_;
    ++line_number_;
    // Nothing more is found for the lines before this one, but for an answer that may
    // yet prove uncomputed.
    findings_.release_before(stale_from_ != 0 ? std::min(stale_from_, line_number_) : line_number_);
    length_ = line.bytes.size();
    std::copy(line.bytes.begin(), line.bytes.end(), line_.begin());
    cut_ = line.cut;
    numbers_ = 0;
    note_controls();
    return true;
  }

  // answers::AnswerObserver
  void number_taken(int first, int end) override {
    if (numbers_ < spans_.size()) spans_[numbers_] = {first, end};
    ++numbers_;
  }

  void values_line(const answers::ValuesLine& seen) override {
    switch (seen.use) {
      case LineUse::Refused:
        add(FindingKind::Refused,
            quoted(trim(line())) + " at " + question() + ": \"" + refusal_text(seen) + "\"");
        return;
      case LineUse::Reply:
        // Five blanks in front make any line an empty one.
        if (seen.reply == answers::ReplyCode::EmptyLine && !trim(line()).empty())
          add(FindingKind::Refused, quoted(trim(line())) + " at " + question() +
                                        " is taken as an empty line, its first five columns "
                                        "being blank: the question was asked again");
        return;
      case LineUse::Listing:
        return;
      case LineUse::Accepted:
        break;
    }
    note_commas(seen);
    const std::size_t taken_end = numbers_ > 0 ? column_index(spans_[taken_spans() - 1].end) : 0;
    if (seen.text_length > 0) {
      // A text answer runs on from its first column for as many characters as wanted,
      // within the 80 columns the reader looks at.
      const std::size_t text_first = column_index(seen.text_column);
      const std::size_t text_end =
          std::min<std::size_t>(text_first + static_cast<std::size_t>(seen.text_length), 80);
      if (text_first < text_end) {
        const std::string_view typed = trim(from(text_first));
        const std::string_view kept =
            trim(line().substr(std::min(text_first, length_),
                               std::min(text_end, length_) - std::min(text_first, length_)));
        const std::string_view rest = trim(from(text_end));
        if (!trim(rest, " ,").empty() || cut_) {
          add(FindingKind::Ignored,
              quoted(typed) + " was read as the name " + quoted(kept) + "; " + ignored_text(rest));
        }
        if (state_ == State::CropList) crop_line_ = line_number_;
        return;
      }
    }
    const std::string_view rest = trim(from(taken_end));
    if (trim(rest, " ,").empty() && !cut_) {
      if (state_ == State::CropList) crop_line_ = line_number_;
      return;
    }
    std::vector<std::string> values;
    for (const float value : seen.values)
      values.push_back(number_text(value));
    add(FindingKind::Ignored,
        quoted(trim(line())) + " was read as " + listed(values) + "; " + ignored_text(rest));
    if (state_ == State::CropList) crop_line_ = line_number_;
  }

  void yes_no_line(const answers::YesNoLine& seen) override {
    if (seen.first_column == 0) return;
    if (!seen.recognised) {
      add(FindingKind::Refused, quoted(trim(line())) + " at " + question() +
                                    " is no answer it knows: the question was asked again");
      return;
    }
    if (*seen.recognised > seen.limit && *seen.recognised != YesNoReply::Options) {
      add(FindingKind::Refused, quoted(trim(line())) + " is not taken at " + question() +
                                    ": the question was asked again");
      return;
    }
    note_first_word(column_index(seen.first_column));
  }

  void menu_word_line(const answers::MenuWordLine& seen) override {
    if (seen.first_column == 0) {
      if (!trim(line()).empty())
        add(FindingKind::Refused, quoted(trim(line())) + " at " + question() +
                                      ": an answer must begin within the first five "
                                      "columns, and the question was asked again");
      return;
    }
    if (seen.position == 0) return;  // the OPTIONS listing
    if (seen.position > seen.word_count) {
      add(FindingKind::Refused, quoted(trim(line())) + " at " + question() +
                                    " is no word it knows: the question was asked again");
      return;
    }
    note_first_word(column_index(seen.first_column));
    // The report of RUN shows the last computation.
    if (state_ == State::ReportChoice && stale_from_ != 0) stale_reports_.push_back(line_number_);
  }

  void pause_line() override {
    const std::string_view typed = trim(line());
    if (typed.empty() && !cut_) return;
    add(FindingKind::Ignored,
        quoted(typed) + " answers the pause \"Press ENTER key to continue ...\" and was ignored");
  }

  // dialogue::RunObserver
  void computed(const FarmPlan& plan, const dialogue::RentBidResult&) override {
    // This computation includes every answer stored so far, whatever reports came
    // before it.
    stale_from_ = 0;
    stale_reports_.clear();
    computed_plan_ = plan;
    computed_ = true;
  }

  void moving_to(dialogue::Step step, const FarmPlan& plan) override {
    plan_ = &plan;
    if (crop_line_ != 0) note_crop(plan);
    state_ = step.state;
    entry_ = step.entry;
    crop_count_ = plan.crop_count;
    note_plan();
    if (step.state == State::End || step.state == State::PauseEnded) close_stale(true);
  }

 private:
  struct Span {
    int first = 0;
    int end = 0;
  };

  std::string_view line() const { return {line_.data(), length_}; }
  // The characters from index `at` (column at + 1) to the line's end.
  std::string_view from(std::size_t at) const { return at < length_ ? line().substr(at) : ""; }
  static std::size_t column_index(int column) { return column > 0 ? column - 1u : 0u; }
  std::size_t taken_spans() const { return std::min(numbers_, spans_.size()); }

  std::string question() const { return std::string(dialogue::state_name(state_)); }

  std::string ignored_text(std::string_view rest) const {
    if (rest.empty()) return "what follows column 126 was ignored";
    return quoted(rest) + (cut_ ? " and what follows column 126 were ignored" : " was ignored");
  }

  void add(FindingKind kind, std::string message, std::size_t line = 0) {
    findings_.add({line != 0 ? line : line_number_, kind, std::move(message)});
  }

  void note_controls() {
    std::vector<std::string> found;
    std::size_t count = 0;
    for (std::size_t i = 0; i < length_; ++i) {
      if (!is_control(line_[i])) continue;
      if (++count <= 3)
        found.push_back(control_name(line_[i]) + " at column " + std::to_string(i + 1));
    }
    if (count == 0) return;
    if (count > 3) found.push_back(std::to_string(count - 3) + " more");
    add(FindingKind::Control,
        listed(found) + (count == 1 ? ", taken as an ordinary character, not as a blank"
                                    : ", taken as ordinary characters, not as blanks"));
  }

  // Numbers that follow each other across a comma with a digit on both sides.
  void note_commas(const answers::ValuesLine& seen) {
    const std::size_t count = std::min(taken_spans(), seen.values.size());
    std::size_t start = 0;
    for (std::size_t i = 1; i <= count; ++i) {
      const bool joined = i < count && joined_by_comma(spans_[i - 1], spans_[i]);
      if (joined) continue;
      if (i - start > 1) {
        const std::size_t first = column_index(spans_[start].first);
        const std::size_t end = column_index(spans_[i - 1].end);
        std::vector<std::string> values;
        for (std::size_t k = start; k < i; ++k)
          values.push_back(number_text(seen.values[k]));
        add(FindingKind::Comma,
            quoted(line().substr(first, end - first)) + " was read as " + listed(values));
      }
      start = i;
    }
  }

  bool joined_by_comma(Span left, Span right) const {
    const std::size_t comma = column_index(left.end);
    return right.first == left.end + 1 && comma > 0 && comma + 1 < length_ && line_[comma] == ',' &&
           is_digit(line_[comma - 1]) && is_digit(line_[comma + 1]);
  }

  // A yes/no or menu answer is its first word; a further word was meant for something.
  void note_first_word(std::size_t first) {
    std::size_t end = first;
    while (end < length_ && line_[end] != ' ' && line_[end] != ',')
      ++end;
    const std::string_view rest = trim(from(end));
    if (trim(rest, " ,").empty() && !cut_) return;
    add(FindingKind::Ignored, quoted(trim(line())) + " was read as " +
                                  quoted(line().substr(first, end - first)) + "; " +
                                  ignored_text(rest));
  }

  // The crop line just taken, as the dialogue stored it (or did not).
  void note_crop(const FarmPlan& plan) {
    const std::size_t line = crop_line_;
    crop_line_ = 0;
    // The list starts empty unless the step reads its next line.
    if (entry_ == dialogue::Entry::Resume &&
        static_cast<std::size_t>(crop_count_) == dialogue::max_crops) {
      add(FindingKind::Refused,
          quoted(trim(this->line())) + " at " + question() +
              ": \"Only 20 crops can be entered.  Enter STOP to end the crop list.\"",
          line);
      return;
    }
    const dialogue::Crop& crop = plan.crops[static_cast<std::size_t>(plan.crop_count - 1)];
    const std::string_view name = trim(std::string_view(crop.name.data(), 20));
    if (name.empty()) return;
    if (is_digit(crop.name[0])) {
      add(FindingKind::CropKind,
          quoted(name) + " begins with a digit: it is taken as " +
              std::string(crop_kind_text(crop.kind)) +
              " (a number after the four is part of the name)",
          line);
      return;
    }
    const std::optional<CropKind> named = named_kind(name);
    if (crop.kind == CropKind::Other && named) {
      add(FindingKind::CropKind,
          quoted(name) + " is taken as other crops, not " + std::string(crop_kind_text(*named)) +
              " (a crop's kind comes from the first two letters of its name)",
          line);
    }
  }

  // Whether the plan still has the figures of the last computation; the line read last
  // is where it stopped having them.
  void note_plan() {
    if (!computed_ || plan_ == nullptr) return;
    if (same_computation_inputs(*plan_, computed_plan_)) {
      close_stale(false);
    } else if (stale_from_ == 0 && line_number_ > 0) {
      stale_from_ = line_number_;
      stale_text_ = std::string(trim(line()));
      stale_question_ = line_state_;
    }
  }

  // An answer stored after the last computation, and not taken back, is missing from the
  // figures of every report made while it stands and from those at the end of the run.
  void close_stale(bool run_ended) {
    if (stale_from_ != 0 && (run_ended || !stale_reports_.empty())) {
      std::vector<std::string> reports;
      for (const std::size_t at : stale_reports_)
        reports.push_back(std::to_string(at));
      std::string missing;
      if (!stale_reports_.empty())
        missing = std::string(stale_reports_.size() == 1 ? "the report at line "
                                                         : "the reports at lines ") +
                  listed(reports);
      if (run_ended) {
        if (!missing.empty()) missing += " and ";
        missing += "the figures at the end of the run";
      }
      add(FindingKind::Uncomputed,
          quoted(stale_text_) + " at " + std::string(dialogue::state_name(stale_question_)) +
              " came after the last computation of the rent bid: " + missing +
              (!run_ended && stale_reports_.size() == 1 ? " does" : " do") +
              " not include it (leave the change menu with STOP, not BACK, to compute them)",
          stale_from_);
    }
    stale_from_ = 0;
    stale_reports_.clear();
  }

  OrderedFindings& findings_;

  std::size_t line_number_ = 0;
  std::array<char, console::max_line> line_{};
  std::size_t length_ = 0;
  bool cut_ = false;
  std::array<Span, 20> spans_{};
  std::size_t numbers_ = 0;

  const FarmPlan* plan_ = nullptr;  // the run's plan, once the first step is under way
  State state_ = State::DescriptionOffer;
  dialogue::Entry entry_ = dialogue::Entry::Ask;
  State line_state_ = State::DescriptionOffer;  // the state that read the line at hand
  std::int16_t crop_count_ = 0;                 // as the step at hand began
  std::size_t crop_line_ = 0;                   // a crop line taken, not yet seen stored

  bool computed_ = false;
  FarmPlan computed_plan_;
  std::size_t stale_from_ = 0;  // the first line of answers the figures do not include
  std::string stale_text_;
  State stale_question_ = State::DescriptionOffer;
  std::vector<std::size_t> stale_reports_;
};

// Index just past the `count`-th line feed of `bytes`, or none when it has fewer.
std::optional<std::size_t> after_lines(std::string_view bytes, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t feed = bytes.find('\n', at);
    if (feed == std::string_view::npos) return std::nullopt;
    at = feed + 1;
  }
  return at;
}

}  // namespace

std::string_view kind_name(FindingKind kind) {
  switch (kind) {
    case FindingKind::Refused:
      return "refused";
    case FindingKind::Ignored:
      return "ignored";
    case FindingKind::Comma:
      return "comma";
    case FindingKind::CropKind:
      return "crop-kind";
    case FindingKind::Control:
      return "control";
    case FindingKind::Uncomputed:
      return "uncomputed";
    case FindingKind::Error:
      return "error";
    case FindingKind::Percent:
      return "percent";
  }
  return "?";
}

const dialogue::Replay& check_answers(dialogue::Replayer& replayer, std::string_view answers,
                                      FindingSink& sink) {
  OrderedFindings findings(sink);
  Watcher watcher(findings);
  const dialogue::Replay& replay = replayer.run(answers, &watcher);
  findings.release_all();

  // Lines after the one that ended the run are never read.
  if (const std::optional<std::size_t> rest = after_lines(answers, watcher.lines_read())) {
    const std::string_view unread = answers.substr(*rest);
    if (unread.find_first_not_of(" \r\n") != std::string_view::npos) {
      const std::size_t lines = static_cast<std::size_t>(
          std::count(unread.begin(), unread.end(), '\n') + (unread.back() != '\n' ? 1 : 0));
      sink.finding(
          {watcher.lines_read() + 1, FindingKind::Ignored,
           "the run ended at line " + std::to_string(watcher.lines_read()) + ": " +
               (lines == 1 ? std::string("this line is")
                           : "this line and the " + std::to_string(lines - 1) + " after it are") +
               " never read"});
    }
  }
  return replay;
}

const dialogue::Replay& check_answers(dialogue::Replayer& replayer, std::string_view answers,
                                      std::vector<Finding>& findings) {
  struct Appended final : FindingSink {
    explicit Appended(std::vector<Finding>& to) : to(to) {}
    void finding(const Finding& finding) override { to.push_back(finding); }
    std::vector<Finding>& to;
  } appended(findings);
  return check_answers(replayer, answers, appended);
}

AnswerNotes answer_notes(std::span<const Finding> findings, std::size_t shown) {
  AnswerNotes notes;
  std::size_t last_line = 0;
  for (const Finding& finding : findings) {
    if (notes.lines == 0 || finding.line != last_line) ++notes.lines;
    last_line = finding.line;
    if (notes.first.size() < shown) {
      notes.first.push_back(std::to_string(finding.line) + ": " +
                            std::string(kind_name(finding.kind)) + ": " + finding.message);
    } else {
      notes.more = true;
    }
  }
  return notes;
}

}  // namespace acrewise::whatif
