// SPDX-License-Identifier: MIT
#pragma once
#include <QMainWindow>
#include <memory>
#include <string>

#include "play/Game.h"
#include "shared/Screen.h"
#include "shared/cells.h"

class QAction;
class QMenu;

namespace veltrix {

class CellGrid;
class ClickLabel;
class PixelPicture;
class PlayAids;

// Sets the language the player chose (the settings), else the system's.
// The window does it first; the start calls it before the data directory is
// brought up to date, whose report and upgrade box are written in it.
void SetStartLanguage();

// The main window: the board, the labels, the two editor buttons and the
// menu bar. It holds the game and does what the game tells it through
// Screen; every click and menu command goes straight to the game.
class Form1 : public QMainWindow, public Screen {
 public:
  // dataDir: where the three data files live, ending in "/". The game's
  // start-up runs here, so the window holds stage 1 before it is shown.
  explicit Form1(const std::string& dataDir, QWidget* parent = nullptr);
  ~Form1() override;

  Game& game() { return *game_; }
  // The control the game knows as (control, index); nullptr for an index
  // outside its array. What each control is: its Ctl in shared/Screen.h.
  QWidget* Control(Ctl control, int index = 0) const;
  // The client area below the menu bar, in which the layout is given.
  QWidget* ClientArea() const { return client_; }
  // The board: the cells and their letters, one stop of the keyboard.
  CellGrid* Grid() const { return board_; }

  // Screen
  using Screen::SetText;
  using Screen::SetVisible;
  void SetText(Ctl control, int index, const std::string& text) override;
  void SetVisible(Ctl control, int index, bool visible) override;
  void SetPicture(int cell, long long picture) override;
  void SetCellMarks(int cell, int marks) override;
  void Message(const std::string& text) override;
  void Announce(const std::string& text) override;
  bool Ask(const std::string& text, const std::string& yes, const std::string& no) override;
  void CopyText(const std::string& text) override;
  std::string PasteText() override;
  void StandingsChanged() override;
  void Beep() override;
  void OpenDialog(Dialog dialog) override;
  void Quit() override;
  [[noreturn]] void Fatal(const std::string& report) override;
  void Relabel() override;
  bool ShowGuide(bool framed) override;
  void ShowOption(bool on) override;
  void ShowClearText(bool on) override;
  QAction* メニュー遊び方 = nullptr;

  QMenu* メニューパズル = nullptr;
  QAction* メニュー最初 = nullptr;
  QAction* メニュー続き = nullptr;
  QAction* メニュー面選択 = nullptr;
  QAction* 区分線 = nullptr;
  QAction* メニュー終了 = nullptr;
  QMenu* メニューオプション = nullptr;
  QAction* メニューエディタ = nullptr;
  QAction* メニュー駒変更 = nullptr;
  QMenu* メニューヘルプ = nullptr;
  QAction* メニュールール = nullptr;
  QAction* メニューバージョン = nullptr;
  // Added for players who want them (windows/PlayAids.cpp).
  QAction* メニュー一覧 = nullptr;
  QAction* メニュー新しい面 = nullptr;
  QAction* メニューヒント = nullptr;
  QAction* メニュー戻し = nullptr;
  QAction* メニュー進め = nullptr;
  QAction* メニューやり直し = nullptr;
  QAction* メニュー枠表示 = nullptr;
  QAction* メニュー文字表示 = nullptr;
  QAction* メニュー言語 = nullptr;
  PlayAids& aids() { return *aids_; }
  // The overview while it is open (Dialogs.cpp sets it), to show the
  // standings as the searches find them.
  class Form6* overview = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void PlaceOnScreen();
  void PlaceTitle();

  std::unique_ptr<Game> game_;
  // After game_: it goes first, waiting for a hint search still running.
  std::unique_ptr<PlayAids> aids_;
  QWidget* client_ = nullptr;
  CellGrid* board_ = nullptr;
  QWidget* title_ = nullptr;  // StageTitle: Label3, Label1 and Label4
  // The controls by Ctl: those without an index here, Label2, Label17 and
  // Image1 in the arrays below.
  QWidget* single_[static_cast<int>(Ctl::Command4) + 1] = {};
  ClickLabel* label2_[kCells] = {};
  ClickLabel* label17_[kMoveListLabels] = {};
  PixelPicture* image1_[kCells] = {};
};

}  // namespace veltrix
