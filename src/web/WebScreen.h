// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "play/Settings.h"
#include "shared/Screen.h"
#include "shared/cells.h"

namespace veltrix {

class Game;

// The page's Screen: every call goes to the page's script (page/*.js), which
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
  // Drawn over the board as the desktop draws them; with the picture, the
  // cell's accessible name.
  void SetCellMarks(int cell, int marks) override;
  void Message(const std::string& text) override;
  bool Ask(const std::string& text, const std::string& yes, const std::string& no) override;
  // The page hands on a link to the stage: the page's address and
  // "#stage=" with its code; the game's own text otherwise.
  void CopyText(const std::string& text) override;
  // What the player pasted (Ctrl+V), else the clipboard if the browser
  // lets the page read it.
  std::string PasteText() override;
  void StandingsChanged() override;
  void Beep() override;
  // Said by the page's live region, politely.
  void Announce(const std::string& text) override;
  void OpenDialog(Dialog dialog) override;
  void Quit() override;
  [[noreturn]] void Fatal(const std::string& report) override;
  void Relabel() override;

  // Ticks 選択を枠で示す in the menu as the game has it.
  void ShowOption(bool on) override;
  void ShowClearText(bool on) override;
  bool ShowGuide(bool framed) override;
  // The game, for the overview, which talks to it.
  Game* game = nullptr;

 private:
  void NameCell(int cell);
  // What each control shows, for its accessible name in another language.
  std::map<std::pair<Ctl, int>, std::string> texts_;
  long long pictures_[kCells] = {};
  int marks_[kCells] = {};
};

// The options in the browser's local storage, under "veltrix.<key>".
class WebSettings : public SettingsStore {
 public:
  bool ReadFlag(const std::string& key, bool fallback) override;
  void WriteFlag(const std::string& key, bool value) override;
  std::string ReadText(const std::string& key, const std::string& fallback) override;
  void WriteText(const std::string& key, const std::string& value) override;
};

// The browser's languages, best first (navigator.languages).
std::vector<std::string> BrowserLanguages();

// Thrown by Fatal and Quit once the page has said so: the event that ran
// into it ends there, and no further event reaches the game.
struct GameEnded {};

// The page address of picture n of the picture list (1..20), or "" for a
// blank cell.
std::string PictureUrl(long long n);

}  // namespace veltrix
