// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>

// How a text is kept inside its box, for both front ends: each measures the
// ink of the text as its own font engine draws it, and places it by these
// rules. The game's ideographs fill more of their line than the design's
// font, and some boxes of the design are lower than the line.

namespace veltrix::design {

// The factor a text is drawn smaller by, about the middle of its ink, so
// that ink inkWidth x inkHeight fits a box boxWidth x boxHeight (logical
// pixels): 1 when it fits, else a pixel short of the box for the
// antialiased edge, two in a box that shows (a button's frame).
constexpr double InkFitFactor(double inkWidth, double inkHeight, double boxWidth, double boxHeight,
                              bool visibleBox) {
  if (inkWidth <= 0 || inkHeight <= 0) return 1.0;
  const double keep = visibleBox ? 2 : 1;
  return std::min({1.0, (boxWidth - keep) / inkWidth, (boxHeight - keep) / inkHeight});
}

// How far to move ink spanning [low, high) into the box [boxLow, boxHigh),
// in whole device pixels: not at all when it lies inside with margin to
// spare, else the fewest pixels, keeping as much of the margin as fits;
// ink wider than the box is centred on it.
constexpr int InkShift(int low, int high, int boxLow, int boxHigh, int margin) {
  const int room = (boxHigh - boxLow) - (high - low);
  if (room < 0) return boxLow + room / 2 - low;
  const int keep = std::min(margin, room / 2);
  if (low < boxLow + keep) return boxLow + keep - low;
  if (high > boxHigh - keep) return boxHigh - keep - high;
  return 0;
}

}  // namespace veltrix::design
