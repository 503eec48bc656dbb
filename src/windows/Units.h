// SPDX-License-Identifier: MIT
#pragma once
#include <QRect>

#include "design/Units.h"

namespace veltrix {

using design::kTwipsPerPixel;
using design::Px;
// Turns twip rectangles into pixel ones, converting left, top, width and height each on its own
// through Px.
inline QRect TwipRect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}
inline QRect TwipRect(const design::Place& place) {
  return TwipRect(place.left, place.top, place.width, place.height);
}

}  // namespace veltrix
