// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shared/record.h"
#include "solver/Atlas.h"
#include "solver/Board.h"

// A library as a puzzle designer reads it: what each stage teaches, how the
// ramp climbs, and whether two stages are secretly the same puzzle. The rules
// here are checked on any library; the picker makes a library that keeps
// them.

namespace veltrix {

// The ideas of the rules a solution can meet, in the order the shipped
// library brings them in, one per stage.
enum Idea : int {
  kOverOne,   // a jump over one piece
  kOverTwo,   // a jump over two pieces
  kDiagonal,  // a diagonal jump
  kRun,       // a MOVE of two or more jumps
  kFlipDown,  // a jump over a face-up piece, which turns it face-down
  kOrder,     // a piece the solution moves later, moved first, loses
  kTwice,     // one piece makes two MOVEs
  kIdeaCount
};
const char* IdeaName(int idea);
std::string IdeaNames(unsigned ideas);  // "over one, run"; "none" for 0

// The hardest optimum of the whole space (the atlas proves it): the last
// stage's.
inline constexpr Record kHardestOptimum{19, 19};
// The largest MOVE count every count up to which some stage must need.
inline constexpr int kMostMoves = 19;
inline constexpr int kStagesPerStar = 6;
// Two lines that make this many jumps alike in a row are one puzzle.
inline constexpr int kSharedRun = 6;
// A board of the middle of a play: so many face-down pieces and pieces at
// least. Two lines through such boards a face apart are one puzzle too.
inline constexpr int kMiddleFaceDown = 2;
inline constexpr int kMiddlePieces = 6;
// A stage holds at most this many pieces more than any before it.
inline constexpr int kPieceStep = 3;
// Of the stages from kCentreFrom on, at most kCentreEmpty leave the four
// centre cells F, G, J and K empty.
inline constexpr int kCentreFrom = 16;
inline constexpr int kCentreEmpty = 7;
// Past the first ideas, two stages' starts differ in this many cells at
// least, under the symmetries: not one board with a piece or two changed.
inline constexpr int kStartsApart = 5;

// One stage read through its optimal line: the solution the search prints
// (Solve), which is the one `check` shows.
struct StageDesign {
  Board layout = 0;
  bool solvable = false;
  Record optimum{kNoRecord, kNoRecord};
  std::vector<Jump> line;
  unsigned ideas = 0;  // bit per Idea met on the line
  int longestRun = 0;  // most jumps in one MOVE of the line
  bool solvedByFirstJump = false;
  // The boards of the line that still hold a face-down piece, start
  // included, each as Canonical, sorted.
  std::vector<Board> openBoards;
  // Every board of the line, start and end included, as Canonical, sorted.
  std::vector<Board> lineBoards;
  // The middle boards of the line (kMiddleFaceDown, kMiddlePieces), each
  // with one piece's face turned, as Canonical, sorted.
  std::vector<Board> turnedBoards;
  // Each kSharedRun jumps in a row of the line, as the smallest of its
  // eight images (RunKey), sorted.
  std::vector<std::uint64_t> runKeys;
};
// Whether starting with the wrong piece loses takes a search per first jump:
// withOrder false leaves kOrder out, for stages past the first ideas.
StageDesign DesignOf(Board layout, bool withOrder = true);

// The jumps line[at .. at + kSharedRun) cell to cell, the same for each of
// their images under the eight symmetries of the square.
std::uint64_t RunKey(const std::vector<Jump>& line, std::size_t at);
// The most jumps in a row that two lines make alike, cell to cell, under
// one of the eight symmetries.
int LongestSharedRun(const std::vector<Jump>& a, const std::vector<Jump>& b);
// True when a's line passes a middle board that is a board of b's line
// with one piece's face turned, under the symmetries.
bool PassesTurned(const StageDesign& a, const StageDesign& b);
// True when two stages are two puzzles by every rule between two lines: no
// open board alike, no run of kSharedRun jumps alike, no middle board a
// face away from a board of the other's line.
bool Apart(const StageDesign& a, const StageDesign& b);
// True when F, G, J and K are empty.
bool CentreEmpty(Board layout);
// The fewest cells in which a and an image of b under the eight symmetries
// differ.
int CellsApart(Board a, Board b);

// A library as the rules see it: stage s (1..n) in slot s - 1.
struct DesignedStage {
  StageDesign design;
  std::int32_t difficulty = 0;
  Record best{kNoRecord, kNoRecord};
  bool cellsValid = true;     // false: a cell holds a code other than 0, 1, 2
  bool playerRecord = false;  // solved, or a record of the player's: not fresh
};

struct StageReport {
  unsigned newIdeas = 0;  // met here first
  // Other stages (1-based) and how many open boards this stage's line
  // shares with theirs.
  std::vector<std::pair<int, int>> shared;
  std::vector<int> startsReached;  // stages whose start this line passes through
  // The other stage whose line makes the most jumps in a row alike with
  // this one's (0: none), and how many.
  int runWith = 0, run = 0;
};

// Each rule the library breaks, as a sentence; empty when it keeps them all.
std::vector<std::string> DesignFaults(const std::vector<DesignedStage>& stages,
                                      std::vector<StageReport>* reports = nullptr);

// A whole library chosen from the atlas by the rules above, the same for the
// same seed: layouts of minPieces..maxPieces pieces. False with the reason
// when none was found.
bool PickDesignedLibrary(const Atlas& atlas, std::uint32_t seed, int minPieces, int maxPieces,
                         std::vector<StageDesign>& stages, std::string& why);

}  // namespace veltrix
