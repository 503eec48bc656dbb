// SPDX-License-Identifier: MIT
// The rules both front ends keep a text inside its box by.
#include <gtest/gtest.h>

#include "design/TextFit.h"

namespace veltrix {
namespace {

TEST(TextFit, InkTooBigIsMadeSmallerToAPixelShortOfTheBox) {
  struct Case {
    const char* what;
    double inkWidth, inkHeight, boxWidth, boxHeight;
    // A box that shows costs one more pixel of width: ink 76 wide in a box of 40 gets 38 / 76 =
    // 0.5, where a hidden box would leave it 39.
    bool visibleBox;
    double factor;
  };
  // The smaller of the two ratios decides, and ink that fits is never enlarged: 78 by 57 in 40 by
  // 20 gives 39 / 78 and 19 / 57, so 1/3.
  const Case cases[] = {
      {"fits", 30, 10, 40, 20, false, 1.0},
      {"fits to the last pixel", 39, 19, 40, 20, false, 1.0},
      {"too wide", 78, 10, 40, 20, false, 0.5},
      {"too high", 30, 38, 40, 20, false, 0.5},
      {"too wide, in a box that shows", 76, 10, 40, 20, true, 0.5},
      {"both, the height the tighter", 78, 57, 40, 20, false, 1.0 / 3},
      {"no ink", 0, 0, 40, 20, false, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(design::InkFitFactor(c.inkWidth, c.inkHeight, c.boxWidth, c.boxHeight, c.visibleBox),
                     c.factor)
        << c.what;
}

TEST(TextFit, InkIsMovedTheFewestPixelsKeepingWhatMarginThereIs) {
  struct Case {
    const char* what;
    // A positive shift moves the ink towards boxHigh: low -3 with margin 1 must reach 1, hence 4.
    int low, high, boxLow, boxHigh, margin, shift;
  };
  // The margin shrinks to half the spare room, rounded down: ink 10 long in a box of 11 keeps 0 of
  // its 2. Ink longer than the box overhangs both ends equally, an odd pixel going past the high
  // end: -3..8 becomes 0..11.
  const Case cases[] = {
      {"inside, clear of the edges", 2, 8, 0, 10, 1, 0},
      {"on the low edge", 0, 8, 0, 10, 1, 1},
      {"past the low edge", -3, 5, 0, 10, 1, 4},
      {"past the high edge", 4, 12, 0, 10, 1, -3},
      {"room for half the margin", -1, 9, 0, 11, 2, 1},
      {"just fits, no margin", -2, 8, 0, 10, 1, 2},
      {"wider than the box: centred", -5, 15, 0, 10, 1, 0},
      {"wider by an odd count", -3, 8, 0, 10, 1, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(design::InkShift(c.low, c.high, c.boxLow, c.boxHigh, c.margin), c.shift) << c.what;
}

}  // namespace
}  // namespace veltrix
