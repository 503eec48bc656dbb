// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

// What the overview, the editor, a new stage and a stage code ask of the
// exact search: plain values in and out, so that a front end runs it on any
// thread (the desktop on one of its own, the page in its worker) while the
// window goes on answering. Boards are two bits a cell, cell A lowest: 0
// empty, 1 face-down, 2 face-up, as HintQuery::board.

namespace veltrix {

// What a layout is worth as a stage.
struct StageFigures {
  bool solvable = false;
  std::int32_t moves = 99, jumps = 99;  // the optimum, when solvable
  int stars = 0;                        // what the optimum earns (1..5), 0 when unsolvable
  bool operator==(const StageFigures&) const = default;
};

// The exact optimum of `board` (fewest MOVEs, then fewest JUMPs, within the
// jump limit) and its stars by the stage tool's bands (StarsFor). A layout
// with no face-down piece is no stage: unsolvable here.
StageFigures FiguresOf(std::uint32_t board);

// A new stage: a layout with `stars`, none of `taken` (the library's
// layouts, any of their images) under the eight symmetries of the square.
struct NewStageAsk {
  int stars = 1;
  std::uint64_t seed = 0;
  std::vector<std::uint32_t> taken;
};
struct NewStageFound {
  bool found = false;
  std::uint32_t board = 0;
  StageFigures figures;
};

// Picks at random, uniformly over the layouts up to the eight symmetries,
// shown in one of its eight images at random; the same for the same ask.
// Five stars come from the table of five-star layouts the game carries;
// the others by trial, each candidate solved. Not found only when every
// layout of the stars is taken (or the trial gives up, which it does not
// in practice).
NewStageFound PickNewStage(const NewStageAsk& ask);

// One search a front end runs for the game.
struct SearchJob {
  enum Kind : int { kFigures, kNewStage };
  // Why it is asked: the editor's drawing (only the newest counts), the
  // overview's standings (in the background), or a command the player waits
  // for (the busy cursor meanwhile).
  enum Purpose : int { kEditor, kOverview, kWaited };
  Kind kind = kFigures;
  Purpose purpose = kWaited;
  std::uint32_t board = 0;  // kFigures
  NewStageAsk pick;         // kNewStage
};
struct SearchAnswer {
  // False when the search could not run (out of memory; in the page, a
  // worker that died or would not start): the rest says nothing then.
  bool searched = true;
  StageFigures figures;  // kFigures
  NewStageFound found;   // kNewStage
};

// Runs a job; touches no play state, safe on any thread. Out of memory, it
// answers not searched.
SearchAnswer RunSearch(const SearchJob& job);

// The front end's runner: runs each job off the window's thread (a hint
// asked meanwhile goes first) and hands the answer to Game::SearchDone on
// it. Answers may come in any order; an editor job may be dropped for a
// newer one.
class SearchRunner {
 public:
  virtual ~SearchRunner() = default;
  virtual void Ask(const SearchJob& job) = 0;
};

}  // namespace veltrix
