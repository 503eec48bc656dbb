// SPDX-License-Identifier: MIT
#pragma once
#include "play/Search.h"

namespace veltrix {

class Game;

// The game's searches in the page: each job goes to a worker of its own
// (page/game.js), which gives way to the hint's; the answers wait
// in the page until the game is free to take them (TakeAnswer), one event
// at a time as every click.
class PageSearches : public SearchRunner {
 public:
  void Ask(const SearchJob& job) override;
};

// The next answer the page holds; false when there is none.
bool TakeAnswer(SearchJob& job, SearchAnswer& answer);

// The overview in the page, over the game's standings: it waits for the
// player, and takes the searches' answers as they come meanwhile.
void RunOverview(Game& game);
// While it is open, it shows the game's standings again.
void ShowOverviewAgain(Game& game);

}  // namespace veltrix
