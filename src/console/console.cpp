#include "console/console.hpp"

#include <algorithm>
#include <cstring>

#include "console/editing.hpp"

namespace acrewise::console {
namespace {

constexpr char end_of_file_char = 26;  // Ctrl-Z
constexpr std::string_view new_line = "\r\n";

}  // namespace

Console::Console(ConsoleDevice& device) : device_(device) { record_.fill(' '); }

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

// Shows positions 1..extent of the record buffer: the first piece of a record on a
// complete line starts with its control character, which becomes control bytes.
void Console::show_piece(std::size_t extent) {
  std::size_t first = 0;
  if (!continuation_ && state_.line_complete) {
    switch (record_[0]) {
      case '0':
        put("\r\n\n");
        break;
      case '1':
        put("\r\n\f\b \r");
        break;
      case '+':
        put("\r");
        break;
      case ' ':
        if (state_.last_action == ConsoleAction::Output) put(new_line);
        break;
      default:
        put(new_line);
        break;
    }
    first = 1;
  }
  const std::size_t size = extent > first ? extent - first : 0;
  if (out_.size() - out_used_ >= max_record) {
    // A copy of a fixed size compiles to a few vector moves; the bytes past the
    // record in the buffer are overwritten next or never sent.
    std::memcpy(out_.data() + out_used_, record_.data() + first, max_record);
    out_used_ += size;
  } else {
    put(record_.data() + first, size);
  }
  state_.last_action = ConsoleAction::Output;
}

void Console::end_record() {
  // An empty record is written as a single blank.
  show_piece(continuation_ ? extent_ : std::max<std::size_t>(extent_, 1));
  record_.fill(' ');
  position_ = 1;
  extent_ = 0;
  continuation_ = false;
  piece_base_ = 0;
}

void Console::place(const char* text, std::size_t size) {
  if (position_ + size <= max_record + 1) [[likely]] {
    std::memcpy(record_.data() + position_ - 1, text, size);
    position_ += size;
    extent_ = std::max(extent_, position_ - 1);
    return;
  }
  while (size > 0) {
    if (position_ > max_record) spill();
    const std::size_t room = std::min(size, max_record + 1 - position_);
    std::memcpy(record_.data() + position_ - 1, text, room);
    position_ += room;
    extent_ = std::max(extent_, position_ - 1);
    text += room;
    size -= room;
  }
}

// Edits straight into the record where the field fits, through place() where it
// runs past the end of a piece.
template <class Edit>
void Console::place_field(std::size_t width, Edit edit) {
  if (position_ + width <= max_record + 1) {
    edit(record_.data() + position_ - 1);
    position_ += width;
    extent_ = std::max(extent_, position_ - 1);
  } else {
    char field[max_field_width];
    edit(field);
    place(field, width);
  }
}

void Console::move_to(std::size_t position) {
  // Positions passed become blanks: the buffer is kept blank beyond the extent.
  position_ = position > piece_base_ ? position - piece_base_ : 1;
  while (position_ > max_record + 1) {
    extent_ = max_record;
    spill();
  }
}

// A record longer than max_record goes out in pieces without a line break.
void Console::spill() {
  show_piece(max_record);
  record_.fill(' ');
  position_ -= max_record;
  extent_ = 0;
  continuation_ = true;
  piece_base_ += max_record;
}

void Console::write(FormatView format, std::span<const FormatItem> items) {
  std::size_t next = 0;
  bool held = false;
  bool has_data = false;
  for (;;) {
    for (const Op& op : format.operations()) {
      if (is_data(op.code)) {
        has_data = true;
        if (next == items.size()) goto finished;
        const FormatItem& item = items[next++];
        switch (op.code) {
          case OpCode::Real:
            place_field(op.width, [&](char* field) {
              edit_real(item.kind == ItemKind::Single ? static_cast<double>(item.single) : item.real,
                        item.kind == ItemKind::Single, op.width, op.decimals, field);
            });
            break;
          case OpCode::Integer:
            place_field(op.width, [&](char* field) { edit_integer(item.integer, op.width, field); });
            break;
          case OpCode::Text:
            if (op.width == 0 || op.width <= item.text.size()) {
              place(item.text.data(), op.width == 0 ? item.text.size() : op.width);
            } else {
              move_to(piece_base_ + position_ + (op.width - item.text.size()));
              extent_ = std::max(extent_, position_ - 1);
              place(item.text.data(), item.text.size());
            }
            break;
          case OpCode::Literal:
          case OpCode::Skip:
          case OpCode::Tab:
          case OpCode::EndRecord:
          case OpCode::Hold:
          case OpCode::Template:
            break;
        }
        held = false;
        continue;
      }
      switch (op.code) {
        case OpCode::Template:
          // Laid out at build time within the first piece of the record.
          std::memcpy(record_.data() + op.at - 1, format.pool + op.offset, op.width);
          position_ = op.next;
          extent_ = std::max<std::size_t>(extent_, op.at + op.width - 1u);
          break;
        case OpCode::Literal:
          place(format.pool + op.offset, op.width);
          break;
        case OpCode::Skip:
          move_to(piece_base_ + position_ + op.width);
          break;
        case OpCode::Tab:
          move_to(op.width);
          break;
        case OpCode::EndRecord:
          end_record();
          break;
        case OpCode::Hold:
          break;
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
      }
    }
  }
}

bool Console::fill_input() {
  if (device_ended_) return false;
  const std::size_t got = device_.read(in_.data(), in_.size());
  if (got == 0) {
    device_ended_ = true;
    return false;
  }
  in_begin_ = 0;
  in_end_ = got;
  return true;
}

ReadOutcome Console::read(FormatView format, std::span<const std::span<char>> variables) {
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
  if (!line.ended_by_line_feed) put(new_line);
  last_read_ended_ = false;
  state_.line_complete = true;

  std::size_t at = 0;
  std::size_t next = 0;
  for (const Op& op : format.operations()) {
    if (op.code != OpCode::Text || next == variables.size()) continue;
    const std::span<char> variable = variables[next++];
    const std::size_t width = op.width;
    const std::size_t size = variable.size();
    // The w characters of the field, positions past the line's end counting as blanks.
    auto field_char = [&](std::size_t i) { return at + i < line.length ? line_[at + i] : ' '; };
    if (width >= size) {
      for (std::size_t i = 0; i < size; ++i) variable[i] = field_char(width - size + i);
    } else {
      for (std::size_t i = 0; i < size; ++i) variable[i] = i < width ? field_char(i) : ' ';
    }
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

void stop_with_message(Console& console, std::string_view message) { console.stop(message); }

}  // namespace acrewise::console
