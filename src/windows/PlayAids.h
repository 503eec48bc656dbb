// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <thread>

#include "play/Game.h"
#include "play/Hint.h"
#include "play/Settings.h"
#include "shared/Screen.h"

class QAction;
class QWidget;

namespace veltrix {

class ClickLabel;
class DesktopSearches;
class Form1;
class SelectionFrame;

// Runs the hint's search on a thread of its own, on a copy of the position,
// under a busy cursor, and hands the answer to the game on the GUI thread.
class HintRunner : public QObject {
 public:
  // The game's other searches give way to it meanwhile.
  HintRunner(Form1& form, DesktopSearches& searches);
  ~HintRunner() override;  // waits for a search still running
  void Start();
  bool Running() const { return worker_.joinable(); }
  // The search run (FindHint; a test's may fail). One that throws, out of
  // memory, answers kNotSearched: the game says so, as the page's does when
  // its worker cannot run, and the window goes on.
  using Search = HintAnswer (*)(const HintQuery&);
  void UseSearch(Search search) { search_ = search; }

 private:
  void Finish(const HintQuery& asked, const HintAnswer& answer);
  Form1& form_;
  DesktopSearches& searches_;
  Search search_ = FindHint;
  std::thread worker_;
};

// The option's value in the desktop's settings file
// ($XDG_CONFIG_HOME/veltrix/veltrix.conf).
class DesktopSettings : public SettingsStore {
 public:
  bool ReadFlag(const std::string& key, bool fallback) override;
  void WriteFlag(const std::string& key, bool value) override;
  std::string ReadText(const std::string& key, const std::string& fallback) override;
  void WriteText(const std::string& key, const std::string& value) override;
};

// What the main window adds for players who want it: the menu items 面の一覧,
// 新しい面, ヒント, １手戻し, １手進め, やり直し, 選択を枠で示す and 言語 /
// Language, the keys, the marks over the board, the accessible names and the
// game's searches. Every key and item calls a Game routine.
class PlayAids {
 public:
  // After Form1 has built its controls and menus, before the game starts.
  explicit PlayAids(Form1& form);
  ~PlayAids();
  // The game has been made: the option is read and its item checked.
  void Attach(Game& game);

  // From Form1's Screen calls: the marks, and the accessible names.
  void SetCellMarks(int cell, int marks);
  void PictureShown(int cell, long long picture);
  void TextShown(Ctl control, int index, QWidget* widget, const std::string& text);
  // What the last step did, for a screen reader: the description of what
  // has the focus.
  void Announce(const QString& text);
  // The language changed: the added items' captions and every accessible
  // name again, from what each control shows.
  void Relabel();

  SelectionFrame* Marks() const { return marks_; }
  HintRunner& Hints() { return *hints_; }
  DesktopSearches& Searches() { return *searches_; }

 private:
  void NameCell(int cell);
  void AddItems();
  void AddKeys();

  Form1& form_;
  SelectionFrame* marks_ = nullptr;
  long long pictures_[kCells] = {};
  QPointer<ClickLabel> described_;  // the button that carries the last announcement
  // Cut in the destructor: the window's own teardown moves the focus after we are gone.
  QMetaObject::Connection focusNews_;
  DesktopSettings settings_;
  std::unique_ptr<DesktopSearches> searches_;
  std::unique_ptr<HintRunner> hints_;  // after searches_: it goes first
};

}  // namespace veltrix
