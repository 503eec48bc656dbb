// SPDX-License-Identifier: MIT
#pragma once
#include <deque>

#include "play/Game.h"
#include "play/Search.h"

namespace veltrix::testing {

// The searches of a front end, run when the test says: the jobs wait in
// order until Run() answers them, as a window's thread would later.
class SearchQueue : public SearchRunner {
 public:
  void Ask(const SearchJob& job) override { jobs.push_back(job); }
  // Answers every job, those asked meanwhile too; returns how many.
  int Run(Game& game) {
    int n = 0;
    while (!jobs.empty()) {
      const SearchJob job = jobs.front();
      jobs.pop_front();
      game.SearchDone(job, RunSearch(job));
      ++n;
    }
    return n;
  }
  // Answers every job waiting as a search that could not run.
  void Fail(Game& game) {
    while (!jobs.empty()) {
      const SearchJob job = jobs.front();
      jobs.pop_front();
      SearchAnswer none;
      none.searched = false;
      game.SearchDone(job, none);
    }
  }
  std::deque<SearchJob> jobs;
};

}  // namespace veltrix::testing
