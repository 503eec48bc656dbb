// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

#include "stages/Library.h"
#include "stages/Merge.h"

// The road of every save of play after start-up: a save that keeps what
// another copy of the game saved meanwhile in the same data directory. (A
// set the player loads in the page replaces the files whole, with
// SaveFilesTogether: it is meant to be the set, not merged with it.)

namespace veltrix {

// Saves this copy's library (lib, stageCount; baseCount the stages it read
// at its last load or save) into dir: holding the directory's lock, reads
// the three files again, merges them with lib (PlanMergedSave), and writes
// what the plan says, all or nothing (SaveFilesTogether). lib, stageCount
// and baseCount end as the merged library. Throws DataFileError with lib as
// it was. A removal takes that stage out of the files too (lib has lost it
// already).
MergedSave SaveMergedLibrary(const std::string& dir, Library& lib, std::int32_t& stageCount,
                             std::int32_t& baseCount, unsigned files, const StageRemoval* removal = nullptr);

}  // namespace veltrix
