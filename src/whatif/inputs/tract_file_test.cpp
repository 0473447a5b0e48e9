/*
 * Holds the tract file reader to its promises by giving it TOML text from memory and comparing the
 * outcome character by character. Refused files go through error_lines, which gives printed lines
 * of the form "t.toml:LINE:COLUMN: error: ..."; accepted ones go through read_tract, after which
 * the plan, the terms or the notices are compared. Many inputs begin with `head`, and the builders
 * crop_with, crops_and_risk and insured add a known number of lines to it, so a line added to one
 * of them shifts the positions in the expected strings. One test carries the plan on into
 * compute_rent_bid, and the last checks that crop_kind_key and the reader agree. The tests share
 * constants and helpers but no state that changes.
 */
#include "whatif/inputs/tract_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/rent_bid.hpp"
#include "tests/support/test_support.hpp"
#include "tests/support/tract_errors.hpp"
#include "whatif/analysis/crop_text.hpp"

namespace acrewise::whatif::inputs {
namespace {

using test_support::crop_name;

// Lines 1 to 3 of every case: a tract without crops, which reads without error.
constexpr std::string_view head = "[tract]\nname = \"North 80\"\nacres = 160\n";

// A crop whose required keys are all given, `line` on line 5 taking the place of its
// key's (the crop's header is line 4).
std::string crop_with(std::string_view line) {
  // The key is the text before the first blank, so `line` needs a blank before its equals sign.
  // "acres=5" would be taken whole as the key, match none of the required ones, and leave the crop
  // with acres twice.
  const std::string_view key = line.substr(0, line.find(' '));
  std::string out = "[[crops]]\n" + std::string(line) + "\n";
  // The values are TOML source, which is why the name brings its own quotes. A line with a
  // required key replaces one of the five and the crop takes 6 lines; a line with another key,
  // such as `kind`, replaces none and the crop takes 7.
  const std::pair<std::string_view, std::string_view> required[] = {
      {"name", "\"W\""}, {"acres", "1"}, {"yield", "1"}, {"price", "1"}, {"cash_costs", "1"}};
  // The given key is skipped because TOML refuses a key defined twice: the parser's error would
  // then hide the fault that the case is about.
  for (const auto& [k, v] : required)
    if (k != key) out += std::string(k) + " = " + std::string(v) + "\n";
  // The text ends inside the crop's table with a line end, so a key that a test appends still
  // belongs to this crop, and several crops can be joined with plus.
  return out;
}

using test_errors::error_lines;

// The complete list of lines is compared, so an extra error, a lost one or another order fails
// just as a changed word does. Positions count characters, while "at byte" in a message counts
// bytes: in "Müller Ž" followed by U+0000 the two accented letters take two bytes each, which puts
// the control character at byte 11.
TEST(ReadTract, EachFaultHasItsErrorLines) {
  struct Case {
    const char* what;
    // Held as a std::string because many cases are put together at run time from `head`, crop_with
    // and repeated characters; a view would point into a temporary that is gone before the loop
    // reads it.
    std::string file;
    std::vector<std::string> expected;
  };
  const std::string twenty_one_crops = [] {
    std::string file(head);
    for (int i = 0; i < 21; ++i)
      file += "[[crops]]\nname = \"W\"\nacres = 1\nyield = 1\nprice = 1\ncash_costs = 1\n";
    return file;
  }();
  // Columns can be worked out from the text: in `name = "North" 80` the string fills columns 8 to
  // 14 and a blank is at 15, so the 8 that the parser cannot take is at 16. A syntax error stands
  // alone, since there is no table to check after it, while faults of content are gathered, as the
  // last case shows with four. A missing key is reported at its table's header, having no place of
  // its own, and an unknown table at its name inside the bracket, column 2.
  const Case cases[] = {
      // The parser's own message, at its position, where it has nothing plainer.
      {"syntax",
       "[tract]\nname = \"North\" 80\nacres = 160\n",
       {"t.toml:2:16: error: Error while parsing key-value pair: expected a comment or "
        "whitespace, saw '8'"}},
      // Which the parser asserts never to see.
      {"a table header without its key",
       std::string(head) + "[\n",
       {"t.toml:4:2: error: Error while parsing key: expected bare key starting character or "
        "string delimiter, saw '\\n'"}},
      {"an array closed by a brace",
       std::string(head) + "location = [}\n",
       {"t.toml:4:13: error: Error while parsing value: could not determine value type"}},
      // Characters that the parser cannot classify itself (from U+00A1 to U+0499, and
      // others such as U+FEBF) in names, in a value, in a key and in its own message.
      {"characters the parser cannot classify",
       "[tract]\nname = \"Müller Ž\\u0000\"\nacres = 1é\n",
       {"t.toml:3:10: error: Error while parsing decimal integer: expected digit, saw 'é'"}},
      {"characters the parser cannot classify in keys and names",
       "[tract]\nname = \"Müller Ž\\u0000\"\nacres = 1\n\"äcres\" = 2\n",
       {"t.toml:2:8: error: `name` in [tract] holds a control character (U+0000) at byte 11",
        "t.toml:4:1: error: unknown key `äcres` in [tract]; did you mean `acres`?"}},
      {"a character the parser cannot classify alone",
       std::string(head) + "\xEF\xBA\xBF",
       {"t.toml:4:1: error: Error while parsing root table: expected keys, tables, whitespace or "
        "comments, saw 'ﺿ'"}},
      {"a private-use character that the reader moves others to",
       "[tract]\nname = \"x\xF3\xB0\x82\xA1\"\n",
       {"t.toml:2:10: error: Error while parsing: a private-use character of plane 15 that this "
        "reader uses for its own"}},
      // Bytes that are no UTF-8 are the parser's to refuse, at the character before them:
      // an overlong form too, though it spells a character the parser cannot classify.
      {"an overlong form",
       "[tract]\nname = \"a\xC0\xAF\"\nacres = 160\n",
       {"t.toml:2:9: error: Encountered invalid utf-8 sequence"}},
      {"an overlong form of a character the parser cannot classify",
       "[tract]\nname = \"Caf\xE0\x83\xA9\"\nacres = 160\n",
       {"t.toml:2:11: error: Encountered invalid utf-8 sequence"}},
      // Before the parser sees the file: a byte that is no UTF-8 is a column of its own.
      {"a private-use character after a stray byte",
       "[tract]\nname = \"\x80x\xF3\xB0\x82\xA1\"\n",
       {"t.toml:2:11: error: Error while parsing: a private-use character of plane 15 that this "
        "reader uses for its own"}},
      // A key quoted in a message is cut after 40 bytes, never inside a character.
      {"a long unknown key",
       std::string(head) + "\"" + std::string(39, 'a') +
           "\xC3\xA9"
           "bc\" = 1\n",
       {"t.toml:4:1: error: unknown key `" + std::string(39, 'a') + "\xC3\xA9...` in [tract]"}},
      // A quoted key may hold any character: each control shown escaped, as in a name.
      {"an unknown key with controls",
       std::string(head) + "\"a\\u001b\\u0085\\tb\\\\\" = 1\n",
       {"t.toml:4:1: error: unknown key `a\\x1b\\xc2\\x85\\tb\\` in [tract]"}},
      {"unknown key with a suggestion",
       std::string(head) +
           "[[crops]]\nname = \"W\"\nacres = 1\nyeild = 30\nprice = 1\ncash_costs = 1\n",
       {"t.toml:4:1: error: crop 1 lacks the required key `yield`",
        "t.toml:7:1: error: unknown key `yeild` in crop 1; did you mean `yield`?"}},
      {"unknown key without one",
       std::string(head) + "colour = \"red\"\n",
       {"t.toml:4:1: error: unknown key `colour` in [tract]"}},
      {"unknown table",
       std::string(head) + "[machine]\nadded_cost = 5\n",
       {"t.toml:4:2: error: unknown key `machine` at the top level; did you mean `machinery`?"}},
      {"unknown key two tables down",
       std::string(head) + "[assumptions.labor_hours_per_acre]\nwhaet = 2\n",
       {"t.toml:5:1: error: unknown key `whaet` in [assumptions.labor_hours_per_acre]; did you "
        "mean `wheat`?"}},
      {"a number of the wrong type",
       "[tract]\nname = \"North 80\"\nacres = true\n",
       {"t.toml:3:9: error: `acres` in [tract] must be a number, not a boolean"}},
      {"a number in quotes",
       "[tract]\nname = \"North 80\"\nacres = \"160\"\n",
       {"t.toml:3:9: error: `acres` in [tract] must be a number, not a string: write 160, "
        "without the quotes"}},
      {"a number in quotes, written as people write money",
       "[tract]\nname = \"North 80\"\nacres = \"1,160.5\"\n",
       {"t.toml:3:9: error: `acres` in [tract] must be a number, not a string: write 1160.5, "
        "without the comma and the quotes"}},
      {"a word in quotes",
       "[tract]\nname = \"North 80\"\nacres = \"many\"\n",
       {"t.toml:3:9: error: `acres` in [tract] must be a number, not a string"}},
      {"a name of the wrong type",
       "[tract]\nname = 80\nacres = 160\n",
       {"t.toml:2:8: error: `name` in [tract] must be a string, not an integer"}},
      {"a table of the wrong type",
       "machinery = 5\n" + std::string(head),
       {"t.toml:1:13: error: `machinery` must be a table, not an integer"}},
      {"crops not an array of tables",
       "crops = [1]\n" + std::string(head),
       {"t.toml:1:10: error: crop 1 must be a table, not an integer"}},
      {"missing [tract]", "", {"t.toml:1:1: error: the required table [tract] is missing"}},
      {"missing tract name",
       "[tract]\nacres = 160\n",
       {"t.toml:1:1: error: [tract] lacks the required key `name`"}},
      {"missing tract acres",
       "[tract]\nname = \"N\"\n",
       {"t.toml:1:1: error: [tract] lacks the required key `acres`"}},
      {"missing crop name",
       std::string(head) + "[[crops]]\nacres = 1\nyield = 1\nprice = 1\ncash_costs = 1\n",
       {"t.toml:4:1: error: crop 1 lacks the required key `name`"}},
      {"21 crops",
       twenty_one_crops,
       {"t.toml:124:1: error: crop 21: at most 20 crops are allowed"}},
      {"unknown kind, one near",
       std::string(head) + crop_with("kind = \"wheet\""),
       {"t.toml:5:8: error: `kind` in crop 1 is `wheet`, not a crop kind; did you mean "
        "`wheat`?"}},
      {"unknown kind, none near",
       std::string(head) + crop_with("kind = \"fallow\""),
       {"t.toml:5:8: error: `kind` in crop 1 is `fallow`, not a crop kind (sunflowers, flax, "
        "soybeans, wheat, oats, barley, corn or other)"}},
      {"control character in a name",
       "[tract]\nname = \"North\\t80\"\nacres = 160\n",
       {"t.toml:2:8: error: `name` in [tract] holds a control character (U+0009) at byte 6"}},
      {"C1 control character in a crop name",
       std::string(head) + crop_with("name = \"\\u0085W\""),
       {"t.toml:5:8: error: `name` in crop 1 holds a control character (U+0085) at byte 1"}},
      {"empty name",
       "[tract]\nname = \"\"\nacres = 160\n",
       {"t.toml:2:8: error: `name` in [tract] must not be empty"}},
      {"name of 81 bytes",
       "[tract]\nname = \"" + std::string(81, 'n') + "\"\nacres = 160\n",
       {"t.toml:2:8: error: `name` in [tract] is 81 bytes long, more than 80"}},
      {"operator name with a control character",
       std::string(head) + "operator = \"A\\u007fB\"\n",
       {"t.toml:4:12: error: `operator` in [tract] holds a control character (U+007F) at byte 2"}},
      // An array or a table that no key takes is read as an empty one, however deep.
      {"an array where a number is meant",
       std::string(head) + "fallow_acres = [1, 2]\n",
       {"t.toml:4:16: error: `fallow_acres` in [tract] must be a number, not an array"}},
      {"arrays 300 deep where a name is meant",
       std::string(head) + "location = " + std::string(300, '[') + std::string(300, ']') + "\n",
       {"t.toml:4:12: error: `location` in [tract] must be a string, not an array"}},
      {"a table of arrays under an unknown key",
       std::string(head) + "colour = { a = [1, 2], b = { c = 3 } }\n",
       {"t.toml:4:1: error: unknown key `colour` in [tract]"}},
      // toml++'s messages, said at the key or the number they are about.
      {"a key twice",
       std::string(head) + "  acres   = 150\n",
       {"t.toml:4:3: error: Error while parsing key-value pair: cannot redefine existing "
        "integer 'acres'"}},
      {"an integer beyond 64 bits",
       "[tract]\nname = \"N\"\nacres = 9223372036854775808\n",
       {"t.toml:3:9: error: Error while parsing decimal integer: '9223372036854775808' is not "
        "representable in 64 bits"}},
      {"a yield too small for a double",
       std::string(head) + crop_with("yield = 1e-400"),
       {"t.toml:5:9: error: Error while parsing floating-point: '1e-400' is not representable "
        "in 64 bits"}},
      {"a yield too small for a single, taken as 0",
       std::string(head) + crop_with("yield = 1e-50") + "unknown = 1\n",
       {"t.toml:10:1: error: unknown key `unknown` in crop 1"}},
      {"a key of 257 parts",
       std::string(head) + "a" +
           [] {
             // The first "a" and 256 times ".a" make 257 parts, one more than the 256 levels that
             // the message allows.
             std::string parts;
             for (int i = 0; i < 256; ++i)
               parts += ".a";
             return parts;
           }() +
           " = 1\n",
       {"t.toml:4:1: error: keys, tables and values nested more than 256 levels deep: the file "
        "is read no further"}},
      {"every error, in order of position",
       "[tract]\nacres = -1\nfallow = 2\n[hired_labor]\nwage = 25000\n",
       {"t.toml:1:1: error: [tract] lacks the required key `name`",
        "t.toml:2:9: error: `acres` in [tract] must not be negative: -1",
        "t.toml:3:1: error: unknown key `fallow` in [tract]: it belongs in "
        "[assumptions.labor_hours_per_acre]",
        "t.toml:5:8: error: `wage` in [hired_labor] must be at most 10000: 25000"}},
  };
  for (const Case& c : cases) {
    // The traces are printed with a failure until the end of this turn of the loop. Without the
    // label and the file, a mismatch would show two lists of lines and not which case they came
    // from.
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.file);
    EXPECT_EQ(error_lines(c.file), c.expected);
  }
}

// A hundred errors, then how many more: the line of the 101st says it.
TEST(ReadTract, AHundredErrorsThenHowManyMore) {
  std::string file(head);
  for (int i = 0; i < 150; ++i)
    file += "key" + std::to_string(i) + " = 1\n";
  const std::vector<std::string> lines = error_lines(file);
  // Checked with ASSERT because the lines below index up to 100, which would read past the end of
  // a shorter list. The 101 are max_error_lines and the closing line.
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0], "t.toml:4:1: error: unknown key `key0` in [tract]");
  EXPECT_EQ(lines[99], "t.toml:103:1: error: unknown key `key99` in [tract]");
  // The closing line stands where the first error left out would have been, and that one is part
  // of its count: key100 to key149 are 50.
  EXPECT_EQ(lines[100], "t.toml:104:1: error: and 50 more errors");
  // Exactly a hundred are all shown.
  file.resize(file.find("key100 = 1"));
  // The text was cut just before key100, which leaves key0 to key99. At exactly the limit there
  // must be no closing line, which would otherwise say that 0 more follow.
  EXPECT_EQ(error_lines(file).size(), 100u);
}

// The messages quote a number as it is written in the file, 1_000_001 or 1e7, and not as it was
// read. Acres of 1e-50 are refused as not greater than 0 because they become 0 in single
// precision; a yield may be 0, so the same figure passes there, as a case of the test before
// shows.
TEST(ReadTract, EachBoundHasItsErrorLine) {
  struct Case {
    std::string file;
    std::string expected;
  };
  // Lines 4 and 5: a table and the key.
  auto in = [](std::string_view table, std::string_view line) {
    return std::string(head) + std::string(table) + "\n" + std::string(line) + "\n";
  };
  // The cases go over the limits by differing amounts. Zero is told apart from a negative number:
  // where a key must be greater than 0 the message names no figure, and where 0 is allowed it says
  // that the value must not be negative and quotes it.
  const Case cases[] = {
      {"[tract]\nname = \"N\"\nacres = 0\n",
       "t.toml:3:9: error: `acres` in [tract] must be greater than 0"},
      {"[tract]\nname = \"N\"\nacres = 1_000_001\n",
       "t.toml:3:9: error: `acres` in [tract] must be at most 1000000: 1_000_001"},
      {"[tract]\nname = \"N\"\nacres = 10\nfallow_acres = 1e7\n",
       "t.toml:4:16: error: `fallow_acres` in [tract] must be at most 1000000: 1e7"},
      {"[tract]\nname = \"N\"\nacres = 10\ninterest_rate = 100.5\n",
       "t.toml:4:17: error: `interest_rate` in [tract] must be at most 100: 100.5"},
      {"[tract]\nname = \"N\"\nacres = nan\n",
       "t.toml:3:9: error: `acres` in [tract] must be a finite number, not nan"},
      {"[tract]\nname = \"N\"\nacres = -inf\n",
       "t.toml:3:9: error: `acres` in [tract] must be a finite number, not -inf"},
      {std::string(head) + crop_with("acres = 0.0"),
       "t.toml:5:9: error: `acres` in crop 1 must be greater than 0"},
      {std::string(head) + crop_with("acres = 1e-50"),
       "t.toml:5:9: error: `acres` in crop 1 must be greater than 0"},
      {std::string(head) + crop_with("acres = 2000000"),
       "t.toml:5:9: error: `acres` in crop 1 must be at most 1000000: 2000000"},
      {std::string(head) + crop_with("yield = -0.5"),
       "t.toml:5:9: error: `yield` in crop 1 must not be negative: -0.5"},
      {std::string(head) + crop_with("price = 100001"),
       "t.toml:5:9: error: `price` in crop 1 must be at most 100000: 100001"},
      {std::string(head) + crop_with("cash_costs = 1e6"),
       "t.toml:5:14: error: `cash_costs` in crop 1 must be at most 100000: 1e6"},
      {std::string(head) + crop_with("payments = 100000.5"),
       "t.toml:5:12: error: `payments` in crop 1 must be at most 100000: 100000.5"},
      {std::string(head) + crop_with("program_yield = 200000"),
       "t.toml:5:17: error: `program_yield` in crop 1 must be at most 100000: 200000"},
      {std::string(head) + crop_with("diversion_acres = -1"),
       "t.toml:5:19: error: `diversion_acres` in crop 1 must not be negative: -1"},
      {in("[machinery]", "added_cost = 1_000_000_001"),
       "t.toml:5:14: error: `added_cost` in [machinery] must be at most 1000000000: "
       "1_000_000_001"},
      {in("[hired_labor]", "hours = 10000001"),
       "t.toml:5:9: error: `hours` in [hired_labor] must be at most 10000000: 10000001"},
      {in("[hired_labor]", "wage = 10000.01"),
       "t.toml:5:8: error: `wage` in [hired_labor] must be at most 10000: 10000.01"},
      {in("[assumptions]", "operator_labor_rate = 20000"),
       "t.toml:5:23: error: `operator_labor_rate` in [assumptions] must be at most 10000: 20000"},
      {in("[assumptions]", "fallow_cost_per_acre = -3"),
       "t.toml:5:24: error: `fallow_cost_per_acre` in [assumptions] must not be negative: -3"},
      {in("[assumptions]", "machinery_fixed_cost_pct = 101"),
       "t.toml:5:28: error: `machinery_fixed_cost_pct` in [assumptions] must be at most 100: "
       "101"},
      {in("[assumptions.labor_hours_per_acre]", "fallow = 1000.5"),
       "t.toml:5:10: error: `fallow` in [assumptions.labor_hours_per_acre] must be at most "
       "1000: 1000.5"},
      {in("[assumptions.deficiency_rate]", "corn = 1001"),
       "t.toml:5:8: error: `corn` in [assumptions.deficiency_rate] must be at most 1000: 1001"},
      {in("[assumptions.deficiency_rate]", "corn = true"),
       "t.toml:5:8: error: `corn` in [assumptions.deficiency_rate] must be a number, not a "
       "boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The one line is wrapped in a list so that the whole result is compared: a second error in
    // the same file fails the case as well.
    EXPECT_EQ(error_lines(c.file), std::vector<std::string>{c.expected});
  }
}

// The counterpart of the test above: a limit belongs to the allowed range, so 1000000 acres or a
// rate of 100 must pass where 1_000_001 or 100.5 does not. A comparison changed from "more than"
// to "at least" in the reader would show here.
TEST(ReadTract, TheBoundsThemselvesAreTaken) {
  // `payments` follows the crop's text without a header between them and so is a key of the crop.
  // The crop has 1 acre and the fallow 0, which keeps the sum of acres far below the tract's.
  const TractReading reading = read_tract(
      "t.toml", "[tract]\nname = \"N\"\nacres = 1000000\nfallow_acres = 0\ninterest_rate = 100\n" +
                    crop_with("price = 100000") +
                    "payments = 100000\n[machinery]\nadded_cost = 1e9\n[hired_labor]\n"
                    "hours = 1e7\nwage = 10000\n");
  // ASSERT leaves the test before an unset tract is read below. The message after it is evaluated
  // when the check fails, and then `errors` has a first entry, since the tract is set exactly when
  // there are no errors.
  ASSERT_TRUE(reading.tract) << reading.errors.front().message;
  // 100000 and 1e9 both have an exact single, so plain equality is right here and no rounding has
  // to be allowed for.
  EXPECT_EQ(reading.tract->plan.crops[0].sale_price, 100000.0f);
  EXPECT_EQ(reading.tract->plan.machinery_cost, 1e9f);
}

// A tract beyond the dialogue's limits: a wage of $25, machinery of $250,000, corn's cash
// costs of $1,200 an acre and $30 an acre of other payments on it.
TEST(ReadTract, AnalysesATractBeyondTheDialoguesLimits) {
  const TractReading reading = read_tract("big.toml", R"(
[tract]
name = "Big tract"
operator = "J. Operator"
acres = 500
interest_rate = 10

[[crops]]
name = "CORN"
acres = 300
yield = 250
price = 6
cash_costs = 1200
payments = 30

[[crops]]
name = "SOYBEANS"
unit = "bushels"
acres = 200
yield = 70
price = 12
cash_costs = 500

[machinery]
added_cost = 250_000

[hired_labor]
hours = 1000
wage = 25
)");
  ASSERT_TRUE(reading.tract) << reading.errors.front().message;
  const Tract& tract = *reading.tract;
  EXPECT_EQ(tract.name, "Big tract");
  EXPECT_EQ(tract.operator_name, "J. Operator");
  // An optional name that the file leaves out stays unset, so that later code can tell it from a
  // text that was given.
  EXPECT_EQ(tract.landowner, std::nullopt);
  // The first crop gives no `unit` and gets "bu"; the second one's own word is kept as written.
  // There must be one label for each crop in use, since the labels are matched to crops by
  // position.
  EXPECT_EQ(tract.units, (std::vector<std::string>{"bu", "bushels"}));
  // Neither crop has a `kind`, so both kinds come from the names.
  EXPECT_EQ(tract.plan.crops[0].kind, dialogue::CropKind::Corn);
  EXPECT_EQ(tract.plan.crops[1].kind, dialogue::CropKind::Soybeans);
  // The plan holds a crop's name padded with blanks, so the bare text would not compare equal;
  // crop_name gives the expected name in the stored form.
  EXPECT_EQ(tract.plan.crops[1].name, crop_name("SOYBEANS"));
  // The sum of the crops' acres, 300 + 200, is in the plan as soon as the file is read, before the
  // bid is computed. It equals the tract's acres, which is allowed.
  EXPECT_EQ(tract.plan.planted_acres, 500.0f);

  dialogue::RentBidResult r;
  // The plan goes in just as the reader left it, with nothing filled in by hand. This is what
  // shows that a tract file needs no step of the dialogue before its bid can be computed.
  dialogue::compute_rent_bid(tract.plan, r);
  // Sales: 250 x 300 x 6 = 450000 and 70 x 200 x 12 = 168000, all exact in single.
  EXPECT_EQ(r.crop_sales_return, 618000.0);
  // The file gives no program yield or other program figure for either crop, and the payment must
  // then be exactly 0, leaving the gross returns as sales and other payments alone.
  EXPECT_EQ(r.deficiency_payment, 0.0);
  EXPECT_EQ(r.other_payments, 9000.0);  // 30 x 300
  // 618000 of sales, 0 of deficiency payment and 9000 of other payments.
  EXPECT_EQ(r.gross_returns, 627000.0);
  EXPECT_EQ(r.cash_costs, 460000.0);  // 1200 x 300 + 500 x 200
  // 1000 hours at 25. Together with the cash costs of 460000 this makes the 485000 on which the
  // interest below is charged.
  EXPECT_EQ(r.hired_labor_cost, 25000.0);
  // 485000 x single(10 / 100) = 485000 x 0.100000001490116119384765625, exact in double,
  // halved.
  EXPECT_EQ(r.operating_interest, 24250.0003613531589508056640625);
  // 460000 + 25000 + 24250.00036... The sum is made in floating point and need not be the double
  // nearest to the decimal written here, so the comparison allows 4 units in the last place, where
  // EXPECT_EQ would allow none.
  EXPECT_DOUBLE_EQ(r.total_cash_costs, 509250.0003613531589508056640625);
  // single(18 / 100) = 0.180000007152557373046875; x 250000 = 45000.0017881393...,
  // which rounds to the float 45000 (floats there are 1/256 apart).
  EXPECT_EQ(r.added_machinery_cost, 45000.0);
  // Hours: 300 x 2.68f = 804.0000200... rounds to 804; 200 x 2.13f = 426.0000228...
  // rounds to 426.000030517578125; their single sum rounds to 1230 (1/8192 apart);
  // x 15 = 18450.
  EXPECT_EQ(r.operator_return, 18450.0);
  // The cash costs of 509250.00036..., the machinery's 45000 and the operator's 18450.
  EXPECT_DOUBLE_EQ(r.total_costs, 572700.0003613531589508056640625);
  // 627000 - 572700.00036... = 54299.99963864684...; / 500 = 108.5999992772937.
  EXPECT_DOUBLE_EQ(r.max_rent_bid, 54299.9996386468410491943359375);
  EXPECT_DOUBLE_EQ(r.max_rent_bid_per_acre, 54299.9996386468410491943359375 / 500);
}

TEST(ReadTract, DefaultsAreTheDialoguesAndKindsFollowTheNameUnlessGiven) {
  // The first crop's `kind` is appended right after its text, while its table is still open. Put
  // after the second crop_with it would be the kind of "Corn silage" instead.
  const TractReading reading = read_tract(
      "t.toml", std::string(head) + crop_with("name = \"HRS WHEAT\"") + "kind = \"wheat\"\n" +
                    crop_with("name = \"Corn silage\"") + crop_with("name = \"DURUM\""));
  ASSERT_TRUE(reading.tract) << reading.errors.front().message;
  const dialogue::FarmPlan& plan = reading.tract->plan;
  // The expected defaults come from set_defaults and not from figures written here, so a change of
  // the dialogue's defaults leaves the test true; what fails it is a reader that departs from
  // them.
  dialogue::FarmPlan defaults;
  defaults.set_defaults();
  EXPECT_EQ(plan.crop_count, 3);
  // By its first two letters, HR, this name would give other crops; wheat can come from the
  // written `kind` alone.
  EXPECT_EQ(plan.crops[0].kind, dialogue::CropKind::Wheat);
  // "Corn silage" has its second letter in lower case and is corn all the same: letter case does
  // not count when a kind is taken from a name.
  EXPECT_EQ(plan.crops[1].kind, dialogue::CropKind::Corn);
  // DU begins none of the kinds' names, so the crop falls to Other, and the file is read without
  // an error.
  EXPECT_EQ(plan.crops[2].kind, dialogue::CropKind::Other);
  EXPECT_EQ(plan.crops[0].name, crop_name("HRS WHEAT"));
  // Fallow acres and the interest rate are figures of the tract itself: left out, they are 0. The
  // labor rate and the tables below are assumptions and take the dialogue's defaults.
  EXPECT_EQ(plan.fallow_acres, 0.0f);
  EXPECT_EQ(plan.interest_rate, 0.0f);
  EXPECT_EQ(plan.operator_labor_rate, defaults.operator_labor_rate);
  EXPECT_EQ(plan.labor_hours_per_acre.values, defaults.labor_hours_per_acre.values);
  EXPECT_EQ(plan.deficiency_rate.values, defaults.deficiency_rate.values);
  EXPECT_EQ(plan.diversion_rate.values, defaults.diversion_rate.values);
}

// Each number is the single nearest to the decimal as written, not the single nearest
// to the double nearest to it: 1.00000005960464477539062500001 lies just above the
// midpoint of the floats 1 and 1.00000011920928955078125, so its single is the upper
// one, while its double is the midpoint itself, which rounds to even, 1.
TEST(ReadTract, NumbersAreTheNearestSingleOfTheirDigits) {
  const TractReading reading =
      read_tract("t.toml",
                 "[tract]\nname = \"N\"\nacres = 1.00000005960464477539062500001\n"
                 "interest_rate = 0.5\n[hired_labor]\nhours = 1_0.2_5\n");
  ASSERT_TRUE(reading.tract) << reading.errors.front().message;
  // Reading the text into a double first and then narrowing it would round twice and give 1 here,
  // which is what this line guards against.
  EXPECT_EQ(reading.tract->plan.total_acres, 1.00000011920928955078125f);
  EXPECT_EQ(reading.tract->plan.interest_rate, 0.5f);  // no fraction rule
  // TOML allows an underscore between two digits on either side of the point, so 1_0.2_5 is 10.25,
  // a value that a single holds exactly.
  EXPECT_EQ(reading.tract->plan.hired_labor_hours, 10.25f);

  // Every form of a TOML number; a negative zero is stored as 0.
  const TractReading forms =
      read_tract("t.toml",
                 "[tract]\nname = \"N\"\nacres = 0x10\nfallow_acres = +5\ninterest_rate = -0.0\n"
                 "[machinery]\nadded_cost = 2.5e5\n[hired_labor]\nhours = 0o17\nwage = 0b101\n");
  ASSERT_TRUE(forms.tract) << forms.errors.front().message;
  const dialogue::FarmPlan& plan = forms.tract->plan;
  // Hexadecimal 10 is 16. An integer without a point is taken where a number is wanted, whatever
  // base it is written in.
  EXPECT_EQ(plan.total_acres, 16.0f);
  EXPECT_EQ(plan.fallow_acres, 5.0f);
  // The sign bit is asked for because -0 and 0 compare equal: EXPECT_EQ with 0 would pass even if
  // the minus had been kept.
  EXPECT_FALSE(std::signbit(plan.interest_rate));
  EXPECT_EQ(plan.machinery_cost, 250000.0f);
  // Octal 17 is 8 + 7 = 15, and the wage below, binary 101, is 4 + 1 = 5.
  EXPECT_EQ(plan.hired_labor_hours, 15.0f);
  EXPECT_EQ(plan.hired_labor_wage, 5.0f);
}

// [risk] on line 4, its keys from line 5.
TEST(ReadTract, RiskTermsAreReadWithTheirDefaults) {
  const TractReading given = read_tract(
      "t.toml", std::string(head) +
                    "[risk]\nprice_sd = 20\nyield_sd = 12.5\ncorrelation = -0.3\ndraws = 500\n"
                    "seed = 9223372036854775807\n");
  // Asking whether the list is empty keeps the failure message from reading errors[0] out of
  // range, should a reading ever come back with neither a tract nor an error.
  ASSERT_TRUE(given.tract) << (given.errors.empty() ? "" : given.errors[0].message);
  ASSERT_TRUE(given.tract->terms.risk);
  // A reference into `given`, which lives to the end of the test. The check above must come first,
  // because a file without [risk] leaves the optional unset.
  const RiskTerms& risk = *given.tract->terms.risk;
  EXPECT_EQ(risk.price_sd, 20);
  EXPECT_EQ(risk.yield_sd, 12.5);  // a double, not the nearest single
  // The comparison with the double -0.3 also shows that the value never passed through a single,
  // which would have turned it into about -0.300000012.
  EXPECT_EQ(risk.correlation, -0.3);
  EXPECT_EQ(risk.draws, 500u);
  // This is 2^63 - 1, the largest integer that TOML's signed 64 bits hold. A double has 53 bits
  // for it and would round it up to 2^63, so the seed has to be carried as an integer all the way.
  EXPECT_EQ(risk.seed, 9223372036854775807u);

  // The two spreads are the required keys, and a 0 counts as given; the correlation, the draws and
  // the seed may be left out and take the defaults checked below.
  const TractReading least =
      read_tract("t.toml", std::string(head) + "[risk]\nprice_sd = 0\nyield_sd = 0\n");
  ASSERT_TRUE(least.tract);
  EXPECT_EQ(least.tract->terms.risk->correlation, 0);
  EXPECT_EQ(least.tract->terms.risk->draws, 10000u);
  EXPECT_EQ(least.tract->terms.risk->seed, 1u);

  const TractReading none = read_tract("t.toml", head);
  ASSERT_TRUE(none.tract);
  // Without the table the terms stay unset and are not filled with defaults, so a tract that gave
  // no risk can be told from one that gave spreads of 0.
  EXPECT_FALSE(none.tract->terms.risk);
}

TEST(ReadTract, EachFaultOfTheRiskTermsHasItsErrorLine) {
  struct Case {
    std::string table;  // the lines after [risk]
    std::vector<std::string> expected;
  };
  // The wording shows what kind of fault it is: a missing key, an unknown one or a wrong type is
  // said of `key` in [risk], while a figure out of range is said as "[risk] key is VALUE". Draws
  // of 10.0 are refused though the value is whole, because it is written as a float. A negative
  // seed has the first wording.
  const Case cases[] = {
      {"yield_sd = 1\n", {"t.toml:4:1: error: [risk] lacks the required key `price_sd`"}},
      {"price_sd = 1\nyield_sd = 1\ndraw = 5\n",
       {"t.toml:7:1: error: unknown key `draw` in [risk]; did you mean `draws`?"}},
      {"price_sd = \"20\"\nyield_sd = 1\n",
       {"t.toml:5:12: error: `price_sd` in [risk] must be a number, not a string: write 20, "
        "without the quotes"}},
      {"price_sd = 200.5\nyield_sd = -1\n",
       {"t.toml:5:12: error: [risk] price_sd is 200.5: it must be at most 200",
        "t.toml:6:12: error: [risk] yield_sd is -1: it must not be negative"}},
      {"price_sd = 1\nyield_sd = 1\ncorrelation = -1.5\n",
       {"t.toml:7:15: error: [risk] correlation is -1.5: it must be at least -1"}},
      {"price_sd = 1\nyield_sd = 1\ndraws = 0\n",
       {"t.toml:7:9: error: [risk] draws is 0: it must be from 1 to 10000000"}},
      {"price_sd = 1\nyield_sd = 1\ndraws = 10000001\n",
       {"t.toml:7:9: error: [risk] draws is 10000001: it must be from 1 to 10000000"}},
      {"price_sd = 1\nyield_sd = 1\ndraws = 10.0\n",
       {"t.toml:7:9: error: `draws` in [risk] must be a whole number, not a float"}},
      {"price_sd = 1\nyield_sd = 1\nseed = -1\n",
       {"t.toml:7:8: error: `seed` in [risk] must not be negative"}},
      {"price_sd = nan\nyield_sd = 1\n",
       {"t.toml:5:12: error: [risk] price_sd is not a finite number"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_lines(std::string(head) + "[risk]\n" + c.table), c.expected) << c.table;
  // The key has to come before `head`: after it, `risk` would be a key of [tract] and the error
  // would be another one.
  EXPECT_EQ(error_lines("risk = 3\n" + std::string(head)),
            std::vector<std::string>{"t.toml:1:8: error: `risk` must be a table, not an integer"});
}

// Crops of their own spreads, and the correlations between crops: the crops on lines 4
// to 10 and 11 to 17 (and 18 to 24), the second crop's own key on line 12; [risk] after
// them, on line 18 (or 25), its keys beyond price_sd and yield_sd from line 21 (or 28).
std::string crops_and_risk(std::size_t crops, std::string_view own, std::string_view risk) {
  // Begins with the 160 acres of `head`, far more than the 1 acre of each crop, so the acres can
  // never be the fault in these cases.
  std::string file(head);
  for (std::size_t i = 0; i < crops; ++i)
    file += "[[crops]]\n" + std::string(i == 1 ? own : "kind = \"corn\"") +
            "\nname = \"C\"\nacres = 1\nyield = 1\nprice = 1\ncash_costs = 1\n";
  // Both required spreads are written here, so `risk` holds optional keys. The header and the two
  // spreads take three lines, which puts its first line on 21 with two crops.
  return file + "[risk]\nprice_sd = 20\nyield_sd = 10\n" + std::string(risk);
}

TEST(ReadTract, ACropsOwnSpreadsAndTheCorrelationsBetweenCrops) {
  const TractReading given = read_tract(
      "t.toml",
      crops_and_risk(2, "price_sd = 35.5", "price_correlation = 0.6\nyield_correlation = 0.3\n"));
  ASSERT_TRUE(given.tract) << given.errors.front().message;
  const LeaseTerms& terms = given.tract->terms;
  // There is an entry for each crop, also for the first, which gave no terms of its own. The crops
  // are found by position, so the entries must keep the plan's order.
  ASSERT_EQ(terms.crops.size(), 2u);
  // A spread that the crop does not give stays unset and is not filled with the 20 of [risk], so
  // the two sources remain distinguishable in the terms.
  EXPECT_EQ(terms.crops[0].price_sd, std::nullopt);
  EXPECT_EQ(terms.crops[1].price_sd, 35.5);
  EXPECT_EQ(terms.crops[1].yield_sd, std::nullopt);
  EXPECT_EQ(terms.risk->price_correlation, 0.6);
  EXPECT_EQ(terms.risk->yield_correlation, 0.3);
  const TractReading defaults = read_tract("t.toml", crops_and_risk(2, "yield_sd = 0", ""));
  ASSERT_TRUE(defaults.tract);
  // Both correlations between crops default to 1. That pair is possible with any correlation of
  // price and yield, so a file that leaves both out cannot fail the check that the three fit
  // together.
  EXPECT_EQ(defaults.tract->terms.risk->price_correlation, 1);
  EXPECT_EQ(defaults.tract->terms.risk->yield_correlation, 1);
  // A spread of 0 is a given value, for a crop whose yield is taken as certain; it must not be
  // confused with a spread left out.
  EXPECT_EQ(defaults.tract->terms.crops[1].yield_sd, 0);

  struct Case {
    std::size_t crops;
    std::string_view own;   // the second crop's line 12
    std::string_view risk;  // after [risk]'s price_sd and yield_sd
    std::vector<std::string> expected;
  };
  // For n crops the least common correlation is -1 / (n - 1): -0.5 for three, but -1 for two, so
  // -0.6 passes with two. The range from -0.865 to 0.955 agrees with c²p ± (1 - c²) for a
  // correlation c of -0.3 and a price correlation p of 0.5: 0.09 x 0.5 = 0.045, less or plus 0.91.
  // At a correlation of 1 the width shrinks to 0, and the yields must correlate exactly as the
  // prices do.
  const Case cases[] = {
      {2,
       "price_sd = 201",
       "",
       {"t.toml:12:12: error: crop 2: price_sd is 201: it must be at most 200"}},
      {2,
       "yield_sd = \"x\"",
       "",
       {"t.toml:12:12: error: `yield_sd` in crop 2 must be a number, not a string"}},
      {2,
       "price_sd = 5",
       "price_correlation = 1.2\n",
       {"t.toml:21:21: error: [risk] price_correlation is 1.2: it must be at most 1"}},
      // Three crops' price normals correlate at -0.5 at the least.
      {3,
       "price_sd = 5",
       "price_correlation = -0.6\nyield_correlation = 0\n",
       {"t.toml:28:21: error: [risk] price_correlation is -0.6: for 3 crops it must be at least "
        "-0.5"}},
      {2, "price_sd = 5", "price_correlation = -0.6\nyield_correlation = 0\n", {}},
      // yield_correlation left at 1: where it is not written, at [risk].
      {2,
       "price_sd = 5",
       "correlation = -0.3\nprice_correlation = 0.5\n",
       {"t.toml:18:1: error: [risk] yield_correlation is 1: with price_correlation 0.5 and "
        "correlation -0.3 it must be from -0.865 to 0.955"}},
      {2,
       "price_sd = 5",
       "correlation = 1\nprice_correlation = 0.5\nyield_correlation = 0.4\n",
       {"t.toml:23:21: error: [risk] yield_correlation is 0.4: with price_correlation 0.5 and "
        "correlation 1 it must equal price_correlation"}},
      // One crop has no other to correlate with.
      {1, "", "correlation = 1\nprice_correlation = 0.5\nyield_correlation = 0.4\n", {}},
      {2,
       "price_sd = 5",
       "yield_correlation = true\n",
       {"t.toml:21:21: error: `yield_correlation` in [risk] must be a number, not a boolean"}},
  };
  // An empty `expected` means that the file must be read without error, so the accepted neighbours
  // of a limit are checked by the same loop.
  for (const Case& c : cases)
    EXPECT_EQ(error_lines(crops_and_risk(c.crops, c.own, c.risk)), c.expected) << c.own << c.risk;
}

// [crops.insurance] after a crop: the crop on lines 4 to 9, the table on line 10, its
// keys from line 11.
std::string insured(std::string_view keys) {
  // In TOML a [crops.insurance] header belongs to the latest [[crops]] before it, so it must
  // follow its crop directly. The crop is whole, and a fault can then lie in `keys` alone.
  return std::string(head) +
         "[[crops]]\nname = \"Soybeans\"\nacres = 60\nyield = 45\nprice = 12.84\ncash_costs = "
         "300\n[crops.insurance]\n" +
         std::string(keys);
}

TEST(ReadTract, ACropsInsurance) {
  const TractReading given = read_tract(
      "t.toml", insured("plan = \"RP\"\ncoverage = 75\nprojected_price = 13.76\npremium = 8.5\n"));
  ASSERT_TRUE(given.tract) << given.errors.front().message;
  // at() throws on a missing entry where plain indexing would read out of range. The optional
  // itself is checked before it is used below.
  const std::optional<InsuranceTerms>& policy = given.tract->terms.crops.at(0).insurance;
  ASSERT_TRUE(policy);
  EXPECT_EQ(policy->plan, InsurancePlan::RevenueProtection);
  EXPECT_EQ(policy->coverage, 75);
  EXPECT_EQ(policy->aph_yield, std::nullopt);  // the crop's yield
  EXPECT_EQ(policy->projected_price, 13.76);   // a double, as written
  EXPECT_EQ(policy->premium, 8.5);
  // The plan and the coverage are the required keys, and 50 is the lowest coverage allowed; the
  // premium then is 0.
  const TractReading least = read_tract("t.toml", insured("plan = \"YP\"\ncoverage = 50\n"));
  ASSERT_TRUE(least.tract);
  EXPECT_EQ(least.tract->terms.crops.at(0).insurance->plan, InsurancePlan::YieldProtection);
  EXPECT_EQ(least.tract->terms.crops.at(0).insurance->premium, 0);
  // A second crop's table belongs to the second crop.
  const TractReading second = read_tract(
      "t.toml", insured("plan = \"RP\"\ncoverage = 80\n") +
                    "[[crops]]\nname = \"Corn\"\nacres = 1\nyield = 1\nprice = 1\ncash_costs = 1\n"
                    "[crops.insurance]\nplan = \"RP-HPE\"\ncoverage = 85\n");
  ASSERT_TRUE(second.tract);
  EXPECT_EQ(second.tract->terms.crops.at(1).insurance->plan, InsurancePlan::HarvestPriceExclusion);
  // Read after the second crop's policy of 85: the first crop must still have its own 80, which
  // would be lost if both tables were written to one place.
  EXPECT_EQ(second.tract->terms.crops.at(0).insurance->coverage, 80);

  struct Case {
    std::string_view keys;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"plan = \"RP\"\n",
       {"t.toml:10:1: error: [crops.insurance] of crop 1 lacks the required key "
        "`coverage`"}},
      {"coverage = 80\n",
       {"t.toml:10:1: error: [crops.insurance] of crop 1 lacks the required key "
        "`plan`"}},
      {"plan = \"rp\"\ncoverage = 80\n",
       {"t.toml:11:8: error: `plan` in [crops.insurance] of crop 1 is `rp`, not a plan (RP, RP-HPE or "
        "YP)"}},
      {"plan = 1\ncoverage = 80\n",
       {"t.toml:11:8: error: `plan` in [crops.insurance] of crop 1 must be a string, not an integer"}},
      {"plan = \"RP\"\ncoverage = 87\n",
       {"t.toml:12:12: error: crop 1, [crops.insurance]: coverage is 87: it must be 50 to 85 in steps "
        "of 5"}},
      {"plan = \"RP\"\ncoverage = 80\npremium = -3\n",
       {"t.toml:13:11: error: crop 1, [crops.insurance]: premium is -3: it must not be negative"}},
      {"plan = \"RP\"\ncoverage = \"80\"\n",
       {"t.toml:12:12: error: `coverage` in [crops.insurance] of crop 1 must be a number, not a "
        "string: write 80, without the quotes"}},
      {"plan = \"RP\"\ncoverage = 80\naph_yeld = 40\n",
       {"t.toml:13:1: error: unknown key `aph_yeld` in [crops.insurance] of crop 1; did you mean "
        "`aph_yield`?"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_lines(insured(c.keys)), c.expected) << c.keys;
  // Built without insured(), which has already opened the insurance table: a string under the same
  // key would then be a redefinition, refused by the parser before the reader could see its type.
  EXPECT_EQ(error_lines(std::string(head) +
                        "[[crops]]\nname = \"W\"\nacres = 1\nyield = 1\nprice = 1\ncash_costs = 1\n"
                        "insurance = \"RP\"\n"),
            std::vector<std::string>{
                "t.toml:10:13: error: `insurance` in crop 1 must be a table, not a string"});
}

// What people write for a number, for a string and for a key's place, said plainly at
// the parser's place: the first character it cannot take.
TEST(ReadTract, CommonMistakesAreSaidPlainly) {
  struct Case {
    std::string line;  // line 4, in [landowner] (line 3) after [tract]'s two lines
    std::string expected;
  };
  // [tract] has no acres here, yet no case expects an error for it: when the syntax fails, the
  // reading ends there and the contents are not checked. Should a line of these cases ever parse,
  // the missing key would show up.
  const std::string start = "[tract]\nname = \"N\"\n[landowner]\n";
  // A comma followed by groups of three digits separates thousands and is dropped, so 11,500
  // becomes 11500; in 2,5 it stands for the decimal point and gives 2.5; 2,5,5 fits neither, and
  // the parser's own message stays. The digits are kept as typed, 1234567.50 with its last zero,
  // and a comment after the number is not quoted. The euro sign's bytes are in a literal of their
  // own because a hex escape would otherwise swallow the digits after it.
  const Case cases[] = {
      // "land_value = " is 13 characters: the value begins at column 14.
      {"land_value = 11,500",
       "t.toml:4:16: error: `land_value = 11,500` is no number in TOML: write 11500, without "
       "the comma"},
      {"land_value = 1,234,567.50  # per acre",
       "t.toml:4:15: error: `land_value = 1,234,567.50` is no number in TOML: write 1234567.50, "
       "without the commas"},
      {"land_value = $11500",
       "t.toml:4:14: error: `land_value = $11500` is no number in TOML: write 11500, without "
       "the $"},
      {"land_value = $11,500",
       "t.toml:4:14: error: `land_value = $11,500` is no number in TOML: write 11500, without "
       "the $ and the comma"},
      {"land_value = 11500 $",
       "t.toml:4:20: error: `land_value = 11500 $` is no number in TOML: write 11500, without "
       "the $"},
      {"land_value = \xe2\x82\xac"
       "11500",
       "t.toml:4:14: error: `land_value = \xe2\x82\xac"
       "11500` is no number in TOML: write "
       "11500, without the \xe2\x82\xac"},
      {"land_value = 11 500",
       "t.toml:4:17: error: `land_value = 11 500` is no number in TOML: write 11500, without "
       "the blank"},
      {"return_rate = 2.5%",
       "t.toml:4:18: error: `return_rate = 2.5%` is no number in TOML: write 2.5, without the %"},
      {"return_rate = 2,5",
       "t.toml:4:16: error: `return_rate = 2,5` is no number in TOML: write 2.5, with a point "
       "for the decimals"},
      // Not a number by any reading: the parser's message stands.
      {"return_rate = 2,5,5",
       "t.toml:4:16: error: Error while parsing key-value pair: expected a comment or "
       "whitespace, saw ','"},
      // A string not closed: where its line ends, and where the file does.
      {"location = \"Story County",
       "t.toml:4:25: error: the string is not closed: end it with \" before the line ends"},
      {"location = 'Story County",
       "t.toml:4:25: error: the string is not closed: end it with ' before the line ends"},
      {"location = \"\"\"Story County",
       "t.toml:4:28: error: a string is not closed before the end of the file: end it with the "
       "quotes it begins with"},
  };
  // The line end added here is part of what is tested: an unclosed string on one line is reported
  // at that line end, column 25 for "Story County" opened at column 12.
  for (const Case& c : cases)
    EXPECT_EQ(error_lines(start + c.line + "\n"), std::vector<std::string>{c.expected}) << c.line;
}

TEST(ReadTract, AKeyInTheWrongTableNamesWhereItBelongs) {
  struct Case {
    std::string lines;  // from line 4
    std::string expected;
  };
  // A key known to more than one table is given all of its places, joined by "or". The misplaced
  // [flexible] yields one error for the table and none for the `share` inside it, so one slip is
  // not reported twice. An exact match elsewhere is named as a place where the key belongs and not
  // as a guess at the spelling.
  const Case cases[] = {
      {"[lease]\nshare_of_gross = 33\n",
       "t.toml:5:1: error: unknown key `share_of_gross` in [lease]: it belongs in [[crops]] or [landowner]"},
      {"[landowner]\nasking_rent = 250\n",
       "t.toml:5:1: error: unknown key `asking_rent` in [landowner]: it belongs in [lease]"},
      {"[lease]\nowner_share = 50\n",
       "t.toml:5:1: error: unknown key `owner_share` in [lease]: it belongs in "
       "[lease.crop_share]"},
      {"price_sd = 20\n",
       "t.toml:4:1: error: unknown key `price_sd` in [tract]: it belongs in [[crops]] or [risk]"},
      {"[assumptions]\ncorn = 1.4\n",
       "t.toml:5:1: error: unknown key `corn` in [assumptions]: it belongs in "
       "[assumptions.labor_hours_per_acre] or [assumptions.deficiency_rate]"},
      {"[landowner]\nyield = 200\n",
       "t.toml:5:1: error: unknown key `yield` in [landowner]: it belongs in [[crops]]"},
      {"[landowner]\nname = \"Lindqvist\"\n",
       "t.toml:5:1: error: unknown key `name` in [landowner]: it belongs in [tract] or [[crops]]"},
      // A key that names a table, and one that is both.
      {"[flexible]\nshare = 30\n",
       "t.toml:4:2: error: unknown key `flexible` at the top level: it is the table "
       "[lease.flexible]"},
      {"[lease]\nlandowner = \"Lindqvist\"\n",
       "t.toml:5:1: error: unknown key `landowner` in [lease]: it belongs in [tract], or is the "
       "table [landowner]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_lines(std::string(head) + c.lines), std::vector<std::string>{c.expected})
        << c.lines;
}

// More acres in crops and fallow than in the tract is an error at the tract's acres:
// 100 + 50 of crops and 10.5 fallow make 160.5, above 150 (160 holds them).
TEST(ReadTract, MoreAcresInCropsAndFallowThanInTheTractIsAnError) {
  const std::string crops = crop_with("acres = 100") + crop_with("acres = 50");
  // Here the tract has exactly the 160.5 acres that are used, and that is accepted: the fault
  // begins above the tract's acres, not at them. The figures are multiples of a half, so the sums
  // have no rounding.
  EXPECT_EQ(error_lines("[tract]\nname = \"N\"\nacres = 160.5\nfallow_acres = 10.5\n" + crops),
            std::vector<std::string>{});
  EXPECT_EQ(error_lines("[tract]\nname = \"N\"\nacres = 150\nfallow_acres = 10.5\n" + crops),
            std::vector<std::string>{
                "t.toml:3:9: error: the crops' acres (150) and the fallow acres (10.5) add up to "
                "160.5, more than the tract's 150: raise `acres` in [tract] to at least 160.5, "
                "or lower the crops' or the fallow acres"});
}

// The notices of a file that reads: each at its value, in order of position.
std::vector<std::string> notice_lines(std::string_view bytes) {
  const TractReading reading = read_tract("t.toml", bytes);
  // EXPECT and not ASSERT, since googletest's fatal checks return without a value and cannot be
  // used in a function that returns one. The return further down does their work and keeps an
  // unset tract from being read.
  EXPECT_TRUE(reading.tract) << (reading.errors.empty() ? "" : reading.errors[0].message);
  std::vector<std::string> lines;
  if (!reading.tract) return lines;
  // The kind is printed as its number between the position and the message, so a notice with the
  // right words but the wrong kind still fails the comparison.
  for (const TractNotice& notice : reading.tract->notices)
    lines.push_back(std::to_string(notice.at.line) + ":" + std::to_string(notice.at.column) + ": " +
                    std::to_string(static_cast<int>(notice.kind)) + ": " + notice.message);
  return lines;
}

// A crop without `kind` takes the kind of its name's first two letters: IRR CORN is
// other crops, and its corn hours go unused.
TEST(ReadTract, ACropNamedForAKindItIsNotTakenAsIsNoticed) {
  const std::string file = std::string(head) + crop_with("name = \"IRR CORN\"") +
                           crop_with("name = \"HRS WHEAT\"") + "kind = \"wheat\"\n" +
                           crop_with("name = \"CORNER FIELD\"") + crop_with("name = \"ALFALFA\"") +
                           "[assumptions.labor_hours_per_acre]\ncorn = 1.4\nwheat = 1.0\n";
  // The expected numbers are taken from the enumerators, so putting the kinds in another order
  // does not break these strings.
  const std::string corn = std::to_string(static_cast<int>(TractNoticeKind::CropKind));
  const std::string hours = std::to_string(static_cast<int>(TractNoticeKind::UnusedHours));
  // HRS WHEAT has its kind; CORNER FIELD is corn by its letters; ALFALFA names none.
  EXPECT_EQ(notice_lines(file),
            (std::vector<std::string>{
                "5:8: " + corn +
                ": `name` in crop 1 is \"IRR CORN\": without `kind` it is taken as other crops, "
                "not corn (a name's first two letters give its kind); write kind = \"corn\", "
                "or kind = \"other\" to keep it"}));
  // Once no crop is corn, the hours of corn are not used.
  const std::string no_corn = std::string(head) + crop_with("name = \"IRR CORN\"") +
                              "[assumptions.labor_hours_per_acre]\ncorn = 1.4\nfallow = 0.5\n"
                              "other = 2\nsoybeans = 2.13\n";
  const std::vector<std::string> lines = notice_lines(no_corn);
  // Three and no more: `other` is used by IRR CORN, and `soybeans` is silent although no crop has
  // that kind, because its 2.13 is the default. The size is checked before the indexing below.
  ASSERT_EQ(lines.size(), 3u);
  // The notice stands at the key, column 1, since it is the key that has no use; a notice about a
  // percentage stands at the value. It also names the crop that probably was meant.
  EXPECT_EQ(lines[1], "11:1: " + hours +
                          ": `corn` in [assumptions.labor_hours_per_acre] is not used: no crop is "
                          "of kind corn; IRR CORN is taken as other crops: write kind = \"corn\" "
                          "in crop 1");
  // Fallow hours without fallow acres; other's hours are IRR CORN's; soybeans' are the
  // default, as --to-tract writes every one.
  EXPECT_EQ(lines[2], "12:1: " + hours +
                          ": `fallow` in [assumptions.labor_hours_per_acre] is not used: the "
                          "tract has no fallow acres");
  // A kind whose hours are 0 takes other crops' hours.
  EXPECT_EQ(notice_lines(std::string(head) + crop_with("name = \"CORN\"") +
                         "[assumptions.labor_hours_per_acre]\ncorn = 0\nother = 3\n"),
            std::vector<std::string>{});
}

TEST(ReadTract, APercentThatReadsLikeAFractionIsNoticed) {
  const std::string percent = std::to_string(static_cast<int>(TractNoticeKind::Percent));
  struct Case {
    std::string lines;  // from line 4
    std::vector<std::string> expected;
  };
  // The suggestion is the value times 100, written without rounding dust: 0.035 gives 3.5 and 0.08
  // gives 8. The file is read all the same and the value is kept as written, 0.08 percent. The
  // notice is for values above 0 and below 1, so a `yield_sd` of 12 next to a `price_sd` of 0.2
  // brings none.
  const Case cases[] = {
      {"interest_rate = 0.08\n",
       {"4:17: " + percent +
        ": `interest_rate` in [tract] is 0.08, which reads like a fraction: it is taken as 0.08 "
        "percent; for 8 percent write 8"}},
      {"[landowner]\nland_value = 5000\nreturn_rate = 0.035\nshare_of_gross = 0.33\n",
       {"6:15: " + percent +
            ": `return_rate` in [landowner] is 0.035, which reads like a fraction: it is taken as "
            "0.035 percent; for 3.5 percent write 3.5",
        "7:18: " + percent +
            ": `share_of_gross` in [landowner] is 0.33, which reads like a fraction: it is taken "
            "as 0.33 percent; for 33 percent write 33"}},
      {"[lease.flexible]\nbase = 100\ntrigger = 500\nbonus = 0.35\n",
       {"7:9: " + percent +
        ": `bonus` in [lease.flexible] is 0.35, which reads like a fraction: it is taken as 0.35 "
        "percent; for 35 percent write 35"}},
      {"[lease.crop_share]\nowner_share = 0.5\n",
       {"5:15: " + percent +
        ": `owner_share` in [lease.crop_share] is 0.5, which reads like a fraction: it is taken "
        "as 0.5 percent; for 50 percent write 50"}},
      {"[assumptions]\nmachinery_fixed_cost_pct = 0.18\n",
       {"5:28: " + percent +
        ": `machinery_fixed_cost_pct` in [assumptions] is 0.18, which reads like a fraction: it "
        "is taken as 0.18 percent; for 18 percent write 18"}},
      {"[risk]\nprice_sd = 0.2\nyield_sd = 12\n",
       {"5:12: " + percent +
        ": `price_sd` in [risk] is 0.2, which reads like a fraction: it is taken as 0.2 "
        "percent; for 20 percent write 20"}},
      // 0 and 1 are no fractions, and neither are the terms in dollars or the correlation.
      {"interest_rate = 1\n[landowner]\nland_value = 0.5\nreturn_rate = 0\n[lease]\n"
       "asking_rent = 0.5\n[risk]\nprice_sd = 1\nyield_sd = 1\ncorrelation = 0.5\n",
       {}},
  };
  // notice_lines also fails a case whose file is not read, so an empty expected list cannot pass
  // merely because the reading failed.
  for (const Case& c : cases)
    EXPECT_EQ(notice_lines(std::string(head) + c.lines), c.expected) << c.lines;
}

}  // namespace
}  // namespace acrewise::whatif::inputs

namespace acrewise::whatif::inputs {
namespace {

// The outputs spell a kind as tract files do, without using this reader.
TEST(TractKinds, TheOutputsSpellEveryKindAsTractFilesDo) {
  // The loop goes over the codes and not over a list of names, so a kind added below
  // crop_kind_count is tested without a change here. Code 0 is left out.
  for (std::size_t code = 1; code < dialogue::crop_kind_count; ++code) {
    const auto kind = static_cast<dialogue::CropKind>(code);
    // The crop's name, X, begins no kind's name and would give other crops by itself, so for the
    // remaining kinds a match below can come from the `kind` line alone. That line is last, inside
    // the crop's table.
    const std::string file =
        "[tract]\nname = \"T\"\nacres = 10\n[[crops]]\nname = \"X\"\n"
        "acres = 1\nyield = 1\nprice = 1\ncash_costs = 1\nkind = \"" +
        std::string(crop_kind_key(kind)) + "\"\n";
    const TractReading reading = read_tract("t.toml", file);
    // Stops at the first kind whose spelling the reader refuses, because the next line reads the
    // plan; the code printed with it tells which kind it was.
    ASSERT_TRUE(reading.tract.has_value()) << code;
    EXPECT_EQ(reading.tract->plan.crops[0].kind, kind) << code;
  }
}

}  // namespace
}  // namespace acrewise::whatif::inputs
