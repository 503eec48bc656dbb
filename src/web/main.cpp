// SPDX-License-Identifier: MIT
// The browser edition's entry: the records opened, the window built from
// the design, the game started; then every click the page forwards.

#include <emscripten.h>

#include <memory>
#include <string_view>

#include "play/Game.h"
#include "stages/Library.h"
#include "web/Storage.h"
#include "web/WebScreen.h"

namespace veltrix {
namespace {

WebScreen screen;
std::unique_ptr<Game> game;
bool ended = false;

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
    if (item == "メニュー終了") g.メニュー終了_Click();
    if (item == "メニューエディタ") g.メニューエディタ_Click();
    if (item == "メニュー駒変更") g.メニュー駒変更_Click();
    if (item == "メニュールール") g.メニュールール_Click();
    if (item == "メニューバージョン") g.メニューバージョン_Click();
  });
}

// The set the page put in kImportDir: 1 when it replaced the stored files.
EMSCRIPTEN_KEEPALIVE int vx_import() {
  if (ended) return 0;
  try {
    return ImportRecords() ? 1 : 0;
  } catch (const GameEnded&) {
    ended = true;
    return 0;
  }
}

}  // extern "C"

int main() {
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
  Run([](Game& g) { g.Form_Load(); });
  EM_ASM({ VX.ready(); });
  return 0;
}
