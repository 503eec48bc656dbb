// SPDX-License-Identifier: MIT
#pragma once
#include <QRect>

namespace veltrix {

// Window layouts are given in twips (1/1440 inch); 15 make a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
inline QRect TwipRect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace veltrix
