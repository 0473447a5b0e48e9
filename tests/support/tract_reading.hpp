#pragma once
// A tract file's text read, computed and analysed as the command does it, for the tests
// across the companion's parts (tests/whatif/).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dialogue/rent_bid.hpp"
#include "whatif/analysis/what_if.hpp"
#include "whatif/inputs/tract_file.hpp"

namespace acrewise::whatif::fixtures {

// The analysis of the tract file `text` named `file`, its names on it; an empty one,
// and a failure with the first error, where it does not read.
inline TractAnalysis read_and_analyse(const std::string& file, std::string_view text,
                                      const WhatIf& what_if) {
  const inputs::TractReading reading = inputs::read_tract(file, text);
  EXPECT_TRUE(reading.tract) << (reading.errors.empty()
                                     ? file
                                     : inputs::error_line(file, reading.errors.front()));
  if (!reading.tract) return {};
  dialogue::RentBidResult result;
  dialogue::compute_rent_bid(reading.tract->plan, result);
  TractAnalysis analysis =
      analyse_tract(file, reading.tract->plan, result, what_if, reading.tract->terms);
  inputs::name_analysis(*reading.tract, analysis);
  return analysis;
}

}  // namespace acrewise::whatif::fixtures
