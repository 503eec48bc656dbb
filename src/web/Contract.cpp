// SPDX-License-Identifier: MIT
// Writes contract.js, what the page's script must agree on with the game:
// the controls' numbers, the marks' bits and their geometry, the board's
// keys and their actions, the focus order, the names of the stored files.
// Built and run at build time (under node); the page's modules and its
// tests import the file, so none of them restates a number of the C++.
//
//   veltrix_contract OUT.js

#include <cstdio>
#include <string>

#include "design/Form1Design.h"
#include "design/MarkDesign.h"
#include "shared/Keys.h"
#include "shared/Screen.h"
#include "stages/Library.h"
#include "stages/Upgrade.h"

namespace {

using namespace veltrix;

// Nothing is escaped, so text must hold no single quote, backslash or line break: one of these
// would end or change the JavaScript string.
std::string Quoted(const char* text) { return std::string("'") + text + "'"; }

// Bits 16 to 23 come first, then 8 to 15, then 0 to 7: 0x102030 gives [16, 32, 48]. The shift
// binds tighter than the mask, so each channel is moved down before its eight bits are taken.
std::string Rgb(design::Rgb c) {
  return "[" + std::to_string(c >> 16 & 0xFF) + ", " + std::to_string(c >> 8 & 0xFF) + ", " +
         std::to_string(c & 0xFF) + "]";
}

std::string Band(const design::marks::Band& b) {
  return "{inset: " + std::to_string(b.inset) + ", width: " + std::to_string(b.width) + "}";
}

std::string Ring(const design::marks::Ring& r) {
  return "{radius: " + std::to_string(r.radius) + ", pen: " + std::to_string(r.pen) + "}";
}

// Appends the module's exports one after the other to a single string and touches no file. Names
// written without Quoted become property names, so they must be valid JavaScript identifiers.
std::string Contract() {
  std::string js =
      "// Generated at build time from the game's C++ (src/web/Contract.cpp): edit that, not this.\n";

  js +=
      "\n// Ctl: each control of the main window by its designer's name.\nexport const CTL = Object.freeze({";
  // The index is the number exported, so kControlNames must stand in the order of Ctl's values:
  // the third name gets 2. The tables below index the same array by a Ctl cast to int and rest on
  // that order too.
  for (int k = 0; k < static_cast<int>(std::size(kControlNames)); ++k)
    js += std::string(k ? ", " : "") + kControlNames[k] + ": " + std::to_string(k);
  js += "});\n";

  js += "\n// The bits of a cell's marks (SetCellMarks).\nexport const MARK = Object.freeze({";
  bool first = true;
  // The value comes from the table entry, not from its position, so entries may be reordered
  // without changing a bit the script sees.
  for (const CellMarkName& m : kCellMarkNames) {
    js += std::string(first ? "" : ", ") + m.name + ": " + std::to_string(m.mark);
    first = false;
  }
  js += "});\n";

  namespace m = design::marks;
  js +=
      "\n// The marks' geometry, in pixels of a cell cellSize wide.\nexport const MARKS = Object.freeze({\n";
  js += "  cellSize: " + std::to_string(m::kCellSize) + ", dark: " + Rgb(m::kDark) +
        ", light: " + Rgb(m::kLight) + ", letterClear: " + std::to_string(m::kLetterClear) + ",\n";
  js += "  frameDark: " + Band(m::kFrameDark) + ", frameLight: " + Band(m::kFrameLight) + ",\n";
  js += "  landingLight: " + Ring(m::kLandingLight) + ", landingDark: " + Ring(m::kLandingDark) + ",\n";
  js += "  hintEdge: " + Ring(m::kHintEdge) + ", hintArm: " + std::to_string(m::kHintArm) +
        ", hintArmPen: " + std::to_string(m::kHintArmPen) + ",\n";
  js += "  cursorOuter: " + Band(m::kCursorOuter) + ", cursorDark: " + Band(m::kCursorDark) +
        ", cursorInner: " + Band(m::kCursorInner) + ",\n";
  js += "});\n";

  js +=
      "\n// What a board key does (vx_key takes its id): the control it clicks, and\n"
      "// whether it works in the editor (else it beeps there).\nexport const KEY_ACTIONS = "
      "Object.freeze({\n";
  // The id is the number of the action, while the control goes out by name, a key of CTL.
  // JavaScript allows the comma after the last entry, so no flag for the first is needed.
  for (const KeyActionInfo& a : kKeyActions)
    js += std::string("  ") + a.name + ": {id: " + std::to_string(static_cast<int>(a.action)) +
          ", control: " + Quoted(kControlNames[static_cast<int>(a.control)]) +
          ", inEditor: " + (a.inEditor ? "true" : "false") + "},\n";
  js += "});\n";

  js +=
      "\n// The board's keys, in the portable form of the menus' shortcuts.\n"
      "export const BOARD_KEYS = Object.freeze([\n";
  // The action goes out by its name, to be looked up in KEY_ACTIONS, so the id is written in one
  // place only.
  for (const KeyBinding& k : kBoardKeys)
    js += "  {key: " + Quoted(k.key) + ", action: " + Quoted(KeyActionOf(k.action).name) +
          ", cell: " + std::to_string(k.cell) + "},\n";
  js += "]);\n";

  js +=
      "\n// What Tab reaches, in order (Shift+Tab the other way); Image1 is the board,\n"
      "// one stop.\nexport const FOCUS_ORDER = Object.freeze([";
  first = true;
  // Reuses the flag of the marks' loop, which left it false; it has to be set again before this
  // loop or the array would open with a comma.
  for (Ctl control : design::kFocusOrder) {
    js += std::string(first ? "" : ", ") + Quoted(kControlNames[static_cast<int>(control)]);
    first = false;
  }
  js += "]);\n";

  js +=
      "\n// The player's three data files, and the one that says which shipped library\n"
      "// the set came from.\n";
  // Stage, best, player: the order in which the C++ side lists the three files as well.
  js += "export const RECORD_FILES = Object.freeze([" + Quoted(kStageFile) + ", " + Quoted(kBestFile) + ", " +
        Quoted(kPlayerFile) + "]);\n";
  js += "export const SHIPPED_FILE = " + Quoted(kShippedFile) + ";\n";
  return js;
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is taken. Wrong usage ends with 2 and a failed write with 1, both
  // nonzero, so a build step can stop on either.
  if (argc != 2) {
    std::fprintf(stderr, "usage: veltrix_contract OUT.js\n");
    return 2;
  }
  // The text is complete before the output is opened, which would empty an existing file. Binary
  // mode keeps each line end a single \n on every platform.
  const std::string js = Contract();
  std::FILE* out = std::fopen(argv[1], "wb");
  // The order matters: a null stream is never written to, and fclose counts as part of the write,
  // since buffered bytes may fail to reach the disk only then.
  if (!out || std::fwrite(js.data(), 1, js.size(), out) != js.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "veltrix_contract: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
