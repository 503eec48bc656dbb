// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "shared/cells.h"

// What the overview of the library shows of each stage; Game fills it from
// the records and the optima its searches found.

namespace veltrix {

// A stage's standing: never solved, solved, or solved at its proven optimum
// (the player's record equal to what the exact search found).
enum class Standing { NotSolved, Solved, AtOptimum };

struct OverviewEntry {
  int stage = 0;
  std::int32_t cells[kCells] = {};  // the start, cell codes by index
  std::int32_t stars = 0;           // the difficulty
  Standing standing = Standing::NotSolved;
  bool pending = false;  // solved, and the search for its optimum still running
  bool own = false;      // drawn or given, not shipped: the player may delete it
  std::string code;      // its sixteen digits (StageCode); empty for a hand-edited odd one
};

// The texts of the overview.
std::string SolvedCountText(int solved, int stages);  // "12 / 30 面クリア"
std::string OptimumCountText(int atOptimum);          // "最短 4 面"
std::string StandingText(Standing standing);          // "未クリア", "クリア", "最短でクリア"
// A stage as a screen reader says it: "第7問 ★★★ 最短でクリア".
std::string OverviewEntryName(const OverviewEntry& entry);
// The editor's figures of its drawing: "最短 5 MOVE・8 JUMP" and
// "難易度の目安 ★★★".
std::string OptimumText(std::int32_t moves, std::int32_t jumps);
std::string StarsGuideText(int stars);
// The question before a stage is deleted: "第31問を記録ごと削除しますか？".
std::string DeleteQuestion(int stage);

}  // namespace veltrix
