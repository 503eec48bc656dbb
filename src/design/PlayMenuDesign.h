// SPDX-License-Identifier: MIT
#pragma once

// The menu items added for hints, redo, keys and the selection frame, which
// both front ends insert into the menus of Form1Design.h. Each names the
// game's routine by its own name (Game::<name>_Click), as those menus do.

namespace veltrix::design {

struct AddedMenuItem {
  const char* menu;    // the menu it goes into, by name
  const char* before;  // the item it is inserted before; null: at the end
  const char* name;
  const char* caption;  // null: a separator
  // Its shortcuts in the portable form ("Ctrl+Shift+Z"); the first is shown
  // beside the caption. Null where there are fewer.
  const char* keys[2];
  bool checkable;
};

// The play commands above the separator before the exit item; the option
// last in オプション.
inline constexpr AddedMenuItem kAddedMenuItems[] = {
    {"メニューパズル", "区分線", "区分線2", nullptr, {nullptr, nullptr}, false},
    {"メニューパズル", "区分線", "メニューヒント", "ヒント", {"Ctrl+H", nullptr}, false},
    {"メニューパズル", "区分線", "メニュー戻し", "１手戻し", {"Ctrl+Z", "Backspace"}, false},
    {"メニューパズル", "区分線", "メニュー進め", "１手進め", {"Ctrl+Y", "Ctrl+Shift+Z"}, false},
    {"メニューパズル", "区分線", "メニューやり直し", "やり直し", {"Ctrl+R", nullptr}, false},
    {"メニューオプション", nullptr, "メニュー枠表示", "選択を枠で示す", {nullptr, nullptr}, true},
};

}  // namespace veltrix::design
