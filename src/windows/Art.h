// SPDX-License-Identifier: MIT
#pragma once

#include "shared/cells.h"

namespace veltrix::art {

// The pictures the main window shows from its start, compiled in as the C
// arrays XPM files are (EmbedArt.cmake writes them from assets/ at build
// time): QImage reads an array at once, with no resource to open and no
// image reader to look for among the format plugins. The twenty pieces of
// the picture list in its order, then the window icon and the solved mark.
inline constexpr int kIconXpm = kPictureCount;
inline constexpr int kSolvedXpm = kPictureCount + 1;
extern const char* const* const kXpm[kPictureCount + 2];

}  // namespace veltrix::art
