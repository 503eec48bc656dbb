// SPDX-License-Identifier: MIT
#pragma once
#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "play/Search.h"

namespace veltrix {

class Form1;

// The game's searches (the overview's standings, the editor's figures, a
// new stage, a stage code) on one thread of their own, each answer handed
// to the game on the window's thread. They give way to a hint: none starts
// while the hint's search runs, and the thread runs at a lower priority, so
// one already running leaves the hint the cores first. A
// search the player waits for goes first, under the busy cursor; a newer
// drawing's search replaces the editor's one still waiting.
class DesktopSearches : public QObject, public SearchRunner {
 public:
  explicit DesktopSearches(Form1& form);
  ~DesktopSearches() override;  // waits for a search still running; drops the rest
  void Ask(const SearchJob& job) override;
  // The hint's search starts and ends (the window's thread).
  void HintStarted();
  void HintEnded();

 private:
  void Work();
  void Finish(const SearchJob& job, const SearchAnswer& answer);

  Form1& form_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<SearchJob> queue_;
  int hints_ = 0;
  bool stop_ = false;
  int waited_ = 0;  // the player's jobs asked and not answered (the window's thread)
  std::thread worker_;
};

}  // namespace veltrix
