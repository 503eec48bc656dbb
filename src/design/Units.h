// SPDX-License-Identifier: MIT
#pragma once

namespace veltrix::design {

// The layouts are given in twips (1/1440 inch); 15 make a pixel at 96 dpi,
// which is a CSS pixel in the page.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// 0xRRGGBB.
using Rgb = unsigned int;

struct Place {
  int left, top, width, height;  // twips
};

}  // namespace veltrix::design
