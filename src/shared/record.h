// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace veltrix {

// A solution or a record, counted in MOVEs then JUMPs.
struct Record {
  std::int32_t moves;
  std::int32_t jumps;
};

// Fewer moves first; fewer jumps decide between equal move counts.
constexpr bool Beats(Record solution, Record record) {
  return solution.moves < record.moves || (solution.moves == record.moves && solution.jumps < record.jumps);
}
constexpr bool Ties(Record solution, Record record) {
  return solution.moves == record.moves && solution.jumps == record.jumps;
}

}  // namespace veltrix
