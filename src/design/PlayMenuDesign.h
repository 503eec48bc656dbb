// SPDX-License-Identifier: MIT
#pragma once
#include "design/Units.h"

// The menu items added for hints, redo, keys and the selection frame, which
// both front ends insert into the menus of Form1Design.h. Each names the
// game's routine by its own name (Game::<name>_Click), as those menus do.

namespace veltrix::design {

struct AddedMenuItem {
  const char* menu;    // the menu it goes into, by name
  const char* before;  // the item it is inserted before; null: at the end
  const char* name;
  DesignText caption;  // none: a separator
  // Its shortcuts in the portable form ("Ctrl+Shift+Z"); the first is shown
  // beside the caption. Null where there are fewer.
  const char* keys[2];
  bool checkable;
};

// The overview and a new stage after 面を選択する; the play commands above
// the separator before the exit item; the option and, apart, 言語 /
// Language last in オプション.
inline constexpr AddedMenuItem kAddedMenuItems[] = {
    {"メニューパズル", "区分線", "メニュー一覧", Txt::MenuPuzzleOverview, {nullptr, nullptr}, false},
    {"メニューパズル", "区分線", "メニュー新しい面", Txt::MenuPuzzleNewStage, {nullptr, nullptr}, false},
    {"メニューパズル", "区分線", "区分線2", {}, {nullptr, nullptr}, false},
    {"メニューパズル", "区分線", "メニューヒント", Txt::MenuPuzzleHint, {"Ctrl+H", nullptr}, false},
    {"メニューパズル", "区分線", "メニュー戻し", Txt::PlayUndo, {"Ctrl+Z", "Backspace"}, false},
    {"メニューパズル", "区分線", "メニュー進め", Txt::MenuPuzzleRedo, {"Ctrl+Y", "Ctrl+Shift+Z"}, false},
    {"メニューパズル", "区分線", "メニューやり直し", Txt::PlayRestart, {"Ctrl+R", nullptr}, false},
    {"メニューオプション", nullptr, "メニュー枠表示", Txt::MenuOptionsFrame, {nullptr, nullptr}, true},
    {"メニューオプション", nullptr, "メニュー文字表示", Txt::MenuOptionsClearText, {nullptr, nullptr}, true},
    {"メニューオプション", nullptr, "区分線言語", {}, {nullptr, nullptr}, false},
    {"メニューオプション", nullptr, "メニュー言語", Txt::MenuOptionsLanguage, {nullptr, nullptr}, false},
};

}  // namespace veltrix::design
