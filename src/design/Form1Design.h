// SPDX-License-Identifier: MIT
#pragma once
#include "design/Units.h"
#include "shared/Screen.h"
#include "shared/cells.h"

// The main window's design: where each control stands, how it looks and what
// it shows at start. Both front ends build their window from these tables.

namespace veltrix::design {

inline constexpr Rgb kDefaultText = 0x000000;
// The client area below the menu bar, and where it stands on the screen.
inline constexpr Place kClientArea = {315, 915, 9660, 7995};
inline constexpr Rgb kClientGround = 0xFFE0C0;
// A label used as a button: this ground and a single black frame.
inline constexpr Rgb kButtonGround = 0xE0E0E0;

struct LabelDesign {
  Ctl control;
  Place place;
  DesignText text;  // at start
  double pointSize;
  bool italic;
  Rgb color;
  bool button;  // a label used as a button: opaque grey with a frame
  bool centred;
  bool shown;  // at start
};

// The single labels, in the designer's order, which is also the order they
// lie in, each above those before it. What each shows: its Ctl in
// shared/Screen.h.
inline constexpr LabelDesign kLabels[] = {
    {Ctl::Label3, {840, 720, 615, 615}, Txt::Form1StageBefore, 27.75, false, kDefaultText, false, true, true},
    {Ctl::Label1, {1320, 720, 975, 615}, {}, 24, false, kDefaultText, false, true, false},
    {Ctl::Label4, {2280, 720, 615, 615}, Txt::Form1StageAfter, 27.75, false, kDefaultText, false, true, true},
    {Ctl::Label5, {1680, 1320, 855, 375}, Txt::Form1Back, 12, true, 0xC04000, true, true, true},
    {Ctl::Label6, {2760, 1320, 855, 375}, Txt::Form1Next, 12, true, 0xC04000, true, true, true},
    {Ctl::Label9, {6600, 720, 975, 375}, Txt::Form1Move, 15.75, true, 0x0000FF, false, true, true},
    {Ctl::Label10, {7800, 720, 975, 375}, Txt::Form1Jump, 15.75, true, 0xC000C0, false, true, true},
    {Ctl::Label11, {5400, 1080, 975, 375}, Txt::Form1Best, 15.75, true, 0xC00000, false, true, true},
    {Ctl::Label12, {6600, 1080, 975, 375}, {}, 15.75, true, 0xC00000, false, true, true},
    {Ctl::Label13, {7800, 1080, 975, 375}, {}, 15.75, true, 0xC00000, false, true, true},
    {Ctl::Label14, {5400, 1440, 975, 375}, Txt::Form1You, 15.75, true, 0xFF8000, false, true, true},
    {Ctl::Label15, {6600, 1440, 975, 375}, {}, 15.75, true, 0xFF8000, false, true, true},
    {Ctl::Label16, {7800, 1440, 975, 375}, {}, 15.75, true, 0xFF8000, false, true, true},
    {Ctl::Label7, {720, 5760, 975, 255}, Txt::Form1Difficulty, 14.25, true, kDefaultText, false, true, true},
    {Ctl::Label8, {1680, 5760, 1935, 375}, {}, 18, false, 0xFF0000, false, false, true},
    {Ctl::Label20, {840, 6480, 735, 615}, {}, 24, true, 0xFF8000, false, true, true},
    {Ctl::Label21, {720, 7080, 975, 375}, Txt::Form1Jump, 15.75, true, 0xC000C0, false, true, true},
    {Ctl::Label18, {2040, 6360, 1215, 375}, Txt::PlayUndo, 14.25, true, kDefaultText, true, true, true},
    {Ctl::Label19, {2040, 6840, 1215, 375}, Txt::PlayRestart, 14.25, true, kDefaultText, true, true, true},
};

// The English layout: where a box stands where its English text needs more
// room than the Japanese one, or makes way for one that does. Every other
// box, and every box of the Japanese layout, stands as kLabels says.
struct EnglishPlace {
  Ctl control;
  Place place;
};
inline constexpr EnglishPlace kEnglishPlaces[] = {
    {Ctl::Label3, {120, 720, 1440, 615}},  // "Stage" is wider than 第
    {Ctl::Label1, {1560, 720, 975, 615}},  // the number, after it; 問 has no English
};

// Where a single label stands in the layout of the language.
constexpr Place PlaceIn(const LabelDesign& label, Language language) {
  if (language == Language::English)
    for (const EnglishPlace& english : kEnglishPlaces)
      if (english.control == label.control) return english.place;
  return label.place;
}

// The editor's figures of its drawing and its code, over the record table
// and the move list, which the editor hides; hidden at start.
inline constexpr LabelDesign kEditorFigureLabels[] = {
    {Ctl::Label25, {5400, 720, 4140, 375}, {}, 14.25, false, kDefaultText, false, false, false},
    {Ctl::Label26, {5400, 1080, 4140, 375}, {}, 14.25, false, kDefaultText, false, false, false},
    {Ctl::Label27, {5400, 1440, 4140, 375}, {}, 14.25, false, 0xFF0000, false, false, false},
    {Ctl::Label28, {5400, 2160, 4140, 375}, {}, 12, false, kDefaultText, false, false, false},
};

// Label17(k), move k + 1 of the player's list: two columns of fifteen,
// hidden at start. They lie above the single labels.
constexpr LabelDesign MoveListLabel(int k) {
  return {Ctl::Label17, {k % 2 == 0 ? 5400 : 7320, 2160 + 360 * (k / 2), 1815, 375},
          {},           15.75,
          true,         kDefaultText,
          false,        false,
          false};
}

// Drawn after the move list, so they lie above its lower rows.
inline constexpr LabelDesign kResultLines[] = {
    {Ctl::Label22, {4800, 5640, 4575, 495}, {}, 24, false, 0xFF0000, false, true, true},
    {Ctl::Label23, {4800, 6240, 4575, 495}, {}, 24, false, 0x00C000, false, true, true},
    {Ctl::Label24, {4800, 6840, 4575, 495}, {}, 24, false, 0x0000FF, false, true, true},
};

// Image1(cell), one 64-pixel picture a cell, showing the empty cell of set 1
// at start; it takes clicks.
constexpr Place CellPlace(int cell) {
  return {720 + 960 * (ColumnOf(cell) - 1), 1800 + 960 * (RowOf(cell) - 1), 960, 960};
}

// Label2(cell), the cell's letter over its top left corner; it lies above
// the picture and its clicks are the cell's.
constexpr LabelDesign CellLetterLabel(int cell) {
  return {Ctl::Label2, {CellPlace(cell).left, CellPlace(cell).top, 375, 375},
          {},          15.75,
          false,       kDefaultText,
          false,       true,
          true};
}

// What the keyboard reaches, in reading order: Tab goes down the list,
// Shift+Tab up it, passing hidden controls. Image1 stands for the board, one
// stop, where the focus starts and where the cells' keys act. The labels
// here are used as buttons (難易度 only in the editor, where it takes clicks).
inline constexpr Ctl kFocusOrder[] = {Ctl::Command1, Ctl::Command2, Ctl::Label5, Ctl::Label6,  Ctl::Image1,
                                      Ctl::Command3, Ctl::Command4, Ctl::Label7, Ctl::Label18, Ctl::Label19};

// Image3, the solved mark, hidden at start.
inline constexpr Place kSolvedMark = {3720, 5880, 480, 480};

// The editor's push buttons, hidden at start.
struct ButtonDesign {
  Ctl control;
  Place place;
  Txt text;
  double pointSize;
};
inline constexpr ButtonDesign kEditorButtons[] = {
    {Ctl::Command1, {3720, 480, 855, 495}, Txt::ButtonOk, 14.25},
    {Ctl::Command2, {3720, 1080, 855, 495}, Txt::Form1Del, 14.25},
};
// The editor's コピー and 貼り付け of its code, under the code; hidden at start.
inline constexpr ButtonDesign kEditorCodeButtons[] = {
    {Ctl::Command3, {5400, 2640, 1215, 375}, Txt::EditorCopy, 12},
    {Ctl::Command4, {6720, 2640, 1215, 375}, Txt::EditorPaste, 12},
};

// The menu bar. Each item names the game's handler by the item's own name
// (Game::<name>_Click); an item without a caption is a separator.
struct MenuItemDesign {
  const char* name;
  DesignText caption;
};
struct MenuDesign {
  const char* name;
  Txt caption;
  MenuItemDesign items[5];
  int itemCount;
};
inline constexpr MenuDesign kMenus[] = {
    {"メニューパズル",
     Txt::MenuPuzzle,
     {{"メニュー最初", Txt::MenuPuzzleFirst},
      {"メニュー続き", Txt::MenuPuzzleContinue},
      {"メニュー面選択", Txt::MenuPuzzleSelect},
      {"区分線", {}},
      {"メニュー終了", Txt::MenuPuzzleExit}},
     5},
    {"メニューオプション",
     Txt::MenuOptions,
     {{"メニューエディタ", Txt::MenuOptionsEditor}, {"メニュー駒変更", Txt::MenuOptionsPieces}},
     2},
    {"メニューヘルプ",
     Txt::MenuHelp,
     {{"メニュー遊び方", Txt::MenuHelpGuide},
      {"メニュールール", Txt::MenuHelpRules},
      {"メニューバージョン", Txt::MenuHelpVersion}},
     3},
};

// The caption of the main window and of every message box.
inline constexpr Txt kCaption = Txt::CaptionGame;

}  // namespace veltrix::design
