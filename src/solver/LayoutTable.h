// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "solver/Board.h"

// A table of layouts the game carries, such as the five-star layouts up to
// symmetry that a new stage of five stars is picked from. The stage tool
// writes it from the atlas; the game reads it when a pick asks for it.

namespace veltrix {

// The bytes of a table: the 16 bytes "VELTRIX table 1\n", the number of
// layouts as a little-endian 32-bit number, then each layout (a Board) as
// one, in rising order.
std::string FormatLayoutTable(const std::vector<Board>& layouts);

// The layouts of a table's bytes; false (out untouched) when they are not
// such a table: another header, a count the bytes do not hold, a layout
// out of rising order or not one of 3^16.
bool ParseLayoutTable(std::string_view bytes, std::vector<Board>& out);

}  // namespace veltrix
