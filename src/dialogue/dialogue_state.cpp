/*
 * Holds what the question states share: ask_numbers passes limits and room for the answers to the
 * reader, and follow turns a reply without an accepted answer into the next Step.
 */
#include "dialogue/dialogue_state.hpp"

#include <algorithm>

#include "answers/ask_values.hpp"

namespace acrewise::dialogue {

using answers::ReplyCode;

ReplyCode Dialogue::ask_numbers(std::initializer_list<float> lower,
                                std::initializer_list<float> upper, std::int32_t option_mask) {
  // Both lists need the same length, since the count and the span of values come from lower alone.
  std::copy(lower.begin(), lower.end(), lower_limits.begin());
  std::copy(upper.begin(), upper.end(), upper_limits.begin());
  const auto count = static_cast<std::int16_t>(lower.size());
  return answers::ask_values(
      console, count, std::span<const float>(lower_limits.data(), lower.size()),
      std::span<float>(values.data(), lower.size()),
      std::span<const float>(upper_limits.data(), upper.size()), 0, spare_text, option_mask);
}

Step follow(ReplyCode reply, State self, State on_stop, State on_back) {
  switch (reply) {
    case ReplyCode::Help:
      return {self, true};
    case ReplyCode::Stop:
      return {on_stop};
    case ReplyCode::Restart:
      return {State::RestartPoint};
    case ReplyCode::Back:
      return {on_back};
    case ReplyCode::Accepted:  // handled by the question itself
    case ReplyCode::EmptyLine:
    case ReplyCode::Repeat:
    case ReplyCode::Help2:
    case ReplyCode::Run:
      // None of these replies moves the dialogue on, so the question is asked again.
      return {self};
  }
  // Covers a reply value that no case lists.
  return {self};
}

}  // namespace acrewise::dialogue
