// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace veltrix {

// The controls of the main window that the game writes to, under the
// designer's names. Label2, Label17 and Image1 are arrays; the others take
// index 0.
enum class Ctl {
  Label1,    // the stage number, " 7"
  Label2,    // (0..15) the letter of each cell, above its picture
  Label3,    // "第", before the stage number
  Label4,    // "問", after it
  Label5,    // BACK, a label used as a button
  Label6,    // NEXT, a label used as a button
  Label7,    // "難易度"; in the editor a click steps the difficulty
  Label8,    // the difficulty as stars
  Label9,    // "MOVE" heading
  Label10,   // "JUMP" heading
  Label11,   // "BEST"
  Label12,   // best-known MOVEs
  Label13,   // best-known JUMPs
  Label14,   // "YOU"
  Label15,   // the player's MOVEs
  Label16,   // the player's JUMPs
  Label17,   // (0..29) the player's move list, move k + 1 in Label17(k)
  Label18,   // "１手戻し", undo, a label used as a button
  Label19,   // "やり直し", restart, a label used as a button
  Label20,   // the jump counter
  Label21,   // "JUMP" under the jump counter
  Label22,   // result line 1, "クリア　おめでとう！"
  Label23,   // result line 2, "Best solution!"
  Label24,   // result line 3, "あなたの記録更新！"
  Image1,    // (0..15) the cell pictures
  Image3,    // the solved mark
  Command1,  // the editor's OK
  Command2,  // the editor's DEL
  // The editor's figures of its drawing, and its code, hidden in play.
  Label25,   // solvable or not ("解けます", "解けません", "調べています…")
  Label26,   // the optimum, "最短 5 MOVE・8 JUMP"
  Label27,   // the stars that optimum earns, "難易度の目安 ★★★"
  Label28,   // the drawing's code, "面コード 0000000001120000"
  Command3,  // the editor's コピー: the code to the clipboard
  Command4,  // the editor's 貼り付け: a code from the clipboard drawn
};

// The designer's names of the controls, in Ctl's order: the desktop's widget
// names and the page's contract say them.
inline constexpr const char* kControlNames[] = {
    "Label1",   "Label2",  "Label3",  "Label4",  "Label5",  "Label6",   "Label7",   "Label8",  "Label9",
    "Label10",  "Label11", "Label12", "Label13", "Label14", "Label15",  "Label16",  "Label17", "Label18",
    "Label19",  "Label20", "Label21", "Label22", "Label23", "Label24",  "Image1",   "Image3",  "Command1",
    "Command2", "Label25", "Label26", "Label27", "Label28", "Command3", "Command4",
};
static_assert(sizeof kControlNames / sizeof *kControlNames == static_cast<int>(Ctl::Command4) + 1);

// Overview: the library's stages; NewStage: the difficulty of a new stage
// (Module1::NewStageStars).
enum class Dialog { StageSelect, Rules, PieceSet, Version, Overview, NewStage };

// What is drawn over a cell besides its picture (bits of SetCellMarks).
enum CellMark : int {
  kMarkSelected = 1,  // the selected piece
  kMarkLanding = 2,   // a landing cell of the selected piece
  kMarkHint = 4,      // the landing cell of the hint shown
  kMarkCursor = 8,    // the keyboard cursor
  kMarkFramed = 16,   // 選択を枠で示す is on: selection and landing cells are drawn
};
// Their names in the page's contract.
struct CellMarkName {
  CellMark mark;
  const char* name;
};
inline constexpr CellMarkName kCellMarkNames[] = {
    {kMarkSelected, "selected"}, {kMarkLanding, "landing"}, {kMarkHint, "hint"},
    {kMarkCursor, "cursor"},     {kMarkFramed, "framed"},
};

// Everything the game logic may do to the window. The logic never reads a
// control back; all state lives in the game. Texts are UTF-8.
class Screen {
 public:
  virtual ~Screen() = default;

  virtual void SetText(Ctl control, int index, const std::string& text) = 0;
  virtual void SetVisible(Ctl control, int index, bool visible) = 0;
  // Image1(cell) shows picture n of the picture list (1..20); any other n
  // shows a blank cell.
  virtual void SetPicture(int cell, long long picture) = 0;
  // The marks of Image1(cell), for drawing over it and for its accessible
  // name. Nothing is drawn for kMarkSelected or kMarkLanding without
  // kMarkFramed; 0 or those alone leave the board as designed.
  virtual void SetCellMarks(int cell, int marks) { (void)cell, (void)marks; }
  // What a click or command just did, said for a screen reader (a jump and
  // what it turned over, a solve and its records, a hint). Shows nothing.
  virtual void Announce(const std::string& text) { (void)text; }

  // A modal message with caption "VELTRIX" and only an OK button; returns
  // when the player has closed it.
  virtual void Message(const std::string& text) = 0;
  virtual void Beep() = 0;
  // Runs the dialog modally; it talks back only through Module1.
  virtual void OpenDialog(Dialog dialog) = 0;
  // A modal question with caption "VELTRIX" and two buttons: yes, the
  // default (Return), and no (Escape, the close box). True for yes.
  virtual bool Ask(const std::string& text, const std::string& yes, const std::string& no) {
    (void)text, (void)yes, (void)no;
    return false;
  }
  // The clipboard: a stage's code to hand on, and what the player pasted.
  virtual void CopyText(const std::string& text) { (void)text; }
  virtual std::string PasteText() { return ""; }
  // The overview, while open, shows the game's standings again (a search
  // found an optimum, a stage was deleted).
  virtual void StandingsChanged() {}
  // Ends the program at once, with nothing saved or asked.
  virtual void Quit() = 0;
  // The language of the texts (shared/Texts.h) has changed: every text the
  // window was built with (labels, buttons, menus, caption, the accessible
  // names) is drawn again in it, in its layout. The game then writes its
  // own texts again.
  virtual void Relabel() {}
  // Runs the guide 遊び方 modally, its check box showing whether the
  // selection is framed; returns the check box as the player left it.
  virtual bool ShowGuide(bool framed) { return framed; }
  // The menu item of the selection frame shows whether it is on.
  virtual void ShowOption(bool on) { (void)on; }
  // 文字をはっきり表示 is on or off (Module1::ClearText): the texts' colours
  // and the letters' plates of design/ClearText.h, and the item's check.
  virtual void ShowClearText(bool on) { (void)on; }
  // Shows an error report and ends the program with status 1. Must not
  // return normally (a test screen throws).
  [[noreturn]] virtual void Fatal(const std::string& report) = 0;

  void SetText(Ctl control, const std::string& text) { SetText(control, 0, text); }
  void SetVisible(Ctl control, bool visible) { SetVisible(control, 0, visible); }
};

}  // namespace veltrix
