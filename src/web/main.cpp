// SPDX-License-Identifier: MIT
// The browser edition's entry: the records opened, the window built from
// the design, the game started; then every click the page forwards.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/TextFit.h"
#include "play/Game.h"
#include "play/Hint.h"
#include "shared/Module1.h"
#include "stages/Library.h"
#include "web/PageSearches.h"
#include "web/Storage.h"
#include "web/WebScreen.h"

namespace veltrix {
namespace {

WebScreen screen;
WebSettings settings;
PageSearches searches;
std::unique_ptr<Game> game;
bool ended = false;

// clang-format off
// The hint's search runs in a worker of its own (page/game.js): the game waits
// for its answer as for a box, and the page goes on answering meanwhile.
// Returns from * 16 + to, -1 when there is none within the jumps left, -3
// when the stage has none at all, -2 when the worker could not run.
EM_ASYNC_JS(int, vx_hint_search, (int readable, unsigned board, int lastLanding, int jumpsLeft, unsigned start), {
  return await VX.hint(readable, board >>> 0, lastLanding, jumpsLeft, start >>> 0);
});
// A language's texts (texts-<code>.txt), 0 where they cannot be had.
EM_ASYNC_JS(char*, vx_fetch_texts, (const char* code), {
  const texts = await VX.texts(UTF8ToString(code));
  return texts === null ? 0 : allocateUTF8(texts);
});
// The stage link the page was opened with ("#stage=..."), "" for none; the
// address keeps no link, so a reload does not ask again.
EM_JS(char*, vx_stage_link, (), {
  const link = location.hash.startsWith("#stage=") ? location.hash : "";
  if (link) history.replaceState(null, "", location.pathname + location.search);
  return allocateUTF8(link);
});
// A seed for new stages from the browser's own randomness.
EM_JS(unsigned, vx_random, (), { return crypto.getRandomValues(new Uint32Array(1))[0]; });
// clang-format on

// The texts of a language, fetched the first time they are needed: the
// page carries one language to its first board, not both.
bool HaveTexts(Language language) {
  if (HasTexts(language)) return true;
  if (char* texts = vx_fetch_texts(LanguageCode(language))) {
    LoadTexts(language, texts);
    free(texts);
  }
  return HasTexts(language);
}

// ヒント: the position copied out, searched in the worker, shown if the
// play is still where it was asked.
void Hint(Game& g) {
  const HintQuery asked = g.HintPosition();
  if (!asked.valid) {
    screen.Beep();  // the editor
    return;
  }
  HintAnswer answer;
  const int found =
      vx_hint_search(asked.readable, asked.board, asked.lastLanding, asked.jumpsLeft, asked.start);
  if (found == -2) answer.why = HintAnswer::kNotSearched;  // not "no solution"
  if (found >= 0) {
    answer.solvable = true;
    answer.from = found / 16;
    answer.to = found % 16;
  }
  if (found == -3) answer.why = HintAnswer::kUnsolvable;
  g.ShowHint(asked, answer);
}

// Runs one event of the game; a Fatal or Quit ends the game for good.
template <class Event>
void Run(Event&& event) {
  if (ended || !game) return;
  try {
    event(*game);
  } catch (const GameEnded&) {
    ended = true;
  }
}

// The page holds the player's events while main runs (page/game.js).
struct StartDone {
  ~StartDone() {
    EM_ASM({ VX.started(); });
  }
};

}  // namespace
}  // namespace veltrix

using namespace veltrix;

extern "C" {

// A click on a control of the main window: Ctl and index.
EMSCRIPTEN_KEEPALIVE void vx_click(int control, int index) {
  Run([&](Game& g) {
    switch (static_cast<Ctl>(control)) {
      case Ctl::Image1:
      case Ctl::Label2:
        if (index >= 0 && index < kCells) g.Image1_Click(index);
        break;
      case Ctl::Label5: g.Label5_Click(); break;
      case Ctl::Label6: g.Label6_Click(); break;
      case Ctl::Label7: g.Label7_Click(); break;
      case Ctl::Label18: g.Label18_Click(); break;
      case Ctl::Label19: g.Label19_Click(); break;
      case Ctl::Command1: g.Command1_Click(); break;
      case Ctl::Command2: g.Command2_Click(); break;
      case Ctl::Command3: g.Command3_Click(); break;
      case Ctl::Command4: g.Command4_Click(); break;
      default: break;
    }
  });
}

// A menu item, by its name in the design.
EMSCRIPTEN_KEEPALIVE void vx_menu_click(const char* name) {
  const std::string_view item(name);
  Run([&](Game& g) {
    if (item == "メニュー最初") g.メニュー最初_Click();
    if (item == "メニュー続き") g.メニュー続き_Click();
    if (item == "メニュー面選択") g.メニュー面選択_Click();
    if (item == "メニュー一覧") g.メニュー一覧_Click();
    if (item == "メニュー新しい面") g.メニュー新しい面_Click();
    if (item == "メニュー終了") g.メニュー終了_Click();
    if (item == "メニューエディタ") g.メニューエディタ_Click();
    if (item == "メニュー駒変更") g.メニュー駒変更_Click();
    if (item == "メニュールール") g.メニュールール_Click();
    if (item == "メニューバージョン") g.メニューバージョン_Click();
    if (item == "メニュー遊び方") g.メニュー遊び方_Click();
    if (item == "メニューヒント") Hint(g);
    if (item == "メニュー戻し") g.メニュー戻し_Click();
    if (item == "メニュー進め") g.メニュー進め_Click();
    if (item == "メニューやり直し") g.メニューやり直し_Click();
    if (item == "メニュー言語") {
      if (HaveTexts(CurrentLanguage() == Language::Japanese ? Language::English : Language::Japanese))
        g.メニュー言語_Click();
      else
        screen.Beep();  // offline before the other language was ever fetched
    }
    if (item == "メニュー文字表示") g.メニュー文字表示_Click();
    if (item == "メニュー枠表示") {
      g.メニュー枠表示_Click();
      screen.ShowOption(g.SelectionFrame == 1);
    }
  });
}

// A board key: its action (shared/Keys.h, KEY_ACTIONS of the page's
// contract) and, for ClickCell, the cell.
EMSCRIPTEN_KEEPALIVE void vx_key(int action, int cell) {
  if (action < 0 || action >= static_cast<int>(std::size(kKeyActions))) return;
  Run([&](Game& g) { g.Key(static_cast<KeyAction>(action), cell); });
}

// The rules that keep a text inside its box (design/TextFit.h), for the
// page's script, which measures the ink in the browser (page/window.js).
EMSCRIPTEN_KEEPALIVE double vx_ink_fit(double inkWidth, double inkHeight, double boxWidth, double boxHeight,
                                       int visibleBox) {
  return design::InkFitFactor(inkWidth, inkHeight, boxWidth, boxHeight, visibleBox != 0);
}
EMSCRIPTEN_KEEPALIVE int vx_ink_shift(int low, int high, int boxLow, int boxHigh, int margin) {
  return design::InkShift(low, high, boxLow, boxHigh, margin);
}

// The answers of the searches the page holds, taken while the game is free.
EMSCRIPTEN_KEEPALIVE void vx_search_done() {
  Run([](Game& g) {
    SearchJob job;
    SearchAnswer answer;
    while (TakeAnswer(job, answer)) g.SearchDone(job, answer);
  });
}

// A stage link given while the page is open (the address's #stage= changed).
EMSCRIPTEN_KEEPALIVE void vx_open_stage(const char* link) {
  const std::string text(link);
  Run([&](Game& g) { g.OpenStageCode(text); });
}

// What the page found of the files the player chose (web/Storage.h's
// ImportProblem and its names). 1 when they replaced the stored files.
EMSCRIPTEN_KEEPALIVE int vx_import(int problem, const char* archive, const char* name, const char* detail) {
  if (ended) return 0;
  try {
    return ImportRecords(static_cast<ImportProblem>(problem), archive, name, detail) ? 1 : 0;
  } catch (const GameEnded&) {
    ended = true;
    return 0;
  }
}

// Before the picker opens: 1 when a set may be loaded, else the player is told.
EMSCRIPTEN_KEEPALIVE int vx_can_import() { return !ended && CanImport() ? 1 : 0; }

// The download of the backup failed; why: the browser's reason.
EMSCRIPTEN_KEEPALIVE void vx_backup_failed(const char* why) { TellBackupFailed(why); }

}  // extern "C"

int main() {
  const StartDone startDone;
  const Language language = StartLanguage(&settings, BrowserLanguages());
  if (!HaveTexts(language)) {
    EM_ASM({ VX.end(VX.text('page.no-texts')); });
    return 1;
  }
  SetLanguage(language);
  screen.BuildWindow();
  try {
    OpenRecords();
  } catch (const DataFileError& e) {
    try {
      screen.Fatal(e.what());
    } catch (const GameEnded&) {
      ended = true;
      return 1;
    }
  }
  game = std::make_unique<Game>(screen, kRecordsDir);
  game->UseSettings(&settings);
  game->UseSearches(&searches);
  game->NewStageSeed = (std::uint64_t{vx_random()} << 32) | vx_random();
  screen.game = game.get();
  screen.ShowOption(game->SelectionFrame == 1);
  Run([](Game& g) { g.Form_Load(); });
  screen.ShowClearText(Module1::ClearText == 1);
  EM_ASM({ VX.ready(); });
  // What an upgrade of the shipped library changed, told once, over the window.
  Run([](Game&) { TellUpgrade(); });
  // A new player meets the guide, once.
  Run([](Game& g) { g.ShowGuideOnFirstStart(); });
  Run([](Game&) { TellPrivate(); });
  // A stage by the link the page was opened with.
  char* link = vx_stage_link();
  const std::string text(link);
  std::free(link);
  if (!text.empty()) Run([&](Game& g) { g.OpenStageCode(text); });
  return 0;
}
