#include "whatif/inputs/tract_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/tract_checks.hpp"
#include "tests/support/test_support.hpp"
#include "whatif/inputs/tract_toml.hpp"

namespace acrewise::whatif::inputs {
namespace {

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i)
    out += text;
  return out;
}

// What the scanner makes of a file.
enum class Outcome { Document, Declined, Fault, Refused };

Outcome outcome_of(const Scan& scan) {
  if (!scan.refusals.empty()) return Outcome::Refused;
  if (scan.fault) return Outcome::Fault;
  return scan.document ? Outcome::Document : Outcome::Declined;
}

// Every tract file the project ships or tests with is plain: the scanner reads it.
TEST(TractScan, ReadsEveryExampleAsToml) {
  const auto examples = test_support::files_in(ACREWISE_EXAMPLES, ".toml");
  ASSERT_FALSE(examples.empty());
  for (const auto& path : examples) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = test_support::read_file(path);
    const Scan scan = scan_tract(bytes, tract_format());
    EXPECT_EQ(outcome_of(scan), Outcome::Document);
    EXPECT_EQ(fuzz::check_scan(bytes), "");
  }
}

// The tract files kept from fuzzing, each of which once broke the scanner's agreement
// with toml++.
TEST(TractScan, HoldsToTomlForTheKeptRegressions) {
  const auto kept = test_support::files_in(ACREWISE_FUZZ_REGRESSIONS, ".toml");
  ASSERT_FALSE(kept.empty());
  for (const auto& path : kept)
    EXPECT_EQ(fuzz::check_scan(test_support::read_file(path)), "") << path.filename();
}

TEST(TractScan, EachFormToItsOutcome) {
  struct Case {
    const char* what;
    std::string file;
    Outcome outcome;
    TractError first = {};  // the fault or the refusal
  };
  const std::string header = "[tract]\nname = \"N\"\nacres = 160\n";
  // Appended, not joined with +, which g++ 12 at -O3 warns of falsely (-Wrestrict).
  const std::string deep_key = std::string("x").append(repeated(".x", 256)).append(" = 1\n");
  const std::string crop = "[[crops]]\nname = \"W\"\nacres = 1\n";
  const std::vector<Case> cases{
      {"the usual tables", header + crop + "[assumptions.labor_hours_per_acre]\nwheat = 1.5\n",
       Outcome::Document},
      {"line ends of CR LF, tabs and comments",
       "# a tract\r\n[tract]\t# its table\r\n\tname = 'N'  \r\nacres = +1_60\r\n",
       Outcome::Document},
      {"dotted keys, inline tables",
       "tract.name = \"N\"\ntract . acres = 160\n"
       "landowner = { land_value = 9000, return_rate = 2.5 }\n",
       Outcome::Document},
      {"crops as an array of inline tables",
       header + "crops = [ { name = \"W\", acres = 1 },\n  { name = \"B\" }, ]\n",
       Outcome::Document},
      {"a table its header's path made, then its own", "[lease.flexible]\nbase = 1\n[lease]\n",
       Outcome::Document},
      {"text beyond ASCII, a byte order mark, escapes",
       "\xEF\xBB\xBF[tract]\nname = \"\xC3\x89ire \\\"Nord\\\"\\t\"\nlocation = \"\xE6\x9D\xB1\"\n",
       Outcome::Document},
      {"numbers of every plain form",
       "[risk]\na = -0\nb = 1e-05\nc = 6.02E+23\nd = -0.0\ne = inf\nf = -nan\ng = true\n"
       "h = 1e-310\ni = 1.7976931348623157e308\n",
       Outcome::Document},
      // Values no key takes are read as empty ones.
      {"an array and a table where the keys take neither",
       header + "location = [1, [2, {a = 3}]]\ncolour = { a = [1, 2] }\n", Outcome::Document},
      // toml++'s forms and faults of meaning are its to read.
      {"a quoted key", "\"tract\" = {}\n", Outcome::Declined},
      {"a date and a date-time", "a = 1979-05-27\nb = 1979-05-27 07:32:00\n", Outcome::Declined},
      {"a multi-line string", "a = \"\"\"x\n\"\"y\"\"\"\n", Outcome::Declined},
      {"a hexadecimal integer", "a = 0x1F\n", Outcome::Declined},
      {"leading zeros", "a = 01\nb = 0_0.5\nc = 00.5\n", Outcome::Declined},
      {"a float of 129 characters", "a = 1." + std::string(127, '0') + "\n", Outcome::Declined},
      {"a float of 128 characters", "a = 1." + std::string(126, '0') + "\n", Outcome::Document},
      {"a \\u escape", "a = \"\\u00e9\"\n", Outcome::Declined},
      {"a key twice", "a = 1\na = 2\n", Outcome::Declined},
      {"a header over a dotted key's table", "[a]\nb.c = 1\n[a.b.d]\n", Outcome::Declined},
      {"a newline in an inline table", "a = {b = 1,\nc = 2}\n", Outcome::Declined},
      {"a private-use character of plane 15", "a = \"\xF3\xB0\x82\xA1\"\n", Outcome::Declined},
      // Faults the scanner cannot read past, at the place toml++ finds them.
      {"no value", "a =\n", Outcome::Fault, {{1, 4}, ""}},
      {"two values on a line", "a = 1 b = 2\n", Outcome::Fault, {{1, 7}, ""}},
      {"a string to the line's end", "a = \"x\nb = 1\n", Outcome::Fault, {{1, 7}, ""}},
      {"values without their comma", "a = [1 2]\n", Outcome::Fault, {{1, 8}, ""}},
      {"a carriage return alone", "a = 1\rb = 2\n", Outcome::Fault, {{1, 6}, ""}},
      {"brackets apart", "[ [a]]\n", Outcome::Fault, {{1, 3}, ""}},
      // Numbers beyond a double or an int64: said by the scanner, at the number.
      {"an integer beyond 64 bits",
       "acres = 9223372036854775808\n",
       Outcome::Fault,
       {{1, 9},
        "Error while parsing decimal integer: '9223372036854775808' is not "
        "representable in 64 bits"}},
      {"the least integer and one less",
       "a = -9223372036854775808\nb = -9_223_372_036_854_775_809\n",
       Outcome::Fault,
       {{2, 5},
        "Error while parsing decimal integer: '9223372036854775809' is not "
        "representable in 64 bits"}},
      {"a float too large",
       "a = -1e400\n",
       Outcome::Fault,
       {{1, 5}, "Error while parsing floating-point: '1e400' is not representable in 64 bits"}},
      {"a float too small",
       "a = 1e-400\n",
       Outcome::Fault,
       {{1, 5}, "Error while parsing floating-point: '1e-400' is not representable in 64 bits"}},
      // Bounds: the file is read no further.
      {"a key 257 levels deep",
       header + deep_key,
       Outcome::Refused,
       {{4, 1},
        "keys, tables and values nested more than 256 levels deep: the file is read no "
        "further"}},
      {"a header 257 levels deep",
       std::string("[").append(deep_key, 0, deep_key.size() - 5).append("]\n"),
       Outcome::Refused,
       {{1, 2},
        "keys, tables and values nested more than 256 levels deep: the file is read no "
        "further"}},
      {"a key 256 levels deep in a table", "[a]\n" + deep_key.substr(4), Outcome::Document},
      {"a 21st crop",
       header + repeated(crop, 21),
       Outcome::Refused,
       {{64, 1}, "crop 21: at most 20 crops are allowed"}},
      {"a 21st crop inline",
       std::string("crops = [").append(repeated("{},", 20)).append("\n  {}]\n"),
       Outcome::Refused,
       {{2, 3}, "crop 21: at most 20 crops are allowed"}},
      {"more than 10000 keys",
       repeated("a = 1\n", 10001),
       Outcome::Refused,
       {{10001, 1}, "more than 10000 keys and values: the file is read no further"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Scan scan = scan_tract(c.file, tract_format());
    EXPECT_EQ(outcome_of(scan), c.outcome);
    if (c.outcome == Outcome::Fault && scan.fault) {
      EXPECT_EQ(scan.fault->at, c.first.at);
      if (!c.first.message.empty()) {
        EXPECT_EQ(scan.fault->message, c.first.message);
      }
    }
    if (c.outcome == Outcome::Refused && !scan.refusals.empty()) {
      EXPECT_EQ(scan.refusals.front(), c.first);
      EXPECT_EQ(scan.refusals.size(), 1u);
    }
    EXPECT_EQ(fuzz::check_scan(c.file), "");
  }
}

// What no key takes is emptied for toml++ too, each character a blank, so that the
// places after it do not move; past a fault it is left as it is, or cut after the
// fault's line where bounds are broken beyond it.
TEST(TractScan, TheParserReadsWhatTheScanChecked) {
  struct Case {
    std::string file;
    std::string parsed;
  };
  const Case cases[] = {
      {"a = 1979-05-27\nb = [1, \"\xC3\xA9\",\n 3] # c\nc = 2\n",
       "a = 1979-05-27\nb = [       \n  ] # c\nc = 2\n"},
      {"b = {x = [1]}\nc = [{d = [2]}]\n", "b = {       }\nc = [         ]\n"},
      {"a = [1, 2, 3 4]\nb = 1\n", "a = [      3 4]\nb = 1\n"},
      // A fault, then bounds broken: the parser stops at the fault's line.
      {std::string("a = 1 2\n").append(repeated("[[crops]]\n", 21)), "a = 1 2\n"},
      {"a = 1\nb = c\nd = 2\n", "a = 1\nb = c\nd = 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(parser_bytes(c.file, scan_tract(c.file, tract_format())), c.parsed);
  }
}

}  // namespace
}  // namespace acrewise::whatif::inputs
