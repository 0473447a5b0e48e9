#pragma once
// The console: renders format texts into records and writes them with their
// carriage-control bytes, reads answer lines, and ends the run with a message.
// It owns the one ConsoleState of the run and the one output buffer, which goes out
// before a read (when somebody may be answering) and at the end, never per record.
// The bytes themselves come from and go to a ConsoleDevice: the process's standard
// input and output, or memory in tests, the fuzzer and the benchmarks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console_limits.hpp"
#include "console/editing.hpp"
#include "console/format_text.hpp"

namespace acrewise::console {

// What one read of the device gave.
enum class DeviceReadStatus : std::uint8_t {
  Bytes,       // `size` > 0 bytes were placed in the buffer
  EndOfInput,  // the input has ended (EOF, a closed pipe, ERROR_BROKEN_PIPE / ERROR_HANDLE_EOF)
  Failed,      // the read failed; read_failure() names the cause
};
struct DeviceRead {
  DeviceReadStatus status = DeviceReadStatus::EndOfInput;
  std::size_t size = 0;
};

// Where the bytes come from and go to.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Reads at most `size` bytes into `buffer`; waits for at least one byte, the end of
  // input or a failure. Interruptions (EINTR) and "try again" (EAGAIN) are waited out
  // inside the device and never reported.
  virtual DeviceRead read(char* buffer, std::size_t size) = 0;
  // Writes all `size` bytes (continuing short writes); false when they could not be
  // written, write_failure() then names the cause.
  virtual bool write(const char* data, std::size_t size) = 0;
  // True when a person or another program may answer the prompts, so that the output
  // must be out before every read.
  virtual bool answers_prompts() const = 0;
  // The cause of the failed read or write, as a short text for one line on standard
  // error ("Input/output error"); empty while nothing failed.
  virtual std::string_view read_failure() const = 0;
  virtual std::string_view write_failure() const = 0;
};

// A line as a read delivers it.
struct DeliveredLine {
  std::string_view bytes;  // at most max_line, without the line end
  // False for a line that the input ended, or a Ctrl-Z cut short, before a line feed.
  bool ended_by_line_feed = true;
  // The typed line went on beyond `bytes` with more than blanks, which were dropped.
  bool cut = false;
};

// Told of every line that a read delivers, as it is delivered: how a run is recorded,
// and how the tools that check answer files follow it. The program itself listens
// only when it records, and a read then only tests a pointer.
class LineListener {
 public:
  virtual ~LineListener() = default;
  // False when the line could not be kept: the run then ends as it does after an
  // output failure.
  virtual bool line_delivered(const DeliveredLine& line) = 0;
};

// One value handed to write_format, in the order of the data elements taking it.
struct FormatItem {
  ItemKind kind;
  float single = 0;
  double real = 0;
  std::int16_t integer = 0;
  std::string_view text;

  constexpr FormatItem(float value) : kind(ItemKind::Single), single(value) {}           // NOLINT
  constexpr FormatItem(double value) : kind(ItemKind::Double), real(value) {}            // NOLINT
  constexpr FormatItem(std::int16_t value) : kind(ItemKind::Integer), integer(value) {}  // NOLINT
  constexpr FormatItem(std::string_view value) : kind(ItemKind::Text), text(value) {}    // NOLINT
};

enum class ConsoleAction : std::uint8_t { Start, Output, Input };

struct ConsoleState {
  ConsoleAction last_action = ConsoleAction::Start;
  // The current screen line has been ended: the next record's first character is
  // its control character.
  bool line_complete = true;
  // Set once end of input has been met; it stays set for the rest of the run.
  bool input_ended = false;
};

enum class ReadOutcome : std::uint8_t { Done, EndOfInput, Failed };

class Console {
 public:
  explicit Console(ConsoleDevice& device);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  // The engine behind write_format and read_format; the format is trusted to fit.
  // A text laid out at build time, with one item per data element, is copied into
  // the output buffer where there is room for it; anything else is written element
  // by element.
  void write(const FormatView& format, std::span<const FormatItem> items);
  ReadOutcome read(const FormatView& format, std::span<const std::span<char>> variables);
  // Copies the records of a laid-out text into the output buffer when there is room
  // for them and returns where its image now stands, for the fields to be edited in
  // place; nullptr otherwise (nothing is written then). REQUIRES: format.laid_out.
  char* copy_image(const FormatView& format);
  // Writes `message` on a line of its own and sends out all output.
  void stop(std::string_view message);
  // Sends out what the buffer holds.
  void flush();
  // Tells `listener` of every line delivered from here on (nullptr: nobody).
  void set_line_listener(LineListener* listener) { line_listener_ = listener; }

  const ConsoleState& state() const { return state_; }
  // The most recent read met end of input: the dialogue ends the run then.
  bool last_read_ended() const { return last_read_ended_; }
  // Some output could not be written; nothing further is written or read.
  bool output_failed() const { return output_failed_; }
  // A read of the device failed: from there on the input counts as ended, and the
  // run ends as it does at the end of input, but the process reports the failure.
  bool input_failed() const { return input_failed_; }

 private:
  struct Line {
    std::size_t length = 0;
    bool ended_by_line_feed = false;
    bool end_of_input = false;
    bool cut = false;  // more than blanks beyond max_line
  };

  char* put_whole(char control, const ControlBytes& opening, std::string_view rest, bool held);
  void put(const char* data, std::size_t size);
  void put(std::string_view bytes) { put(bytes.data(), bytes.size()); }
  void send(const char* data, std::size_t size);
  void write_elements(const FormatView& format, std::span<const FormatItem> items);
  void place(const char* text, std::size_t size);
  void place_item(const Op& op, const FormatItem& item);
  void show_piece(std::size_t extent);
  void end_record();
  Line take_line();
  bool fill_input();

  ConsoleDevice& device_;
  LineListener* line_listener_ = nullptr;
  ConsoleState state_;
  bool last_read_ended_ = false;
  bool output_failed_ = false;
  bool input_failed_ = false;
  bool device_ended_ = false;

  // The record written element by element: record positions piece_base_ + 1 up to
  // piece_base_ + max_record are record_[0, max_record), blank beyond extent_; the
  // positions before them have been shown.
  std::array<char, max_record> record_{};
  std::size_t position_ = 1;    // the current record position
  std::size_t extent_ = 0;      // the furthest position of this piece written
  std::size_t piece_base_ = 0;  // record positions already shown in earlier pieces

  // The buffers are read only where they have been written, so they are left
  // uncleared: making a console, as every replay of an answer file does, costs
  // nothing for their 128 KiB.
  std::array<char, max_line> line_;

  std::array<char, output_buffer_size> out_;
  std::size_t out_used_ = 0;

  std::array<char, input_buffer_size> in_;
  std::size_t in_begin_ = 0;
  std::size_t in_end_ = 0;
};

// Edits one item into its field of a laid-out text's image.
inline void edit_field(char* image, const Field& field, float value) {
  edit_real(static_cast<double>(value), true, field.width, field.decimals, image + field.offset);
}
inline void edit_field(char* image, const Field& field, double value) {
  edit_real(value, false, field.width, field.decimals, image + field.offset);
}
inline void edit_field(char* image, const Field& field, std::int16_t value) {
  edit_integer(value, field.width, image + field.offset);
}
inline void edit_field(char* image, const Field& field, std::string_view value) {
  edit_text(value, field.width, image + field.offset);
}

// Writes `items` through `format`. The item types are checked against the format
// text at build time.
template <class... Items>
void write_format(Console& console, CheckedFormat<std::type_identity_t<Items>...> format,
                  Items... items) {
  const FormatView& view = format.view();
  if (format.laid_out()) {
    if (char* const image = console.copy_image(view)) {
      [[maybe_unused]] const Field* field = view.fields.data();
      (edit_field(image, *field++, items), ...);
      return;
    }
  }
  const std::array<FormatItem, sizeof...(Items)> list{FormatItem(items)...};
  console.write(view, list);
}

// Writes a list of texts through a format text whose data elements are all A, the
// text being used again for each item ("(4X, A4)" writes one record per item).
inline void write_format_texts(Console& console, CheckedFormat<std::string_view> format,
                               std::span<const FormatItem> texts) {
  console.write(format.view(), texts);
}

// Reads one new line into the text variables through the A elements of `format`.
template <class... Variables>
ReadOutcome read_format(Console& console, CheckedReadFormat<sizeof...(Variables)> format,
                        Variables&... variables) {
  const std::array<std::span<char>, sizeof...(Variables)> list{std::span<char>(variables)...};
  return console.read(format.view(), list);
}

// Writes the message on a line of its own below the last answer and sends all
// output; the caller then ends the run.
void stop_with_message(Console& console, std::string_view message);

}  // namespace acrewise::console
