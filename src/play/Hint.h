// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string_view>

namespace veltrix {

// A position to hint from, copied out of the play so that the search may run
// on another thread while the play goes on.
struct HintQuery {
  bool valid = false;             // false in the editor: no hint there
  bool readable = false;          // false when a cell holds a code no rule knows
  std::int32_t stage = 0;         // CurrentStage
  std::uint32_t board = 0;        // the board without the selection mark, 2 bits a cell
  std::int32_t lastLanding = -1;  // where the last jump landed: a jump from there goes on with its MOVE
  std::int32_t jumpsLeft = 0;     // before the jump limit
  std::uint32_t start = 0;        // the stage's layout, as board
  bool operator==(const HintQuery&) const = default;
};

struct HintAnswer {
  bool solvable = false;
  std::int32_t from = -1, to = -1;  // the first jump of an optimal solution
  // Why there is none: the jumps left are too few, or the stage cannot be
  // solved from its start. Every jump can be jumped back, so no jump ever
  // loses a stage that can be solved: only the limit can. kNotSearched: the
  // search could not run (out of memory, a worker that would not start),
  // which says nothing of the stage; a front end answers so.
  enum Why : int { kLimit, kUnsolvable, kNotSearched };
  Why why = kLimit;
};

// The first jump of a solution with the fewest MOVEs, then the fewest JUMPs,
// from `asked`, within its jumps left; with none, why. Touches no play
// state: safe on any thread. Read from the hint book at once where the
// position (board and last landing, never the stage) is one of the book's
// and its jumps left allow the book's optimum; searched everywhere else.
HintAnswer FindHint(const HintQuery& asked);
// The same from the book in these bytes (solver/HintBook.h; bytes that are
// no book are an empty one).
HintAnswer FindHint(const HintQuery& asked, std::string_view book);
// The same by the search alone, as off the book.
HintAnswer SearchHint(const HintQuery& asked);

// The book of the shipped library's optimal lines the game carries
// (assets/hint-book.bin), as its bytes.
std::string_view ShippedHintBook();

}  // namespace veltrix
