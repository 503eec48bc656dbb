// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shared/Screen.h"

namespace veltrix::testing {

// Lets logic tests run the game with no window and then look at what it sent to the screen. The
// game's calls land in maps that keep the latest value per control, in lists that keep order, and
// in counters; hooks let a test act or answer in the middle of a call. A fatal report becomes this
// exception, since Fatal may not return, and unwinds out of the game to the test.
struct FatalReported : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A Screen that remembers what the game last wrote to each control and
// every message, beep and dialog, in order.
class RecordingScreen : public Screen {
 public:
  using Key = std::pair<Ctl, int>;

  void SetText(Ctl c, int i, const std::string& text) override { texts[{c, i}] = text; }
  void SetVisible(Ctl c, int i, bool v) override { visible[{c, i}] = v; }
  // cell indexes pictures unchecked, so it must be 0 to 15.
  void SetPicture(int cell, long long n) override {
    pictures[cell] = n;
    pictureLog.push_back(cell);
  }
  void Message(const std::string& text) override {
    messages.push_back(text);
    events.push_back("message");
    // Called after the recording, so a hook finds its own message already in the list.
    if (onMessage) onMessage(text);
  }
  void Announce(const std::string& text) override { announcements.push_back(text); }
  void Beep() override {
    ++beeps;
    events.push_back("beep");
  }
  void OpenDialog(Dialog d) override {
    dialogs.push_back(d);
    if (onDialog) onDialog(d);
  }
  bool Ask(const std::string& text, const std::string& yes, const std::string& no) override {
    questions.push_back(text + "|" + yes + "|" + no);
    events.push_back("ask");
    return onAsk ? onAsk(text) : false;
  }
  void CopyText(const std::string& text) override { copied = text; }
  std::string PasteText() override { return toPaste; }
  void StandingsChanged() override { ++standingsChanged; }
  void Quit() override { ++quits; }
  [[noreturn]] void Fatal(const std::string& report) override {
    // Stored before the throw, so it can still be read once the exception is caught.
    fatal = report;
    throw FatalReported(report);
  }

  // Forgets what was recorded; the hooks stay.
  void Clear() {
    texts.clear();
    visible.clear();
    for (long long& p : pictures) p = 0;
    pictureLog.clear();
    messages.clear();
    announcements.clear();
    events.clear();
    dialogs.clear();
    questions.clear();
    // toPaste is left as it was: it is input for the game, not something recorded.
    copied.clear();
    beeps = quits = standingsChanged = 0;
    fatal.clear();
  }

  std::string Text(Ctl c, int i = 0) const {
    // find, unlike [], adds no entry; a control never written reads the same as one set to empty
    // text.
    auto it = texts.find({c, i});
    return it == texts.end() ? std::string() : it->second;
  }
  // Controls nobody touched count as hidden.
  bool Visible(Ctl c, int i = 0) const {
    auto it = visible.find({c, i});
    return it != visible.end() && it->second;
  }

  std::map<Key, std::string> texts;
  std::map<Key, bool> visible;
  long long pictures[16] = {};
  std::vector<int> pictureLog;  // cells in the order they were drawn
  std::vector<std::string> messages;
  std::vector<std::string> announcements;  // Announce, in order
  // Messages, beeps and questions in one sequence, to check their order against each other: a
  // message and then a beep give "message", "beep".
  std::vector<std::string> events;
  std::vector<Dialog> dialogs;
  int beeps = 0;
  int quits = 0;
  std::string fatal;
  std::vector<std::string> questions;  // each as "text|yes|no"
  std::string copied, toPaste;
  int standingsChanged = 0;
  std::function<void(const std::string&)> onMessage;
  std::function<bool(const std::string&)> onAsk;  // the answer; none: no
  std::function<void(Dialog)> onDialog;
};

}  // namespace veltrix::testing
