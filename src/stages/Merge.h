// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "stages/Library.h"

// How two copies of the game that share one data directory keep each
// other's work: plain rules over the tables, with no file in sight, for the
// desktop and the browser edition alike.

namespace veltrix {

// True when stage a of one library and stage b of another have the same
// sixteen cells.
bool SameLayout(const Library& one, int a, const Library& other, int b);

// The library to save when this copy (mine, mineCount stages) saves over
// what the files hold now (disk, diskCount stages), another copy having
// saved since this one last read them. baseCount: the stages this copy read
// at its last load or save; mine's stages beyond it are the ones it added
// since. The result is disk's stages, each with the better record of the
// two where mine has the same stage (same layout at the same number, up to
// baseCount): fewer MOVEs, then fewer JUMPs, the move list going with the
// player's record; solved when solved in either. Mine's added stages follow,
// with their records, as far as the library has room. Returns how many of
// them found no room (0 normally).
int MergeLibrary(const Library& disk, std::int32_t diskCount, const Library& mine, std::int32_t mineCount,
                 std::int32_t baseCount, Library& out, std::int32_t& outCount);

// Stage s (1..stageCount) taken out of lib with its records: the stages
// after it move up one, every slot from the old count on down one too (so a
// drawing in the slot after the last stage follows), the top slot emptied,
// and SolvedCount counted again.
void RemoveStage(Library& lib, std::int32_t& stageCount, int s);

// A stage a save takes out of the files as well: the one at this number
// holding these cells (else the first that holds them; none, when another
// copy of the game took it out already).
struct StageRemoval {
  int stage = 0;
  std::int32_t cells[5][5] = {};
};

// Which of the three files a save writes.
enum SaveFiles : unsigned { kSaveStageFile = 1, kSaveBestFile = 2, kSavePlayerFile = 4, kSaveAllFiles = 7 };

// What a save found and kept.
struct MergedSave {
  std::int32_t otherStages = 0;  // the stages the files held before it (this copy's added ones follow)
  int lostStages = 0;            // this copy's added stages that found no room (100 stages)
};

// A save worked out without touching a file: the merged library, and for
// each file (MEN, DATA, BEST, the order they are written in) whether it is
// written and its text.
struct SavePlan {
  std::unique_ptr<Library> merged;
  std::int32_t mergedCount = 0;
  MergedSave result;
  bool write[3] = {};
  std::string text[3];
};

// The save of this copy's library (lib, stageCount, baseCount as for
// MergeLibrary) over files holding onDisk (MEN, DATA, BEST texts; loads:
// whether they were there and loaded): merged with them, writing the files
// of `files` whose text changes. When the files do not load, or the stage
// count changes, all three are written. For the desktop (SaveMergedLibrary)
// and the browser edition alike, each under its own lock.
// With a removal, that stage is taken out of what the files hold before the
// merge (lib has lost it already).
SavePlan PlanMergedSave(const std::string (&onDisk)[3], bool loads, const Library& lib,
                        std::int32_t stageCount, std::int32_t baseCount, unsigned files,
                        const StageRemoval* removal = nullptr);

// Copies stage from of one library into stage to of another: layout,
// difficulty, records, flag and move list.
void CopyStage(const Library& from, int fromStage, Library& to, int toStage);

// The number of stages whose flag is exactly 1.
std::int32_t SolvedStages(const Library& lib, std::int32_t stageCount);

}  // namespace veltrix
