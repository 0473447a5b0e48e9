#include "console/console.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "console/editing.hpp"

namespace acrewise::console {
namespace {

constexpr char end_of_file_char = 26;  // Ctrl-Z
constexpr std::string_view new_line = "\r\n";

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

// The bytes that stand for the control character of a record starting a line.
std::string_view Console::control_bytes(char control) const {
  switch (control) {
    case '0':
      return "\r\n\n";
    case '1':
      return "\r\n\f\b \r";
    case '+':
      return "\r";
    case ' ':
      return state_.last_action == ConsoleAction::Output ? new_line : std::string_view();
    default:
      return new_line;
  }
}

// Chooses where the next piece is put together: in the output buffer itself, just
// where it will be shown, when there is room for the longest piece and its control
// bytes; otherwise in record_. In the output buffer the control bytes are guessed
// to be those of a blank control character (the usual one) and the piece moves over
// when they are not. Either place is blank beyond the extent.
void Console::start_piece() {
  control_first_ = !continuation_ && state_.line_complete;
  if (out_.size() - out_used_ >= direct_room) {
    direct_ = true;
    const std::size_t slot = !control_first_                               ? 0
                             : state_.last_action == ConsoleAction::Output ? new_line.size()
                                                                           : 1;
    piece_ = out_.data() + out_used_ + slot - (control_first_ ? 1 : 0);
  } else {
    direct_ = false;
    piece_ = record_.data();
  }
  std::memset(piece_, ' ', max_record + 1);
}

// Shows positions 1..extent of the piece: the first piece of a record on a complete
// line starts with its control character, which becomes control bytes.
void Console::show_piece(std::size_t extent) {
  if (direct_ && control_first_ && piece_[0] == ' ' &&
      state_.last_action == ConsoleAction::Output) {
    // The usual record, a blank control character after output: the piece stands
    // just after the new line guessed for it.
    assert(piece_ + 1 == out_.data() + out_used_ + new_line.size());
    std::memcpy(out_.data() + out_used_, new_line.data(), new_line.size());
    out_used_ += new_line.size() + (extent > 1 ? extent - 1 : 0);
    return;
  }
  const std::string_view control = control_first_ ? control_bytes(piece_[0]) : std::string_view();
  const std::size_t first = control_first_ ? 1 : 0;
  const std::size_t size = extent > first ? extent - first : 0;
  if (direct_) {
    char* const to = out_.data() + out_used_;
    if (piece_ + first != to + control.size())
      std::memmove(to + control.size(), piece_ + first, size);
    for (std::size_t i = 0; i < control.size(); ++i)
      to[i] = control[i];
    out_used_ += control.size() + size;
  } else {
    if (!control.empty()) put(control);
    if (out_.size() - out_used_ >= max_record) {
      // A copy of a fixed size compiles to a few vector moves; the bytes past the
      // record in the buffer are overwritten next or never sent.
      std::memcpy(out_.data() + out_used_, record_.data() + first, max_record);
      out_used_ += size;
    } else {
      put(record_.data() + first, size);
    }
  }
  state_.last_action = ConsoleAction::Output;
}

void Console::end_record() {
  // An empty record is written as a single blank.
  show_piece(continuation_ ? extent_ : std::max<std::size_t>(extent_, 1));
  state_.line_complete = true;  // a line left open is ended by the next record of its statement
  position_ = 1;
  extent_ = 0;
  continuation_ = false;
  piece_base_ = 0;
  start_piece();
}

void Console::place(const char* text, std::size_t size) {
  if (position_ + size <= max_record + 1) [[likely]] {
    std::memcpy(piece_ + position_ - 1, text, size);
    position_ += size;
    extent_ = std::max(extent_, position_ - 1);
    return;
  }
  while (size > 0) {
    if (position_ > max_record) spill();
    const std::size_t room = std::min(size, max_record + 1 - position_);
    std::memcpy(piece_ + position_ - 1, text, room);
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
    edit(piece_ + position_ - 1);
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
  position_ -= max_record;
  extent_ = 0;
  continuation_ = true;
  piece_base_ += max_record;
  start_piece();
}

void Console::write(FormatView format, std::span<const FormatItem> items) {
  start_piece();  // the output buffer may have moved on since the last write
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
              edit_real(
                  item.kind == ItemKind::Single ? static_cast<double>(item.single) : item.real,
                  item.kind == ItemKind::Single, op.width, op.decimals, field);
            });
            break;
          case OpCode::Integer:
            place_field(op.width,
                        [&](char* field) { edit_integer(item.integer, op.width, field); });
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
          if (op.copy % template_chunk == 0) {
            // In locals: the stores of chars could alias the members and the op.
            char* const to = piece_ + op.at - 1;
            const char* const from = format.pool + op.offset;
            const std::size_t copy = op.copy;
            for (std::size_t k = 0; k < copy; k += template_chunk)
              std::memcpy(to + k, from + k, template_chunk);
          } else {
            std::memcpy(piece_ + op.at - 1, format.pool + op.offset, op.width);
          }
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
