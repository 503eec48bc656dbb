// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

#include <gtest/gtest.h>

#include "solver/Board.h"

namespace veltrix::testing {

// The board of 16 digits, row by row from the top left; a typo fails the
// test that wrote it (and gives the empty board).
inline Board Layout(std::string_view digits) {
  Board b = 0;
  EXPECT_TRUE(ParseLayout(digits, b)) << digits;
  return b;
}

}  // namespace veltrix::testing
