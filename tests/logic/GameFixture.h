// SPDX-License-Identifier: MIT
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LibraryText.h"
#include "RecordingScreen.h"
#include "TestDir.h"
#include "play/Game.h"
#include "shared/Module1.h"
#include "stages/Library.h"

namespace veltrix::testing {

// A game over a scratch directory holding the given library, started up.
class GameTest : public ::testing::Test {
 protected:
  void Start(const std::vector<StageDef>& stages) {
    dir.Write(kStageFile, StageFileFor(stages));
    dir.Write(kBestFile, BestFileFor(stages));
    dir.Write(kPlayerFile, PlayerFileFor(stages));
    // A case run after another sees only what its own game writes.
    screen.Clear();
    game = std::make_unique<Game>(screen, dir.path());
    game->Form_Load();
  }

  // Clicks cells by letter: "AC" clicks A, then C.
  void Click(const std::string& letters) {
    for (char c : letters) game->Image1_Click(c - 'A');
  }

  // The board on screen as 16 digits, row by row.
  std::string Board() const {
    std::string out;
    for (int i = 0; i < 16; ++i) out += std::to_string(game->History[game->JumpCount][ColumnOf(i)][RowOf(i)]);
    return out;
  }

  TestDir dir;
  RecordingScreen screen;
  std::unique_ptr<Game> game;
};

}  // namespace veltrix::testing
