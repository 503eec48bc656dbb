#pragma once
#include <cstdint>
#include <string>

#include "stages/Library.h"

// The game's one road to its files after start-up: a save that keeps what
// another copy of the game saved meanwhile in the same data directory.

namespace veltrix {

// Which of the three files a save writes.
enum SaveFiles : unsigned { kSaveStageFile = 1, kSaveBestFile = 2, kSavePlayerFile = 4, kSaveAllFiles = 7 };

// What a save found and kept.
struct MergedSave {
  std::int32_t otherStages = 0;  // the stages the files held before it (this copy's added ones follow)
  int lostStages = 0;            // this copy's added stages that found no room (100 stages)
};

// Saves this copy's library (lib, stageCount; baseCount the stages it read
// at its last load or save) into dir: holding the directory's lock, reads
// the three files again, merges them with lib (MergeLibrary), and writes
// those of `files` whose text changes, all or nothing (SaveFilesTogether).
// When the files do not load, or their stage count changes, all three are
// written. lib, stageCount and baseCount end as the merged library. Throws
// DataFileError with lib as it was.
MergedSave SaveMergedLibrary(const std::string& dir, Library& lib, std::int32_t& stageCount,
                             std::int32_t& baseCount, unsigned files);

}  // namespace veltrix
