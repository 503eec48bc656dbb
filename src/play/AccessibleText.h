// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "shared/Screen.h"

namespace veltrix {

// What a screen reader says for the controls, built from what the game shows
// on them; front ends give it as each control's accessible name.

// Cell `cell` showing picture `picture` (Screen::SetPicture) with `marks`
// (Screen::SetCellMarks): "A：裏", "B：表（選択中）", "C：空き（着地点）".
std::string CellAccessibleName(int cell, long long picture, int marks);

// A picture of a piece set's face, named by the set as a cell is by its
// letter: "カメ：裏" (faceUp false), "カメ：表".
std::string FaceAccessibleName(const std::string& set, bool faceUp);

// A label showing `text`: what it counts, then the value ("ジャンプ数：3");
// a label whose text says it all is named by its text. Empty for a control
// the front end names itself (the cells).
std::string ControlAccessibleName(Ctl control, int index, const std::string& text);

// What a screen reader is told after a step of play (Screen::Announce).
// A piece selected and where it may land: "Aを選択。着地点：C、K".
std::string SelectionAnnouncement(int cell, const int* landings, int count);
// A jump and the pieces it turned over, each with its new face (a code of
// shared/cells.h): "AからCまで。B：表".
struct Turned {
  int cell;
  int code;
};
std::string JumpAnnouncement(int from, int to, const Turned* turned, int count);
// The hint's jump: "ヒント：AからCまで".
std::string HintAnnouncement(int from, int to);

}  // namespace veltrix
