#include "console/editing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace acrewise::console {
namespace {

std::string real_field(double value, bool single, unsigned width, unsigned decimals) {
  std::string field(width, '?');
  edit_real(value, single, width, decimals, field.data());
  return field;
}

struct RealCase {
  double value;
  bool single;
  unsigned width;
  unsigned decimals;
  const char* expected;
};

TEST(EditReal, FieldsAsShown) {
  const RealCase cases[] = {
      {2.41f, true, 4, 2, "2.41"},
      {0.9f, true, 4, 2, " .90"},
      {1000.0f, true, 6, 2, "******"},
      {-0.001f, true, 5, 2, "  .00"},
      {0.999f, true, 5, 2, " 1.00"},
      {2.675, false, 5, 2, " 2.68"},  // 16 digits: 2.675000000000000
      {2.675f, true, 5, 2, " 2.67"},  // 16 digits: 2.674999952316284
      {0.125, false, 4, 2, " .13"},   // half up, not to even
      {0.5, false, 4, 2, " .50"},
      {0.0, false, 6, 2, "   .00"},
      {-0.0, false, 6, 2, "   .00"},  // zero has no sign
      {-0.5, false, 6, 2, "  -.50"},
      {-0.004, false, 6, 2, "   .00"},  // rounds to zero: no sign
      {-0.005, false, 6, 2, "  -.01"},
      {9.995, false, 5, 2, " 9.99"},  // 16 digits: 9.994999999999999
      {1.005, false, 5, 2, " 1.01"},  // just below the half; 16 digits: 1.005000000000000
      {-1.005, false, 6, 2, " -1.01"},
      {3.995, false, 5, 2,
       " 4.00"},  // either side of 4, where the short route changes its integers
      {4.005, false, 5, 2, " 4.01"},
      {9999999.0f, true, 10, 0,
       "  9999999."},  // 7 digits: the limit of the short route for singles
      {999999999.0, false, 12, 0, "  999999999."},
      {99999999.99, false, 12, 2, " 99999999.99"},
      {0.004999, false, 4, 2, " .00"},
      {9.999, false, 5, 2, "10.00"},  // the carry makes a new digit
      {9.999, false, 4, 2, "****"},
      {99.999, false, 6, 2, "100.00"},
      {123456.789f, true, 16, 5, "    123456.80000"},  // at most 7 digits kept for a single
      {123456.789, false, 16, 5, "    123456.78900"},
      {13798.0, false, 10, 2, "  13798.00"},
      {-13798.0, false, 10, 2, " -13798.00"},
      {9999999.99, false, 10, 2, "9999999.99"},
      {-999999.99, false, 10, 2, "-999999.99"},
      {-1000000.0, false, 10, 2, "**********"},
      {10000000.0, false, 10, 2, "**********"},
      {999999.994, false, 9, 2, "999999.99"},
      {999999.995, false, 9, 2, "*********"},
      {10000.0f, true, 16, 4, "      10000.0000"},
      {0.01f, true, 16, 5,
       "          .01000"},  // single 0.01 is 0.009999999776...: 7 digits round to .01
      {0.05, false, 5, 3, " .050"},
      {1e-7, false, 4, 2, " .00"},
      {86.2375, false, 10, 2, "     86.24"},
      // 2.05e-8 of a cent below the half: its 16 digits are 2345678.905000000.
      {2345678.905, false, 10, 2, "2345678.91"},
      // Ties at the sixteenth digit go to even before the half-up rounding at the decimals.
      {1125899906842624.5, false, 20, 1, "  1125899906842624.0"},
      {1125899906842625.5, false, 20, 1, "  1125899906842626.0"},
      {0.15, false, 4, 1, "  .2"},                     // 16 digits: .1500000000000000
      {1e-8, false, 12, 10, " .0000000100"},           // below the exact fast range
      {1e17, false, 22, 2, " 100000000000000000.00"},  // above it
      {123456789012345678.0, false, 22, 2, " 123456789012345700.00"},
      {4.9e-324, false, 6, 2, "   .00"},  // the least subnormal
      {0.5, false, 3, 0, " 1."},          // half up with no decimals: a new digit
      {0.49, false, 3, 0, "  ."},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << (c.single ? " single" : " double") << " F"
                                    << c.width << "." << c.decimals);
    EXPECT_EQ(real_field(c.value, c.single, c.width, c.decimals), c.expected);
  }
}
// The plain route, digit by digit from printf's 16 significant digits, against which
// the engine's exact integer route is checked on many values.
std::string reference_field(double value, bool single, unsigned width, unsigned decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  std::string digits;
  int e = 0;
  if (value != 0) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15e", std::fabs(value));
    digits.push_back(text[0]);
    digits.append(text + 2, 15);
    e = std::atoi(text + 18) + 1;
    const int keep = std::min(static_cast<int>(decimals) + e, single ? 7 : 16);
    if (keep < 0) {
      digits.clear();
    } else if (keep < 16) {
      const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
      digits.resize(static_cast<std::size_t>(keep));
      if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
          digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
          digits.insert(digits.begin(), '1');
          ++e;
        } else {
          ++digits[static_cast<std::size_t>(i)];
        }
      }
    }
    if (digits.find_first_not_of('0') == std::string::npos) digits.clear();
  }
  const bool zero = digits.empty();
  if (zero) e = 0;
  std::string text = zero || !std::signbit(value) ? "" : "-";
  auto digit_at = [&](int place) {
    return place >= 0 && place < static_cast<int>(digits.size())
               ? digits[static_cast<std::size_t>(place)]
               : '0';
  };
  for (int i = 0; i < e; ++i)
    text += digit_at(i);
  text += '.';
  for (int j = 0; j < static_cast<int>(decimals); ++j)
    text += digit_at(e + j);
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

TEST(EditReal, AgreesWithThePlainRouteOnManyValues) {
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<int> exponent(-12, 19);
  std::uniform_int_distribution<int> digit_count(1, 10);
  std::uniform_int_distribution<std::uint64_t> bits;
  constexpr double powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000};
  // Kind, single or double and decimals cycle independently, so that every kind is
  // drawn as a single and as a double with each number of decimals.
  for (int i = 0; i < 300000; ++i) {
    const auto decimals = static_cast<unsigned>((i / 15) % 6);
    double value = 0;
    switch (i % 5) {
      case 0:  // money: whole cents
        value =
            static_cast<double>(static_cast<std::int64_t>(bits(random) % 2000000000) - 1000000000) /
            100;
        break;
      case 1:  // any double of moderate size
        value = std::ldexp(static_cast<double>(bits(random) >> 11) / 9007199254740992.0,
                           exponent(random) * 3);
        break;
      case 2:  // a product of typed singles
        value = static_cast<double>(static_cast<float>(bits(random) % 100000) * 0.35f);
        break;
      case 3:  // any bit pattern at all
        value = std::bit_cast<double>(bits(random));
        break;
      case 4: {  // next to a half of the last decimal shown, (n + 1/2) / 10^d, of any length
        std::uint64_t limit = 1;
        for (int k = digit_count(random); k > 0; --k)
          limit *= 10;
        const std::uint64_t drawn = bits(random);
        value = (static_cast<double>(drawn % limit) + 0.5) / powers_of_ten[decimals];
        if ((drawn >> 63) != 0) value = -value;
        break;
      }
    }
    const bool single = (i / 5) % 3 == 0;
    if (single) value = static_cast<double>(static_cast<float>(value));
    const unsigned width = 24;
    const std::string expected = reference_field(value, single, width, decimals);
    const std::string got = real_field(value, single, width, decimals);
    if (got != expected) {
      ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << ")"
                    << (single ? " single" : " double") << " F" << width << "." << decimals
                    << ": got [" << got << "], expected [" << expected << "]";
      return;
    }
  }
}

TEST(EditInteger, FieldsAsShown) {
  struct Case {
    std::int16_t value;
    unsigned width;
    const char* expected;
  } const cases[] = {
      {5, 2, " 5"},   {-5, 2, "-5"},         {123, 2, "**"}, {0, 2, " 0"},
      {-10, 2, "**"}, {-32768, 6, "-32768"}, {11, 2, "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " I" << c.width);
    std::string field(c.width, '?');
    edit_integer(c.value, c.width, field.data());
    EXPECT_EQ(field, c.expected);
  }
}

}  // namespace
}  // namespace acrewise::console
