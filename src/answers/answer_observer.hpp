#pragma once
// What the readers did with each line they read, told to a tool that checks answer
// files: the columns a number was taken from, where the text answer began, why a line
// was refused, which word a yes/no or menu answer was taken as. The program itself
// passes no observer, and a reader then only tests a pointer; nothing is allocated.

#include <cstdint>
#include <optional>
#include <span>

#include "answers/reply_code.hpp"
#include "answers/yes_no.hpp"

namespace acrewise::answers {

// The messages with which ask_values refuses a line.
enum class Refusal : std::uint8_t {
  InvalidEntry,        // "Invalid entry.  Please retype from the beginning."
  NotEnoughValues,     // "Not enough values entered.  Please re-enter your data"
  IncorrectData,       // "Incorrect or invalid data."
  OptionNotAvailable,  // "That option is not available. Please enter data as requested."
  OutsideLimits,       // a "Limits for variable" line per number outside its limits
};

enum class LineUse : std::uint8_t {
  Accepted,  // the numbers and the text were taken
  Reply,     // a reply keyword or an empty line: `reply`
  Listing,   // OPTIONS or LIMITS: a listing, then a new line
  Refused,   // `refusal` was written, then a new line
};

// One line that ask_values has examined. Columns count from 1 as in the reply line.
struct ValuesLine {
  LineUse use = LineUse::Accepted;
  ReplyCode reply = ReplyCode::Accepted;    // with Reply
  Refusal refusal = Refusal::InvalidEntry;  // with Refused
  std::span<const float> values;            // the numbers taken from the line
  std::span<const float> lower_limits;      // as many as `values`
  std::span<const float> upper_limits;
  std::uint32_t outside = 0;     // with OutsideLimits: bit i for number i + 1
  int text_column = 0;           // with Accepted: where the text began (81: none
                                 // typed); 0 when no text is wanted
  std::int16_t text_length = 0;  // the characters of text wanted
};

// One line read by ask_yes_no.
struct YesNoLine {
  int first_column = 0;  // of the answer, from 1; 0 when the line holds none
  // The word recognised there, before it is capped at the caller's limit; none when
  // the answer is no word the reader knows.
  std::optional<YesNoReply> recognised;
  YesNoReply reply = YesNoReply::Yes;  // what the caller was given
  YesNoReply limit = YesNoReply::Yes;
};

// One line read by ask_menu_word.
struct MenuWordLine {
  int first_column = 0;  // of the answer, from 1; 0 when the line holds none
  std::int16_t letters = 0;
  // The position of the word recognised, word_count + 1 for none; 0 when the line
  // asked for the OPTIONS listing and another line is read.
  std::int16_t position = 0;
  std::int16_t word_count = 0;
};

class AnswerObserver {
 public:
  virtual ~AnswerObserver() = default;
  // ask_values took a number from the columns first to end - 1 of the line at hand.
  virtual void number_taken(int first, int end) = 0;
  virtual void values_line(const ValuesLine& line) = 0;
  virtual void yes_no_line(const YesNoLine& line) = 0;
  virtual void menu_word_line(const MenuWordLine& line) = 0;
  // pause_for_enter read a line and looked at none of it.
  virtual void pause_line() = 0;
};

}  // namespace acrewise::answers
