#include "console/editing.hpp"

#include <gtest/gtest.h>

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
      {2.675, false, 5, 2, " 2.68"},   // 16 digits: 2.675000000000000
      {2.675f, true, 5, 2, " 2.67"},   // 16 digits: 2.674999952316284
      {0.125, false, 4, 2, " .13"},    // half up, not to even
      {0.5, false, 4, 2, " .50"},
      {0.0, false, 6, 2, "   .00"},
      {-0.0, false, 6, 2, "   .00"},   // zero has no sign
      {-0.5, false, 6, 2, "  -.50"},
      {-0.004, false, 6, 2, "   .00"},  // rounds to zero: no sign
      {-0.005, false, 6, 2, "  -.01"},
      {9.995, false, 5, 2, " 9.99"},   // 16 digits: 9.994999999999999
      {9.999, false, 5, 2, "10.00"},   // the carry makes a new digit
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
      {0.01f, true, 16, 5, "          .01000"},  // single 0.01 is 0.009999999776...: 7 digits round to .01
      {0.05, false, 5, 3, " .050"},
      {1e-7, false, 4, 2, " .00"},
      {86.2375, false, 10, 2, "     86.24"},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << (c.single ? " single" : " double") << " F" << c.width << "."
                                    << c.decimals);
    EXPECT_EQ(real_field(c.value, c.single, c.width, c.decimals), c.expected);
  }
}

TEST(EditInteger, FieldsAsShown) {
  struct Case {
    std::int16_t value;
    unsigned width;
    const char* expected;
  } const cases[] = {
      {5, 2, " 5"}, {-5, 2, "-5"}, {123, 2, "**"}, {0, 2, " 0"}, {-10, 2, "**"}, {-32768, 6, "-32768"}, {11, 2, "11"},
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
