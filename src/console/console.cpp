#include "console/console.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "console/editing.hpp"

namespace acrewise::console {
namespace {

constexpr char end_of_file_char = 26;  // Ctrl-Z
constexpr std::string_view new_line = "\r\n";

void edit_item(const FormatItem& item, unsigned width, unsigned decimals, char* field) {
  switch (item.kind) {
    case ItemKind::Text:
      edit_text(item.text, width, field);
      break;
    case ItemKind::Single:
      edit_real(static_cast<double>(item.single), true, width, decimals, field);
      break;
    case ItemKind::Double:
      edit_real(item.real, false, width, decimals, field);
      break;
    case ItemKind::Integer:
      edit_integer(item.integer, width, field);
      break;
  }
}

}  // namespace

Console::Console(ConsoleDevice& device) : device_(device) {
  record_.fill(' ');
}

Console::~Console() = default;

void Console::send(const char* data, std::size_t size) {
  if (output_failed_ || size == 0) return;
  if (!device_.write(data, size)) output_failed_ = true;
}

void Console::put(const char* data, std::size_t size) {
  if (size <= out_.size() - out_used_) [[likely]] {
    std::memcpy(out_.data() + out_used_, data, size);
    out_used_ += size;
    return;
  }
  while (size > 0) {
    if (out_used_ == out_.size()) flush();
    const std::size_t room = std::min(size, out_.size() - out_used_);
    std::memcpy(out_.data() + out_used_, data, room);
    out_used_ += room;
    data += room;
    size -= room;
  }
}

void Console::flush() {
  send(out_.data(), out_used_);
  out_used_ = 0;
}

// Puts records written whole into the output buffer when there is room for them: the
// first record's control character `control`, whose bytes are `opening` on a complete
// line, and `rest`, the records' other bytes. Returns where `rest` now stands;
// nullptr, with nothing written, when there is no room.
char* Console::put_whole(char control, const ControlBytes& opening, std::string_view rest,
                         bool held) {
  // The control bytes are copied in their fixed slot.
  if (out_.size() - out_used_ < ControlBytes{}.bytes.size() + rest.size()) return nullptr;
  char* to = out_.data() + out_used_;
  if (state_.line_complete) {
    std::memcpy(to, opening.bytes.data(), opening.bytes.size());
    to += opening.size;
  } else {
    *to++ = control;  // the open line goes on with all of the record
  }
  std::memcpy(to, rest.data(), rest.size());
  out_used_ = static_cast<std::size_t>(to - out_.data()) + rest.size();
  state_.last_action = ConsoleAction::Output;
  state_.line_complete = !held;
  return to;
}

char* Console::copy_image(const FormatView& format) {
  assert(format.laid_out);
  const bool after_output = state_.last_action == ConsoleAction::Output;
  return put_whole(format.first_control, format.opening[after_output ? 1 : 0], format.image,
                   format.held);
}

void Console::write(const FormatView& format, std::span<const FormatItem> items) {
  if (format.laid_out && items.size() == format.fields.size()) {
    if (char* const image = copy_image(format)) {
      for (std::size_t i = 0; i < items.size(); ++i) {
        const Field& field = format.fields[i];
        edit_item(items[i], field.width, field.decimals, image + field.offset);
      }
      return;
    }
  }
  if (format.item_is_record && items.size() == 1) {
    const std::string_view text = items[0].text;
    if (!text.empty() && text.size() <= max_record &&
        put_whole(text[0], control_bytes(text[0], state_.last_action == ConsoleAction::Output),
                  text.substr(1), format.held) != nullptr)
      return;
  }
  write_elements(format, items);
}

void Console::write_elements(const FormatView& format, std::span<const FormatItem> items) {
  std::size_t next = 0;
  bool held = false;
  bool has_data = false;
  for (;;) {
    for (const Op& op : format.ops) {
      if (is_data(op.code)) {
        has_data = true;
        if (next == items.size()) goto finished;
        place_item(op, items[next++]);
        held = false;
        continue;
      }
      switch (op.code) {
        case OpCode::Literal:
          place(format.pool + op.offset, op.width);
          break;
        case OpCode::Skip:
          position_ += op.width;
          break;
        case OpCode::Tab:
          position_ = op.width;
          break;
        case OpCode::EndRecord:
          end_record();
          break;
        case OpCode::Hold:
        case OpCode::Real:
        case OpCode::Integer:
        case OpCode::Text:
          break;
      }
      held = op.code == OpCode::Hold;
    }
    if (next == items.size() || !has_data) break;
    end_record();  // the text is used again for the remaining items
  }
finished:
  end_record();
  state_.line_complete = !held;
}

void Console::place_item(const Op& op, const FormatItem& item) {
  if (op.code == OpCode::Text && op.width == 0) {
    place(item.text.data(), item.text.size());
    return;
  }
  std::array<char, max_record> field;  // Aw the widest: max_field_width <= max_record
  assert(op.width <= field.size());
  edit_item(item, op.width, op.decimals, field.data());
  place(field.data(), op.width);
}

// Puts characters at the current position and moves it on. Positions passed by a
// move become blanks, since the piece is kept blank beyond its extent, also before
// an empty item; a piece goes out whole when what is placed lies beyond it, and
// characters for positions of a piece already shown (after a move back) are lost.
void Console::place(const char* text, std::size_t size) {
  std::size_t at = position_;
  const std::size_t end = position_ + size;
  position_ = end;
  if (end <= piece_base_) return;  // all of it falls in pieces already shown
  if (at <= piece_base_) {
    text += piece_base_ + 1 - at;
    at = piece_base_ + 1;
  }
  for (;;) {
    const std::size_t piece_end = piece_base_ + max_record + 1;  // the next piece's first position
    if (at < piece_end) {
      const std::size_t count = std::min(end, piece_end) - at;
      if (count > 0) std::memcpy(record_.data() + (at - piece_base_ - 1), text, count);
      text += count;
      at += count;
      extent_ = std::max(extent_, at - piece_base_ - 1);
      if (at == end) return;
    }
    show_piece(max_record);
    std::memset(record_.data(), ' ', extent_);
    extent_ = 0;
    piece_base_ += max_record;
  }
}

// Shows positions 1..extent of the piece: the first piece of a record that starts a
// line begins with its control character, which becomes control bytes.
void Console::show_piece(std::size_t extent) {
  std::size_t first = 0;
  if (piece_base_ == 0 && state_.line_complete) {
    const ControlBytes control =
        control_bytes(record_[0], state_.last_action == ConsoleAction::Output);
    put(control.bytes.data(), control.size);
    first = 1;
  }
  if (extent > first) put(record_.data() + first, extent - first);
  state_.last_action = ConsoleAction::Output;
}

void Console::end_record() {
  // An empty record is written as a single blank.
  show_piece(piece_base_ == 0 ? std::max<std::size_t>(extent_, 1) : extent_);
  std::memset(record_.data(), ' ', extent_);
  extent_ = 0;
  position_ = 1;
  piece_base_ = 0;
  state_.line_complete = true;
}

Console::Line Console::take_line() {
  Line line;
  bool consumed = false;
  bool last_kept_cr = false;
  for (;;) {
    if (in_begin_ == in_end_ && !fill_input()) {
      line.end_of_input = !consumed;
      return line;
    }
    while (in_begin_ < in_end_) {
      const char c = in_[in_begin_++];
      if (c == '\n') {
        if (last_kept_cr) --line.length;
        line.ended_by_line_feed = true;
        return line;
      }
      if (c == end_of_file_char && line.length < max_line) {
        if (!consumed) {
          line.end_of_input = true;
        } else {
          state_.input_ended = true;
        }
        return line;
      }
      consumed = true;
      last_kept_cr = false;
      if (line.length < max_line) {
        line_[line.length++] = c;
        last_kept_cr = c == '\r';
      } else if (c != ' ' && c != '\r') {
        line.cut = true;  // blanks lose nothing; a CR there may be the line end's
      }
    }
  }
}

bool Console::fill_input() {
  if (device_ended_) return false;
  const DeviceRead got = device_.read(in_.data(), in_.size());
  switch (got.status) {
    case DeviceReadStatus::Bytes:
      assert(got.size > 0 && got.size <= in_.size());
      in_begin_ = 0;
      in_end_ = got.size;
      return true;
    case DeviceReadStatus::Failed:
      input_failed_ = true;
      break;
    case DeviceReadStatus::EndOfInput:
      break;
  }
  device_ended_ = true;
  return false;
}

ReadOutcome Console::read(const FormatView& format, std::span<const std::span<char>> variables) {
  if (state_.last_action == ConsoleAction::Output && state_.line_complete) put(new_line);
  state_.last_action = ConsoleAction::Input;
  if (device_.answers_prompts()) flush();

  Line line;
  if (state_.input_ended || output_failed_) {
    line.end_of_input = true;
  } else {
    line = take_line();
  }
  if (line.end_of_input) {
    state_.input_ended = true;
    last_read_ended_ = true;
    put(new_line);  // stands in for the Enter that was never typed
    return ReadOutcome::EndOfInput;
  }
  if (line_listener_ != nullptr &&
      !line_listener_->line_delivered(
          {{line_.data(), line.length}, line.ended_by_line_feed, line.cut}))
    output_failed_ = true;
  if (!line.ended_by_line_feed) put(new_line);
  last_read_ended_ = false;
  state_.line_complete = true;

  std::size_t at = 0;
  std::size_t next = 0;
  for (const Op& op : format.ops) {
    if (op.code != OpCode::Text || next == variables.size()) continue;
    const std::span<char> variable = variables[next++];
    const std::size_t width = op.width;
    const std::size_t size = variable.size();
    // The last `size` of the w characters of the field, or all w and blanks after
    // them; positions past the line's end count as blanks.
    const std::size_t from = width >= size ? at + width - size : at;
    const std::size_t taken = std::min(size, width);
    const std::size_t present = from < line.length ? std::min(taken, line.length - from) : 0;
    if (present > 0) std::memcpy(variable.data(), line_.data() + from, present);
    if (size > present) std::memset(variable.data() + present, ' ', size - present);
    at += width;
  }
  return ReadOutcome::Done;
}

void Console::stop(std::string_view message) {
  state_.line_complete = true;
  if (state_.last_action != ConsoleAction::Input) put(new_line);
  put(message);
  put(new_line);
  flush();
}

void stop_with_message(Console& console, std::string_view message) {
  console.stop(message);
}

}  // namespace acrewise::console
