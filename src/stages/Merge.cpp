// SPDX-License-Identifier: MIT
#include "stages/Merge.h"

#include <cstring>

#include "shared/record.h"

namespace veltrix {

// Compares only x and y 1..4; index 0 plays no part.
bool SameLayout(const Library& one, int a, const Library& other, int b) {
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y)
      if (one.StageCells[a][x][y] != other.StageCells[b][x][y]) return false;
  return true;
}

// Copies whole slots, index 0 of the cells and move list included. Both libraries may be the same
// one, as in RemoveStage.
void CopyStage(const Library& from, int fromStage, Library& to, int toStage) {
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y) to.StageCells[toStage][x][y] = from.StageCells[fromStage][x][y];
  to.Difficulty[toStage] = from.Difficulty[fromStage];
  to.BestMoves[toStage] = from.BestMoves[fromStage];
  to.BestJumps[toStage] = from.BestJumps[fromStage];
  to.YourMoves[toStage] = from.YourMoves[fromStage];
  to.YourJumps[toStage] = from.YourJumps[fromStage];
  to.Solved[toStage] = from.Solved[fromStage];
  for (int j = 0; j <= kMaxSteps; ++j) to.YourNotation[toStage][j] = from.YourNotation[fromStage][j];
}

std::int32_t SolvedStages(const Library& lib, std::int32_t stageCount) {
  std::int32_t n = 0;
  for (int s = 1; s <= stageCount; ++s) n += lib.Solved[s] == 1;
  return n;
}

// A number outside 1..stageCount changes nothing.
void RemoveStage(Library& lib, std::int32_t& stageCount, int s) {
  if (s < 1 || s > stageCount) return;
  // Goes upward so that each slot is read before it is overwritten: removing 2 copies 3 into 2,
  // then 4 into 3. It runs to the top of the table, not just to stageCount.
  for (int t = s; t < kMaxStages; ++t) CopyStage(lib, t + 1, lib, t);
  std::memset(lib.StageCells[kMaxStages], 0, sizeof lib.StageCells[kMaxStages]);
  lib.Difficulty[kMaxStages] = lib.BestMoves[kMaxStages] = lib.BestJumps[kMaxStages] = 0;
  lib.YourMoves[kMaxStages] = lib.YourJumps[kMaxStages] = lib.Solved[kMaxStages] = 0;
  for (std::string& line : lib.YourNotation[kMaxStages]) line.clear();
  // Lowered before the recount, so that the slot after the last stage is not counted.
  --stageCount;
  lib.SolvedCount = SolvedStages(lib, stageCount);
}

// out is written stage by stage while disk and mine are still being read, so it must be a separate
// library.
int MergeLibrary(const Library& disk, std::int32_t diskCount, const Library& mine, std::int32_t mineCount,
                 std::int32_t baseCount, Library& out, std::int32_t& outCount) {
  bool flagsChanged = false;
  for (int s = 1; s <= diskCount; ++s) {
    CopyStage(disk, s, out, s);
    // These stages stay just as the files have them: added by another copy, no longer held here,
    // or with a different layout at that number.
    if (s > baseCount || s > mineCount || !SameLayout(disk, s, mine, s)) continue;
    if (Beats({mine.BestMoves[s], mine.BestJumps[s]}, {disk.BestMoves[s], disk.BestJumps[s]})) {
      out.BestMoves[s] = mine.BestMoves[s];
      out.BestJumps[s] = mine.BestJumps[s];
    }
    if (Beats({mine.YourMoves[s], mine.YourJumps[s]}, {disk.YourMoves[s], disk.YourJumps[s]}))
      for (int j = 0; j <= kMaxSteps; ++j) out.YourNotation[s][j] = mine.YourNotation[s][j];
    // The same test as for the move list above, on inputs neither block changes, so counts and
    // list come from the same side.
    if (Beats({mine.YourMoves[s], mine.YourJumps[s]}, {disk.YourMoves[s], disk.YourJumps[s]})) {
      out.YourMoves[s] = mine.YourMoves[s];
      out.YourJumps[s] = mine.YourJumps[s];
    }
    // An odd flag a hand-edited file holds stays as this copy read it.
    const std::int32_t flag = disk.Solved[s] == 1 || mine.Solved[s] == 1 ? 1 : mine.Solved[s];
    // Measured against mine: a stage solved only in the files sets it, one solved only here does
    // not.
    flagsChanged = flagsChanged || flag != mine.Solved[s];
    out.Solved[s] = flag;
  }
  outCount = diskCount;
  int lost = 0;
  // Added stages are renumbered after the files' own. With baseCount 10, diskCount 12 and
  // mineCount 11, stage 11 here becomes stage 13.
  for (int s = baseCount + 1; s <= mineCount; ++s) {
    if (outCount == kMaxStages) {
      ++lost;
      continue;
    }
    CopyStage(mine, s, out, ++outCount);
  }
  // The count is written as this copy held it unless the other's flags came in.
  out.SolvedCount = flagsChanged || diskCount != baseCount ? SolvedStages(out, outCount) : mine.SolvedCount;
  return lost;
}

SavePlan PlanMergedSave(const std::string (&onDisk)[3], bool loads, const Library& lib,
                        std::int32_t stageCount, std::int32_t baseCount, unsigned files,
                        const StageRemoval* removal) {
  SavePlan plan;
  // Library holds its tables inline, so both copies go on the heap and not on the stack.
  plan.merged = std::make_unique<Library>();
  auto disk = std::make_unique<Library>();
  std::int32_t diskCount = 0;
  if (loads) {
    try {
      // onDisk is ordered stage, player, best, while ParseLibrary takes stage, best, player; hence
      // index 2 before 1.
      ParseLibrary(onDisk[0], onDisk[2], onDisk[1], *disk, diskCount);
    } catch (const DataFileError&) {
      loads = false;  // what this copy holds is the library that loads
    }
  }
  // With removal stage 4 and six stages on disk, s runs 4, 1, 2, 3, 4, 5, 6 until the cells match.
  // A starting number out of range is skipped.
  if (loads && removal) {
    // Its number first, then anywhere.
    for (int n = 0, s = removal->stage; n <= diskCount; s = ++n) {
      if (s >= 1 && s <= diskCount &&
          std::memcmp(disk->StageCells[s], removal->cells, sizeof removal->cells) == 0) {
        // Also lowers diskCount, so the merge and the counts below work with the stages that
        // remain.
        RemoveStage(*disk, diskCount, s);
        break;
      }
    }
  }
  if (loads) {
    plan.result.otherStages = diskCount;
    plan.result.lostStages =
        MergeLibrary(*disk, diskCount, lib, stageCount, baseCount, *plan.merged, plan.mergedCount);
  } else {
    *plan.merged = lib;
    plan.mergedCount = stageCount;
    plan.result.otherStages = baseCount;
    // Nothing readable exists to merge with, so the caller's choice of files is widened to a full
    // set.
    files = kSaveAllFiles;
  }
  // Adding a stage changes the stage and best files' counts and gives the player file another
  // entry, so all three must agree.
  if (plan.mergedCount != diskCount) files = kSaveAllFiles;
  plan.text[0] = FormatStageFile(*plan.merged, plan.mergedCount);
  plan.text[1] = FormatPlayerFile(*plan.merged, plan.mergedCount);
  plan.text[2] = FormatBestFile(*plan.merged, plan.mergedCount);
  // Follows the order of text, not the numeric order of the flags: player comes before best.
  const unsigned bits[3] = {kSaveStageFile, kSavePlayerFile, kSaveBestFile};
  // The comparison is byte for byte, so a selected file with the same values but bare LF line ends
  // is still rewritten.
  for (int f = 0; f < 3; ++f) plan.write[f] = (files & bits[f]) != 0 && (!loads || plan.text[f] != onDisk[f]);
  return plan;
}

}  // namespace veltrix
