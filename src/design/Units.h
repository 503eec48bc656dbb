// SPDX-License-Identifier: MIT
#pragma once
#include "shared/Texts.h"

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

// A text of the catalogue (shared/Texts.h), or none: a label that starts
// empty, a separator among menu items.
struct DesignText {
  constexpr DesignText() = default;
  constexpr DesignText(Txt key) : key(key), some(true) {}  // NOLINT: a key is a text
  Txt key{};
  bool some = false;
  // In the current language; "" for none.
  const char* Read() const { return some ? Text(key) : ""; }
};

}  // namespace veltrix::design
