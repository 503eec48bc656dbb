// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "shared/Screen.h"

namespace veltrix {

// The page's Screen: every call goes to the page's script (page.js), which
// draws and waits but decides nothing. Message, OpenDialog and Fatal return
// only once the player has closed the box (Asyncify suspends the game
// meanwhile).
class WebScreen : public Screen {
 public:
  // Builds the main window and its menus in the page from the design.
  void BuildWindow();

  using Screen::SetText;
  using Screen::SetVisible;
  void SetText(Ctl control, int index, const std::string& text) override;
  void SetVisible(Ctl control, int index, bool visible) override;
  void SetPicture(int cell, long long picture) override;
  void Message(const std::string& text) override;
  void Beep() override;
  void OpenDialog(Dialog dialog) override;
  void Quit() override;
  [[noreturn]] void Fatal(const std::string& report) override;
};

// Thrown by Fatal and Quit once the page has said so: the event that ran
// into it ends there, and no further event reaches the game.
struct GameEnded {};

// The page address of picture n of the picture list (1..20), or "" for a
// blank cell.
std::string PictureUrl(long long n);

}  // namespace veltrix
