#pragma once
// Figures as the pictures and the sheet write them: money in full with two decimals
// rounded half up, a 0 before the point, '-' before a negative figure and the
// thousands grouped; changes as signed percents. The rounding is the reports' own, so
// a figure reads the same here as on the screen.

#include <string>

namespace acrewise::whatif {

// What separates the groups of thousands: ',' or nothing at all.
enum class Thousands : bool { None, Comma };

// A double figure of the computation: 13798 gives "13,798.00", -6.37 "-6.37", 0.004
// "0.00" (zero has no sign).
std::string money_text(double value, Thousands thousands = Thousands::Comma);

// A single-precision value of the plan (acres, yields, prices), to two decimals from
// its seven significant digits, as the program's listing shows it.
std::string plan_value_text(float value, Thousands thousands = Thousands::Comma);

// A number to `decimals` places, thousands grouped with ',', for the ticks of an axis;
// `signed_plus` puts '+' before a positive number.
std::string tick_text(double value, int decimals, bool signed_plus = false);

// A change in percent, as short as it reads back: "+10%", "-12.3%", "0%".
std::string change_text(double percent);

}  // namespace acrewise::whatif
