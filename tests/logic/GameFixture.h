#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "Library.h"
#include "Module1.h"
#include "RecordingScreen.h"
#include "TestDir.h"

namespace veltrix::testing {

// One stage of a test library: 16 cell codes row by row from the top left
// ("2100 0000 0000 0000", blanks ignored), and its records.
struct StageDef {
  std::string layout;
  int difficulty = 1;
  int bestMoves = 99, bestJumps = 99;
  int yourMoves = 99, yourJumps = 99, solved = 0;
  std::vector<std::string> notation = {};  // the player's move list if any
};

inline std::string StageFileFor(const std::vector<StageDef>& stages) {
  std::string out = std::to_string(stages.size()) + "\r\n";
  for (const StageDef& s : stages) {
    out += std::to_string(s.difficulty) + "\r\n";
    std::string digits;
    for (char c : s.layout)
      if (c != ' ') digits += c;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        out += digits.at(static_cast<std::size_t>(4 * y + x));
        out += x < 3 ? "," : "\r\n";
      }
    }
  }
  return out;
}

inline std::string BestFileFor(const std::vector<StageDef>& stages) {
  std::string out = std::to_string(stages.size()) + "\r\n";
  for (const StageDef& s : stages)
    out += std::to_string(s.bestMoves) + "," + std::to_string(s.bestJumps) + "\r\n";
  return out;
}

inline std::string PlayerFileFor(const std::vector<StageDef>& stages) {
  int solved = 0;
  for (const StageDef& s : stages) solved += s.solved == 1;
  std::string out = std::to_string(solved) + "\r\n";
  for (const StageDef& s : stages) {
    out += std::to_string(s.yourMoves) + "," + std::to_string(s.yourJumps) + "," +
           std::to_string(s.solved) + "\r\n";
    for (int j = 0; j < s.yourMoves; ++j)
      out += "\"" + (j < static_cast<int>(s.notation.size()) ? s.notation[static_cast<std::size_t>(j)] : std::string()) + "\"\r\n";
  }
  return out;
}

// A game over a scratch directory holding the given library, started up.
class GameTest : public ::testing::Test {
 protected:
  void Start(const std::vector<StageDef>& stages) {
    dir.Write(kStageFile, StageFileFor(stages));
    dir.Write(kBestFile, BestFileFor(stages));
    dir.Write(kPlayerFile, PlayerFileFor(stages));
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
