// SPDX-License-Identifier: MIT
#include "web/PageSearches.h"

#include <emscripten.h>

#include <string>

#include "design/DialogDesign.h"
#include "play/Game.h"
#include "shared/Module1.h"
#include "web/WebScreen.h"

// clang-format off
EM_JS(void, vx_search_ask, (int kind, int purpose, unsigned board, int stars, unsigned seedLo, unsigned seedHi,
                            const unsigned* taken, int count), {
  VX.search({kind, purpose, board: board >>> 0, stars, seedLo: seedLo >>> 0, seedHi: seedHi >>> 0,
             taken: Array.from(HEAPU32.subarray(taken >> 2, (taken >> 2) + count))});
});
// Fourteen numbers: the job (kind, purpose, board, stars), the answer
// (solvable, MOVEs, JUMPs, stars; found, its board, MOVEs, JUMPs, stars)
// and 1 when it was searched (0: the worker died or would not start).
EM_JS(int, vx_search_take, (int* out), {
  const a = VX.takeAnswer();
  if (!a) return 0;
  HEAP32.set(a, out >> 2);
  return 1;
});
// The C++ caller is suspended until the page's promise settles. The arrow function in map is
// needed: map also passes an index, which UTF8ToString would take as its limit of bytes to read.
EM_ASYNC_JS(void, vx_overview_open, (const char* caption, const char* play, const char* copy, const char* del,
                                     const char* close, const char* grid), {
  await VX.overviewOpen(UTF8ToString(caption), [play, copy, del, close].map(t => UTF8ToString(t)),
                        UTF8ToString(grid));
});
EM_JS(void, vx_overview_counts, (const char* solved, const char* optimal, int stages), {
  VX.overviewCounts(UTF8ToString(solved), UTF8ToString(optimal), stages);
});
// The pictures arrive as one string split at single spaces, so no picture's URL may contain a
// space.
EM_JS(void, vx_overview_entry, (int stage, const char* title, const char* stars, const char* pictures,
                                int standing, const char* standingText, int own, const char* name), {
  VX.overviewEntry(stage, UTF8ToString(title), UTF8ToString(stars), UTF8ToString(pictures).split(' '), standing,
                   UTF8ToString(standingText), own, UTF8ToString(name));
});
// What the player did: 1000 * action + stage; action 0 closed, 1 play,
// 2 copy, 3 delete, 4 an answer of the searches came.
EM_ASYNC_JS(int, vx_overview_run, (), { return await VX.overviewRun(); });
EM_JS(void, vx_overview_close, (), { VX.overviewClose(); });
// clang-format on

namespace veltrix {

namespace {
// True only while RunOverview's Open object lives. ShowOverviewAgain returns at once when it is
// false, so it may be called whether or not the overview is shown.
bool overviewOpen = false;
}  // namespace

// The 64-bit seed crosses as two 32-bit halves, as a JavaScript number cannot hold every 64-bit
// integer exactly: 0x100000002 goes as low 2, high 1. The list of taken boards is copied during
// the call, so job need not outlive it.
void PageSearches::Ask(const SearchJob& job) {
  vx_search_ask(job.kind, job.purpose, job.board, job.pick.stars, static_cast<unsigned>(job.pick.seed),
                static_cast<unsigned>(job.pick.seed >> 32), job.pick.taken.data(),
                static_cast<int>(job.pick.taken.size()));
}

// When no answer waits, job and answer stay untouched. Otherwise job gets back its kind, purpose,
// board and stars only; its seed and taken list keep what they held.
bool TakeAnswer(SearchJob& job, SearchAnswer& answer) {
  int n[14] = {};
  if (!vx_search_take(n)) return false;
  job.kind = static_cast<SearchJob::Kind>(n[0]);
  job.purpose = static_cast<SearchJob::Purpose>(n[1]);
  // The board crosses as a signed int. The cast restores the unsigned value, so a board with bit
  // 31 set survives.
  job.board = static_cast<std::uint32_t>(n[2]);
  job.pick.stars = n[3];
  answer.figures = {n[4] != 0, n[5], n[6], n[7]};
  // The found board's figures have no solvable number of their own: n[8] serves for both, so a
  // found board counts as solvable.
  answer.found = {n[8] != 0, static_cast<std::uint32_t>(n[9]), {n[8] != 0, n[10], n[11], n[12]}};
  answer.searched = n[13] != 0;
  return true;
}

// Sends the counts and every stage afresh, not just what changed.
void ShowOverviewAgain(Game& game) {
  if (!overviewOpen) return;
  const int count = Module1::StageCount;
  // The temporary strings live until the call ends, and the page copies them within it.
  vx_overview_counts(SolvedCountText(game.SolvedStageCount(), count).c_str(),
                     OptimumCountText(game.OptimalStageCount()).c_str(), count);
  for (int s = 1; s <= count; ++s) {
    const OverviewEntry e = game.OverviewOf(s);
    std::string stars, pictures;
    // At most five stars are drawn, however many the entry reports.
    for (int n = 0; n < e.stars && n < 5; ++n) stars += "★";
    // One picture per cell in cell order, from the piece set now in use, with a space between but
    // none at the ends, as the page's split expects.
    for (int i = 0; i < kCells; ++i)
      pictures += (i ? " " : "") + PictureUrl(PictureFor(Module1::PieceSet, e.cells[i]));
    vx_overview_entry(s, Text(Txt::Form6CardTitle, {{"number", s}}).c_str(), stars.c_str(), pictures.c_str(),
                      static_cast<int>(e.standing), StandingText(e.standing).c_str(), e.own,
                      OverviewEntryName(e).c_str());
  }
}

void RunOverview(Game& game) {
  namespace d = design::form6;
  // The buttons go in the order play, copy, delete, close, matching the parameters of
  // vx_overview_open.
  vx_overview_open(Text(d::kFrame.caption), Text(d::kButtons[0].text), Text(d::kButtons[1].text),
                   Text(d::kButtons[2].text), Text(d::kButtons[3].text), Text(Txt::Form6Grid));
  // Closed however the loop ends, the game's end included.
  struct Open {
    Open() { overviewOpen = true; }
    // The flag falls before the page closes, so no later refresh is sent to a closed overview.
    ~Open() {
      overviewOpen = false;
      vx_overview_close();
    }
  } open;
  // Has to follow the construction of open: with the flag still false, nothing would be filled in.
  ShowOverviewAgain(game);
  for (;;) {
    const int done = vx_overview_run();
    // 2007 is action 2 on stage 7. The stage number must stay below 1000, or it would spill into
    // the action.
    const int action = done / 1000, stage = done % 1000;
    // One wake-up may stand for several answers, so they are taken until none is left; then the
    // wait resumes with the overview still open.
    if (action == 4) {
      SearchJob job;
      SearchAnswer answer;
      while (TakeAnswer(job, answer)) game.SearchDone(job, answer);
      continue;
    }
    if (action == 1) game.OverviewChoose(stage);
    if (action == 2) game.CopyStageCode(stage);
    if (action == 3) game.OverviewDelete(stage);
    // Closed (0) and play (1) leave the loop, play after the stage was chosen; copy and delete
    // keep the overview open for the next action.
    if (action < 2) break;
  }
}

}  // namespace veltrix
