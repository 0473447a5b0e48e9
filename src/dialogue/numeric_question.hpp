#pragma once
// A question answered with numbers, declared as its row of the transition tables: its
// texts, the limits of its numbers, the optional keywords it offers, and where each
// reply leads. ask_numeric() is the one place where such a question is asked and its
// reply turned into the next Step.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "answers/ask_values.hpp"
#include "answers/keywords.hpp"
#include "console/console.hpp"
#include "dialogue/dialogue_state.hpp"

namespace acrewise::dialogue {

// The option masks the questions pass: REPEAT and BACK, or REPEAT alone.
inline constexpr std::int32_t offer_repeat_and_back = 11;
inline constexpr std::int32_t offer_repeat = 1;

template <std::size_t Count>
using Numbers = std::array<float, Count>;

// A question's row. `Items` are what its texts show besides literals (the crop name of
// the feed grain question). HELP writes the help texts, then the question; an empty
// line and REPEAT ask the question again; RESTART goes to the restart point; the other
// replies lead where the row says. BACK is taken only where the option mask offers it,
// so a row has an `on_back` exactly then (checked by `question`).
template <std::size_t Count, class... Items>
struct NumericQuestion {
  console::CheckedFormat<Items...> text;
  console::CheckedFormat<Items...> help;
  std::optional<console::CheckedFormat<Items...>> more_help = std::nullopt;  // a second text
  Numbers<Count> lower;                                                      // inclusive limits
  Numbers<Count> upper;
  std::int32_t option_mask;
  // Stores the accepted numbers and says where to go next.
  Step (*on_accepted)(Dialogue& d, const Numbers<Count>& numbers);
  State on_stop;
  std::optional<State> on_back = std::nullopt;
};

namespace detail {
void back_exit_disagrees_with_the_option_mask();  // never defined: a build error
}  // namespace detail

// A row as declared, once its exits are seen to agree with its option mask.
template <std::size_t Count, class... Items>
consteval NumericQuestion<Count, Items...> question(NumericQuestion<Count, Items...> row) {
  if (row.on_back.has_value() != answers::offers(row.option_mask, answers::ReplyOption::Back))
    detail::back_exit_disagrees_with_the_option_mask();
  return row;
}

// Asks `row` and returns where its reply leads. `again` is the step that asks it again
// (question 4 asks again at the crop at hand); its state with Entry::Help writes the
// help first. `items` are shown by the texts.
template <std::size_t Count, class... Items>
Step ask_numeric(Dialogue& d, const NumericQuestion<Count, Items...>& row, Step again, Entry entry,
                 std::type_identity_t<Items>... items) {
  if (entry == Entry::Help) {
    write_format(d.console, row.help, items...);
    if (row.more_help) write_format(d.console, *row.more_help, items...);
  }
  write_format(d.console, row.text, items...);
  Numbers<Count> numbers{};
  const answers::ReplyCode reply = answers::ask_values(
      d.console, static_cast<std::int16_t>(Count), row.lower, numbers, row.upper, 0,
      std::span<char>(d.spare_text), row.option_mask, d.answers_observer);
  switch (reply) {
    case answers::ReplyCode::Accepted:
      return row.on_accepted(d, numbers);
    case answers::ReplyCode::Help:
      return {again.state, Entry::Help};
    case answers::ReplyCode::EmptyLine:
    case answers::ReplyCode::Repeat:
      return again;
    case answers::ReplyCode::Stop:
      return {row.on_stop};
    case answers::ReplyCode::Restart:
      return {State::RestartPoint};
    case answers::ReplyCode::Back:
      assert(row.on_back.has_value());  // the reader refuses BACK where it is not offered
      return {row.on_back.value_or(again.state)};
    case answers::ReplyCode::Help2:  // never offered by the reader
    case answers::ReplyCode::Run:    // offered by no question
      return again;
  }
  return again;
}

}  // namespace acrewise::dialogue
