#pragma once
// Figures as text for the what-if outputs, without regard to the locale: money to
// two decimals rounded half up exactly as the program's report rounds it, percent
// changes as written, and any double in the fewest digits that read back as it.

#include <cstdint>
#include <string>
#include <string_view>

namespace acrewise::whatif {

// Whether a money figure carries its dollar sign, or stands in a table of the sheet
// whose heading gives the unit ("Price ($)", "Dollars per acre.").
enum class DollarSign { Shown, InHeading };

// "$13,798.00", "-$12.34", "$0.00": money as a person reads it, in the text output,
// on the sheet and in the charts: to the cent as the analysis report rounds it, the
// thousands set apart, the sign before the dollar sign ("13,798.00", "-12.34" where
// the heading has it).
std::string money_text(double value, DollarSign sign = DollarSign::Shown);

// A figure of the plan in money (a price, a cost per acre) as money_text writes it,
// from the single's seven significant digits as the program's listing shows them.
std::string plan_money_text(float value, DollarSign sign = DollarSign::Shown);

// "13798.00", "-0.50": to the cent as a plain number, for CSV and for percents to two
// decimals.
std::string cents_text(double value);

// "+10", "-2.5", "0": a change in percent, signed unless 0.
std::string change_text(double change);

// "+10%", "-2.5%", "0%": a change with its percent sign.
std::string percent_text(double change);

// "+40.0%", "-12.5%", "0.0%": a break-even change, always to one decimal (it is a
// multiple of 0.1 percent).
std::string break_even_text(double change);

// A percent for a table of numbers: one decimal at least ("-30.0", "2.5"), more where
// the value has them ("0.25"), so that no two changes given read the same.
std::string percent_number_text(double value);

// The shortest text that reads back as exactly `value` ("95.925", "-30", "1e+21").
std::string exact_text(double value);

// A single-precision value of the plan (acres, yields) to two decimals from its seven
// significant digits, as the program's listing shows it: "3.50", "0.90".
std::string plan_value_text(float value);

// "1 draw", "1000 draws": a count and its noun, `one` the singular; the plural adds "s".
std::string count_text(std::uint64_t count, std::string_view one);

// The shortest decimal that reads back, as the nearest single, to the same value:
// plain digits with a point where needed ("0.01", "4.4", "1000000"), never an
// exponent; a negative zero is "0". How tract files, their messages and the JSON
// output write the plan's figures.
std::string shortest_decimal(float value);

// A number to `decimals` places for the ticks of an axis, "+" before a positive one
// where `signed_plus`, never "-0".
std::string tick_text(double value, int decimals, bool signed_plus = false);

}  // namespace acrewise::whatif
