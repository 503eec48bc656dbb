// SPDX-License-Identifier: MIT
#pragma once
#include "shared/Screen.h"

// The board's keys, for both front ends: each binds the keys of kBoardKeys
// and hands their action to Game::Key; the page's script reads this table
// from the contract generated from it. The menu items' shortcuts are the
// items' own (design/PlayMenuDesign.h).

namespace veltrix {

// What a board key does: a click on a control, or a step of the keyboard
// cursor.
enum class KeyAction {
  ClickCell,   // Image1 of the key's letter
  CursorLeft,  // the first arrow shows the cursor, the next ones move it
  CursorRight,
  CursorUp,
  CursorDown,
  CursorClick,     // Image1 under the cursor
  PageBack,        // BACK, Label5
  PageNext,        // NEXT, Label6
  CopyCode,        // the editor's コピー, Command3
  PasteCode,       // the editor's 貼り付け, Command4
  StepDifficulty,  // 難易度, Label7: the editor's next difficulty
};

struct KeyActionInfo {
  KeyAction action;
  const char* name;  // the contract's name of it
  Ctl control;       // the control it clicks (the board, for the cursor)
  bool inEditor;     // the control shows in the editor; if not, the key beeps there
  int dx, dy;        // the cursor's step
};

// In KeyAction's order.
inline constexpr KeyActionInfo kKeyActions[] = {
    {KeyAction::ClickCell, "clickCell", Ctl::Image1, true, 0, 0},
    {KeyAction::CursorLeft, "cursorLeft", Ctl::Image1, true, -1, 0},
    {KeyAction::CursorRight, "cursorRight", Ctl::Image1, true, 1, 0},
    {KeyAction::CursorUp, "cursorUp", Ctl::Image1, true, 0, -1},
    {KeyAction::CursorDown, "cursorDown", Ctl::Image1, true, 0, 1},
    {KeyAction::CursorClick, "cursorClick", Ctl::Image1, true, 0, 0},
    {KeyAction::PageBack, "pageBack", Ctl::Label5, false, 0, 0},
    {KeyAction::PageNext, "pageNext", Ctl::Label6, false, 0, 0},
    {KeyAction::CopyCode, "copyCode", Ctl::Command3, true, 0, 0},
    {KeyAction::PasteCode, "pasteCode", Ctl::Command4, true, 0, 0},
    {KeyAction::StepDifficulty, "stepDifficulty", Ctl::Label7, true, 0, 0},
};
constexpr const KeyActionInfo& KeyActionOf(KeyAction action) { return kKeyActions[static_cast<int>(action)]; }
constexpr bool KeyActionsInOrder() {
  int k = 0;
  for (const KeyActionInfo& info : kKeyActions)
    if (static_cast<int>(info.action) != k++) return false;
  return true;
}
static_assert(KeyActionsInOrder());

struct KeyBinding {
  const char* key;  // in the portable form of the menus' shortcuts ("PgUp", "Return")
  KeyAction action;
  int cell;  // ClickCell's cell; 0 for the others
};

inline constexpr KeyBinding kBoardKeys[] = {
    {"A", KeyAction::ClickCell, 0},       {"B", KeyAction::ClickCell, 1},
    {"C", KeyAction::ClickCell, 2},       {"D", KeyAction::ClickCell, 3},
    {"E", KeyAction::ClickCell, 4},       {"F", KeyAction::ClickCell, 5},
    {"G", KeyAction::ClickCell, 6},       {"H", KeyAction::ClickCell, 7},
    {"I", KeyAction::ClickCell, 8},       {"J", KeyAction::ClickCell, 9},
    {"K", KeyAction::ClickCell, 10},      {"L", KeyAction::ClickCell, 11},
    {"M", KeyAction::ClickCell, 12},      {"N", KeyAction::ClickCell, 13},
    {"O", KeyAction::ClickCell, 14},      {"P", KeyAction::ClickCell, 15},
    {"Left", KeyAction::CursorLeft, 0},   {"Right", KeyAction::CursorRight, 0},
    {"Up", KeyAction::CursorUp, 0},       {"Down", KeyAction::CursorDown, 0},
    {"Space", KeyAction::CursorClick, 0}, {"Return", KeyAction::CursorClick, 0},
    {"Enter", KeyAction::CursorClick, 0}, {"PgUp", KeyAction::PageBack, 0},
    {"PgDown", KeyAction::PageNext, 0},   {"Ctrl+C", KeyAction::CopyCode, 0},
    {"Ctrl+V", KeyAction::PasteCode, 0},  {"S", KeyAction::StepDifficulty, 0},
};

}  // namespace veltrix
