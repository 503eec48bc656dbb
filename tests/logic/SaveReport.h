// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <set>
#include <string>

#include "stages/Library.h"

// What the file-layer tests look at after a save: the report it threw and
// the names left in a directory.

namespace veltrix::testing {

// A report, or "" when the call threw none.
template <typename F>
std::string ReportOf(F&& call) {
  try {
    call();
  } catch (const DataFileError& e) {
    return e.what();
  }
  return {};
}

// The names in dir, staging files and journals included.
inline std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace veltrix::testing
