// SPDX-License-Identifier: MIT
#pragma once
#include "design/DialogDesign.h"

// The guide 遊び方 / How to play: what a new player needs, in short texts
// beside pictures made of the pieces of set 1 (a jump, and a run of two
// jumps by one piece, each as it stands before and after), with the
// selection frame option in place. Both front ends build it from here; it
// opens by itself at a first start and from the Help menu.

namespace veltrix::design::guide {

inline constexpr DialogFrame kFrame = {Txt::GuideCaption, 8400, 7320, 0xFFFFC0, true};
inline constexpr double kPointSize = 10.5;

// The texts, each broken into lines by the catalogue, in the order a
// screen reader reads them.
struct Section {
  const char* name;
  Place place;
  Txt text;
};
inline constexpr Section kSections[] = {
    {"Goal", {120, 120, 5280, 540}, Txt::GuideGoal},
    {"Jump", {120, 720, 5280, 1200}, Txt::GuideJump},
    {"Move", {120, 2040, 5280, 960}, Txt::GuideMove},
    {"Score", {120, 3120, 5280, 960}, Txt::GuideScore},
    {"List", {120, 4200, 5280, 720}, Txt::GuideList},
    {"Controls", {120, 5040, 8160, 1200}, Txt::GuideControls},
};

// A picture: columns x rows cells of `cell` twips a side, the cell codes
// row by row before the jumps ("210": face-up, face-down, empty) and after,
// side by side with an arrow between.
struct Board {
  const char* name;
  int left, top, cell;
  int columns, rows;
  const char* before;
  const char* after;
  Txt caption;  // what a screen reader says of it
};
inline constexpr Board kBoards[] = {
    // A jumps over B onto C; B turns face-up.
    {"JumpPicture", 5520, 840, 360, 3, 1, "210", "022", Txt::GuideJumpPicture},
    // A over B to C, on over G to K: one MOVE of two JUMPs.
    {"RunPicture", 5640, 2040, 300, 3, 3, "210001000", "020002002", Txt::GuideRunPicture},
};
inline constexpr int kArrowWidth = 360;
constexpr Place BeforePlace(const Board& b) { return {b.left, b.top, b.columns * b.cell, b.rows * b.cell}; }
constexpr Place ArrowPlace(const Board& b) {
  return {b.left + b.columns * b.cell, b.top, kArrowWidth, b.rows * b.cell};
}
constexpr Place AfterPlace(const Board& b) {
  return {b.left + b.columns * b.cell + kArrowWidth, b.top, b.columns * b.cell, b.rows * b.cell};
}

// The selection frame option, as the menu item; then OK, the default.
inline constexpr Place kFrameOption = {120, 6360, 5280, 375};
inline constexpr double kOptionPointSize = 12;
inline constexpr Place kOk = {7080, 6780, 1095, 375};

}  // namespace veltrix::design::guide
