// SPDX-License-Identifier: MIT
#pragma once
// Shared by the fuzzer and the regression test: how one input becomes the
// three data files, and what must hold for any input.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "stages/Library.h"

namespace veltrix::fuzzing {

// The input is the stage file, the best file and the player file, separated
// by NUL bytes; a file that is missing from the input is empty.
struct SplitInput {
  std::string_view stage, best, player;
};

inline SplitInput Split(std::string_view input) {
  SplitInput out;
  std::string_view* parts[] = {&out.stage, &out.best, &out.player};
  for (int i = 0; i < 3; ++i) {
    const std::size_t cut = i < 2 ? input.find('\0') : std::string_view::npos;
    *parts[i] = input.substr(0, cut);
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }
  return out;
}

// A fresh Library in storage that is kept: a new 300 KB allocation for
// every input would cost most of the fuzzer's time in page faults.
inline Library& FreshLibrary(int slot) {
  alignas(Library) static unsigned char storage[2][sizeof(Library)];
  static bool built[2] = {};
  Library* lib = reinterpret_cast<Library*>(storage[slot]);
  if (built[slot]) std::destroy_at(lib);
  built[slot] = true;
  return *std::launder(new (storage[slot]) Library());
}

// Returns an empty string when the reader behaved, or what went wrong:
// - a rejection is a DataFileError whose report starts with the name of
//   the file it is about;
// - a library that loads has a stage count of 0..100, and what the game
//   would save from it loads again into exactly the same files. A file the
//   game writes but cannot read back would cost the player the records.
// Anything else the reader throws escapes to the caller.
inline std::string CheckLibrary(std::string_view input) {
  const SplitInput files = Split(input);
  Library& lib = FreshLibrary(0);
  std::int32_t count = -1;
  try {
    ParseLibrary(files.stage, files.best, files.player, lib, count);
  } catch (const DataFileError& e) {
    const std::string report = e.what();
    const bool namesFile = report.rfind(kStageFile, 0) == 0 || report.rfind(kBestFile, 0) == 0 ||
                           report.rfind(kPlayerFile, 0) == 0;
    if (!namesFile) return "a report that names no file: " + report;
    return {};
  }
  if (count < 0 || count > kMaxStages) return "a stage count of " + std::to_string(count);

  const std::string stage = FormatStageFile(lib, count);
  const std::string best = FormatBestFile(lib, count);
  const std::string player = FormatPlayerFile(lib, count);
  Library& again = FreshLibrary(1);
  std::int32_t countAgain = -1;
  try {
    ParseLibrary(stage, best, player, again, countAgain);
  } catch (const DataFileError& e) {
    return std::string("the saved files do not load again: ") + e.what();
  }
  if (countAgain != count) return "the stage count changes on a save and a load";
  if (FormatStageFile(again, countAgain) != stage || FormatBestFile(again, countAgain) != best ||
      FormatPlayerFile(again, countAgain) != player)
    return "a save and a load change the files";
  return {};
}

}  // namespace veltrix::fuzzing
