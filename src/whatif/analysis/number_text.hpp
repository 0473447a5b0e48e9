#pragma once
// Figures as text for the what-if outputs, without regard to the locale: money to
// two decimals rounded half up exactly as the program's report rounds it, percent
// changes as written, and any double in the fewest digits that read back as it.

#include <cstdint>
#include <string>
#include <string_view>

namespace acrewise::whatif {

// "13798.00", "-0.50": the two decimals that the analysis report shows for the figure.
std::string money_text(double value);

// "$13798.00", "-$0.50": money_text with its dollar sign, for the pictures.
std::string dollar_text(double value);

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

// A single-precision value of the plan (acres, yields, prices) to two decimals from
// its seven significant digits, as the program's listing shows it: "3.50", "0.90".
std::string plan_value_text(float value);

// "1 draw", "1000 draws": a count and its noun, `one` the singular; the plural adds "s".
std::string count_text(std::uint64_t count, std::string_view one);

// A number to `decimals` places for the ticks of an axis, "+" before a positive one
// where `signed_plus`, never "-0".
std::string tick_text(double value, int decimals, bool signed_plus = false);

}  // namespace acrewise::whatif
