// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A stage's code, what a player hands to a friend: its sixteen cells as
// digits row by row from the top-left cell, 0 empty, 1 face-down, 2 face-up
// (as the stage tool writes a layout).

namespace veltrix {

// The code of a layout (cells x, y 1..4); empty when a cell holds another
// code, as only a hand-edited file can.
std::string StageCode(const std::int32_t (&cells)[5][5]);

// The layout of a code: sixteen digits 0..2, alone or ending a link
// ("...#stage=DIGITS"), blanks and line ends around it ignored. False, with
// cells untouched, for anything else.
bool ParseStageCode(std::string_view text, std::int32_t (&cells)[5][5]);

// The page's link to a stage: "#stage=" and its code, after the page's own
// address.
inline constexpr std::string_view kStageLinkMark = "#stage=";

}  // namespace veltrix
