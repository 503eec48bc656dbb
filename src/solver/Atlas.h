// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/Solver.h"

namespace veltrix {

// Every layout of the 4 x 4 board: 3^16.
constexpr std::uint32_t kLayoutCount = 43046721;

// A layout's place in the atlas: its sixteen digits (FormatLayout) read as a
// number in base 3, so the table runs in the order of the layouts' texts.
std::uint32_t LayoutIndex(Board b);
Board LayoutAt(std::uint32_t index);

struct AtlasOptions {
  int threads = 0;                      // 0: one per core the process may use (UsableCores)
  std::uint32_t pieceCounts = 0x1FFFF;  // bit k set: build the layouts of k pieces
  int jumpLimit = kJumpLimit;
  // Called between steps of the build with the boards settled so far and
  // all boards to settle.
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

class AtlasError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exact optimum of every layout, one byte each: code 0 for no solution
// within the jump limit, code c for the optimum Codes()[c]. Codes rise with
// the optimum (fewest MOVEs, then fewest JUMPs), so comparing codes compares
// optima.
class Atlas {
 public:
  static constexpr std::uint8_t kUnsolvable = 0;
  static constexpr std::uint8_t kNotBuilt = 255;  // a piece count left out of the build

  static Atlas Build(const AtlasOptions& options);
  // The file format is described in Atlas.cpp. Both throw AtlasError.
  static Atlas Load(const std::string& path);
  void Save(const std::string& path) const;

  bool Covers(Board b) const { return (pieceCounts_ >> PieceCount(b)) & 1u; }
  std::uint32_t PieceCounts() const { return pieceCounts_; }
  int JumpLimit() const { return jumpLimit_; }
  // Of a build, the layouts whose optimum without the jump limit needs more
  // jumps than allowed, solved again under it.
  std::uint64_t OverTheLimit() const { return overTheLimit_; }
  std::uint8_t Code(Board b) const { return table_[LayoutIndex(b)]; }
  bool Solvable(Board b) const { return Code(b) != kUnsolvable && Code(b) != kNotBuilt; }
  // {kNoRecord, kNoRecord} when there is no solution.
  Record Optimum(Board b) const;
  // One optimal solution, read from the table: a run of one piece whose end
  // board's optimum makes up the rest, MOVE by MOVE. Empty when unsolvable.
  std::vector<Jump> OptimalPath(Board b) const;
  // Whether some optimal solution of b starts with this jump, from the table
  // alone: exact wherever the jump limit changed no optimum, as with the
  // game's 99 jumps.
  bool BeginsOptimalSolution(Board b, const Jump& first) const;

  const std::vector<Record>& Codes() const { return codes_; }  // entry 0 unused
  const std::vector<std::uint8_t>& Table() const { return table_; }
  // CRC-32 (as zlib computes it) of the file's bytes before the checksum.
  std::uint32_t Checksum() const;

 private:
  std::vector<std::uint8_t> table_;  // by LayoutIndex
  std::vector<Record> codes_;
  std::uint32_t pieceCounts_ = 0;
  int jumpLimit_ = kJumpLimit;
  std::uint64_t overTheLimit_ = 0;

  std::string Header() const;
  // What a board leaves to pay after a run ends on it (Planar.h's form):
  // nothing when solved, else its optimum; false when it has none.
  bool Rest(std::uint32_t board, Record& rest) const;
  bool FindRun(std::uint32_t board, int cell, int made, Record rest, std::vector<Jump>& run,
               std::uint32_t& end, Record& endRest) const;
};

// The figures of an atlas, per piece count (0..16) and over all of them.
struct AtlasFigures {
  struct Part {
    std::uint64_t layouts = 0, unsolvable = 0;
    std::uint64_t solvedAtStart = 0;          // no face-down piece
    std::vector<std::uint64_t> byMoves;       // solvable layouts by optimal MOVEs
    std::vector<std::uint64_t> stagesByCode;  // layouts with a face-down piece, by code
    Record hardest{0, 0};                     // the largest optimum
    std::uint64_t atHardest = 0;              // layouts with it
    std::vector<Board> hardestLayouts;        // those, one per symmetry class (Canonical)
  };
  Part parts[17];
  Part all;
};
AtlasFigures Figures(const Atlas& atlas);

// The optimum from which 2, 3, 4 and 5 stars start, read from the spread of
// the stage layouts (solvable, with a face-down piece): a layout earns a star
// more for each of these shares of them that is easier than it: a quarter,
// three quarters, 97 % and 99.9 %.
std::array<Record, 4> StarBands(const Atlas& atlas, const AtlasFigures& figures);

// The name the stage tool looks for beside itself.
constexpr const char* kAtlasFile = "veltrix-atlas.bin";

}  // namespace veltrix
