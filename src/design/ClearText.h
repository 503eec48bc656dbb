// SPDX-License-Identifier: MIT
#pragma once
#include "design/Units.h"

// 文字をはっきり表示 (off by default, the windows stay as designed): every
// text drawn in a darker colour of its own hue, which stands 4.5:1 or more
// from each ground the game draws texts on (the windows' and dialogs' grounds,
// the label-buttons' grey, the overview's cards), for normal vision and with
// deuteranopia, protanopia and tritanopia; the window test measures it.
// A colour is only scaled down, so its hue stays what it was.

namespace veltrix::design {

struct ClearColor {
  Rgb designed, clear;
};
inline constexpr ClearColor kClearColors[] = {
    {0x0000FF, 0x0000E8},  // MOVE, the third result line
    {0x00C000, 0x006C00},  // the second result line
    {0xC00000, 0xAE0000},  // BEST and its counts
    {0xC000C0, 0xA100A1},  // JUMP
    {0xC04000, 0x9E3500},  // BACK, NEXT
    {0xFF0000, 0xAD0000},  // the stars, the first result line, the editor's verdict
    {0xFF8000, 0x8E4700},  // YOU and its counts, the jump counter
};

// The colour a text designed in `designed` is drawn in.
constexpr Rgb TextColor(Rgb designed, bool clear) {
  if (clear)
    for (const ClearColor& c : kClearColors)
      if (c.designed == designed) return c.clear;
  return designed;
}

// With the option on, each cell's letter stands on a plate of this colour
// over its box (but the cell's own line), whatever the picture has there.
inline constexpr Rgb kLetterPlate = 0xFFFFFF;

}  // namespace veltrix::design
