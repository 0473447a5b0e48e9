#include "program/exit_status.hpp"

namespace acrewise::program {

EndReport end_report(RunEnd end, std::string_view read_failure, std::string_view write_failure) {
  constexpr std::string_view cannot_read = "cannot read the input: ";
  switch (end) {
    case RunEnd::Stopped:
      return {};
    case RunEnd::InputEndedAtPause:
      return {ExitStatus::PauseEndOfInput, {{{"the input ended during a pause", ""}}}, 1};
    case RunEnd::ReadFailed:
      // The run ended as the end of input does, but it is not one, and a script must
      // see the difference.
      return {ExitStatus::InputError, {{{cannot_read, read_failure}}}, 1};
    case RunEnd::OutputFailed:
      break;
  }
  EndReport report{ExitStatus::OutputError, {}, 0};
  if (!read_failure.empty()) report.lines[report.line_count++] = {cannot_read, read_failure};
  report.lines[report.line_count++] = {"cannot write the output: ", write_failure};
  return report;
}

}  // namespace acrewise::program
