// SPDX-License-Identifier: MIT
#pragma once
#include "design/Units.h"

// The marks drawn over the board (Screen::SetCellMarks): the selection's
// frame, a ring on each landing cell, the hint's disc and the keyboard
// cursor. Two pure tones with no smoothing; sizes are pixels of a 64-pixel
// cell, scaled with the cell. The desktop paints them from here and the page
// draws them from the contract generated from here.

namespace veltrix::design::marks {

inline constexpr int kCellSize = 64;
// Dark enough against every picture and the window, light lines to part it
// from dark art: the colours the contrast test checks.
inline constexpr Rgb kDark = 0x000000;
inline constexpr Rgb kLight = 0xFFFFFF;

// The cell's letter keeps its box, the top-left square of kLetterBox pixels
// (its label's 375 twips): the bands leave out the square a pixel larger, so
// that no mark lies on the letter's ink, whatever the letter and the scale.
// They stop there and enter no art that they did not cross before.
inline constexpr int kLetterBox = 25;
inline constexpr int kLetterClear = kLetterBox + 1;

// A band along the cell's edges: `width` wide, `inset` in from the edge,
// less the square of kLetterClear at the top-left corner.
struct Band {
  int inset, width;
};
// A circle about the cell's middle, drawn with a pen `pen` wide.
struct Ring {
  int radius, pen;
};

// The selected piece: a dark frame from the edge's first pixel, a light line
// inside it that parts it from the piece's own dark outline.
inline constexpr int kFrameWidth = 5;
inline constexpr Band kFrameDark = {1, kFrameWidth};
inline constexpr Band kFrameLight = {1 + kFrameWidth, 1};

// A landing cell: a dark ring inside a light one.
inline constexpr Ring kLandingLight = {11, 2};
inline constexpr Ring kLandingDark = {8, 4};

// The hint: a dark disc with a light edge and a light cross, which stands
// out from the landing ring. The cross's arms reach `kHintArm` from the
// middle, drawn with a pen kHintArmPen wide and square ends.
inline constexpr Ring kHintEdge = {12, 2};
inline constexpr int kHintArm = 5;
inline constexpr int kHintArmPen = 3;

// The keyboard cursor: a thinner ring inside the frame's place, dark between
// two light lines, so that one of its tones stands out on any art.
inline constexpr int kCursorInset = 8;
inline constexpr int kCursorWidth = 3;
inline constexpr Band kCursorOuter = {kCursorInset, 1};
inline constexpr Band kCursorDark = {kCursorInset + 1, kCursorWidth};
inline constexpr Band kCursorInner = {kCursorInset + 1 + kCursorWidth, 1};

}  // namespace veltrix::design::marks
