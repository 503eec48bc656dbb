// SPDX-License-Identifier: MIT
#include "play/AccessibleText.h"

#include <vector>

#include "shared/Texts.h"
#include "shared/cells.h"

namespace veltrix {

namespace {
// Builds the wording a screen reader gets for cells, labels and steps of play. Each function fills
// catalogue templates from its arguments and keeps no state between calls. Cells are numbered from
// 0 and spoken as letters, so cell 2 is C.
constexpr const char* kLetters = "ABCDEFGHIJKLMNOP";

// A cell outside the board gives "?" instead of reading past the letters.
std::string Letter(int cell) { return std::string(1, cell >= 0 && cell < kCells ? kLetters[cell] : '?'); }

// The numbers hidden while they read 99 say nothing.
std::string Counted(const std::string& what, const std::string& text) {
  return text.empty() ? what : Text(Txt::A11yCounted, {{"what", what}, {"value", text}});
}
}  // namespace

std::string CellAccessibleName(int cell, long long picture, int marks) {
  // Five pictures a set: empty, face-down, face-up, then both selected.
  static const Txt kStates[] = {Txt::A11yEmpty, Txt::A11yFaceDown, Txt::A11yFaceUp, Txt::A11yFaceDown,
                                Txt::A11yFaceUp};
  // Pictures count from 1 in groups of five, so the set drops out of the remainder: picture 8
  // gives (8 - 1) % 5 = 2, face-up. The range test comes first because a picture below 1 would
  // give a negative index.
  const Txt state = picture >= 1 && picture <= kPictureCount ? kStates[(picture - 1) % 5] : Txt::A11yUnknown;
  std::string marked;
  // The marks are separate bits, so one cell may carry several; their texts are joined in this
  // order, and no mark leaves the part empty.
  if (marks & kMarkSelected) marked += Text(Txt::A11ySelected);
  if (marks & kMarkLanding) marked += Text(Txt::A11yLanding);
  if (marks & kMarkHint) marked += Text(Txt::A11yHint);
  return Text(Txt::A11yCell, {{"cell", std::string(1, cell >= 0 && cell < kCells ? kLetters[cell] : '?')},
                              {"state", Text(state)},
                              {"marks", marked}});
}

std::string FaceAccessibleName(const std::string& set, bool faceUp) {
  return Text(Txt::A11yCell,
              {{"cell", set}, {"state", Text(faceUp ? Txt::A11yFaceUp : Txt::A11yFaceDown)}, {"marks", ""}});
}

std::string ControlAccessibleName(Ctl control, int index, const std::string& text) {
  switch (control) {
    case Ctl::Label1: {
      // Leading blanks are dropped from the number; a text of blanks alone gives an empty number.
      const auto first = text.find_first_not_of(' ');
      return Text(Txt::A11yStage,
                  {{"number", first == std::string::npos ? std::string() : text.substr(first)}});
    }
    case Ctl::Label8: {
      int stars = 0;
      // Searching on from the next byte cannot count a star twice, since a match inside the same
      // character is impossible in UTF-8.
      for (std::size_t at = text.find("★"); at != std::string::npos; at = text.find("★", at + 1)) ++stars;
      return Text(Txt::A11yDifficulty, {{"stars", stars}});
    }
    case Ctl::Label12: return Counted(Text(Txt::A11yBestMoves), text);
    case Ctl::Label13: return Counted(Text(Txt::A11yBestJumps), text);
    case Ctl::Label15: return Counted(Text(Txt::A11yYourMoves), text);
    case Ctl::Label16: return Counted(Text(Txt::A11yYourJumps), text);
    case Ctl::Label20: return Counted(Text(Txt::A11yJumpCount), text);
    // The index counts from 0 but moves are spoken from 1: index 0 is move 1.
    case Ctl::Label17: return Counted(Text(Txt::A11yMoveList, {{"number", index + 1}}), text);
    case Ctl::Image3: return Text(Txt::A11ySolved);
    case Ctl::Image1: return "";
    default: return text;
  }
}

}  // namespace veltrix

namespace veltrix {

std::string SelectionAnnouncement(int cell, const int* landings, int count) {
  std::vector<std::string> letters;
  // With a count of 0 the array is not read and the list stays empty.
  for (int n = 0; n < count; ++n) letters.push_back(Letter(landings[n]));
  return Text(Txt::A11yAnnounceSelection, {{"cell", Letter(cell)}, {"landings", TextList(letters)}});
}

std::string JumpAnnouncement(int from, int to, const Turned* turned, int count) {
  std::vector<std::string> cells;
  for (int n = 0; n < count; ++n)
    cells.push_back(Text(Txt::A11yCell,
                         {{"cell", Letter(turned[n].cell)},
                          {"state", Text(turned[n].code == kFaceDown ? Txt::A11yFaceDown : Txt::A11yFaceUp)},
                          {"marks", std::string()}}));
  return Text(Txt::A11yAnnounceJump,
              {{"from", Letter(from)}, {"to", Letter(to)}, {"turned", TextList(cells)}});
}

std::string HintAnnouncement(int from, int to) {
  return Text(Txt::A11yAnnounceHint, {{"from", Letter(from)}, {"to", Letter(to)}});
}

}  // namespace veltrix
