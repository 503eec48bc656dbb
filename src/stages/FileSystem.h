#pragma once
#include <string>
#include <string_view>

#include "Library.h"

// Reading, replacing and locating the data files: the part of the game that
// is tied to the operating system (Linux here).

namespace veltrix {

// The whole content of the file at path. Throws DataFileError naming it.
std::string ReadWholeFile(const std::string& path);

// Replaces the file at path with content so that a crash at any moment
// leaves either the old or the new file whole. Throws DataFileError.
void SaveFileAtomically(const std::string& path, std::string_view content);

// The directory of the running executable, ending in "/".
std::string MyPath();

}  // namespace veltrix
