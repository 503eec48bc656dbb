// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/cells.h"

namespace veltrix {

inline constexpr const char* kStageFile = "MENsample.txt";
inline constexpr const char* kBestFile = "BESTsample.txt";
inline constexpr const char* kPlayerFile = "DATAsample.txt";

// The stage library tables. Slot 0 of every per-stage table holds no stage;
// StageCells uses x and y 1..4. StageCount itself is Module1's.
struct Library {
  std::int32_t StageCells[kMaxStages + 1][5][5] = {};
  std::int32_t Difficulty[kMaxStages + 1] = {};
  std::int32_t BestMoves[kMaxStages + 1] = {};
  std::int32_t BestJumps[kMaxStages + 1] = {};
  std::int32_t YourMoves[kMaxStages + 1] = {};
  std::int32_t YourJumps[kMaxStages + 1] = {};
  std::int32_t Solved[kMaxStages + 1] = {};
  std::string YourNotation[kMaxStages + 1][kMaxSteps + 1];
  std::int32_t SolvedCount = 0;
};

// A data file that cannot be read or written. what() is the report for the
// player: the file, where reading stopped and what was expected.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the three files from their contents, in the order the game loads
// them; stageCount ends as the best-record file's count. Throws
// DataFileError and never writes outside a table.
void ParseLibrary(std::string_view stageText, std::string_view bestText, std::string_view playerText,
                  Library& lib, std::int32_t& stageCount);

// The stage library file alone, and the best-record file alone (whose
// count is the library's). Throw DataFileError.
void ParseStageFile(std::string_view stageText, Library& lib, std::int32_t& stageCount);
void ParseBestFile(std::string_view bestText, Library& lib, std::int32_t& stageCount);

// For the stage tool: each difficulty outside 1..5 and each cell code
// outside 0..2 of a stage file (name: as the reports call it), one report
// a value naming its line, item and value. The game loads such a file as
// it is. Throws DataFileError where the file does not load.
std::vector<std::string> OutOfRangeStageValues(std::string_view stageText, const std::string& name);

// Reads dir + each file name (dir ends in "/"). Throws DataFileError.
void LoadLibrary(const std::string& dir, Library& lib, std::int32_t& stageCount);

// Writes all three files into dir, all or nothing: the stage file, then the
// player file, then the best-record file, whose count decides how many
// stages load, so a crash between two renames still leaves the old library
// or the new one. Throws DataFileError.
void SaveLibrary(const std::string& dir, const Library& lib, std::int32_t stageCount);

// The exact text of each file for stages 1..stageCount: CR LF lines.
std::string FormatStageFile(const Library& lib, std::int32_t stageCount);
std::string FormatBestFile(const Library& lib, std::int32_t stageCount);
std::string FormatPlayerFile(const Library& lib, std::int32_t stageCount);

}  // namespace veltrix
