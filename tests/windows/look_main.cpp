// SPDX-License-Identifier: MIT
// Saves every window of the game, as a screen of scale 1, 1.5 and 2 shows
// it, as PNG files: the main window's client area (with the longest texts
// the game writes into it), the editor with its figures, the stage select,
// the rules, the piece sets, the guide, the overview and the new-stage
// dialog.
// The fonts-alone test compares the pictures made under different fonts and
// locales; a person looks at them. The language follows the locale.
//
//   veltrix-look OUT_DIR DATA_DIR
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>

#include "play/Game.h"
#include "play/Search.h"
#include "shared/Module1.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/Form3.h"
#include "windows/Form4.h"
#include "windows/Form5.h"
#include "windows/Form6.h"
#include "windows/Form7.h"

namespace {

bool Save(QWidget* widget, const QString& name, const QString& dir) {
  for (const qreal scale : {1.0, 1.5, 2.0}) {
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QString path = QStringLiteral("%1/%2-x%3.png").arg(dir, name).arg(scale, 0, 'f', 1);
    if (!image.save(path)) {
      std::fprintf(stderr, "veltrix-look: cannot write %s\n", qPrintable(path));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: veltrix-look OUT_DIR DATA_DIR\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  using veltrix::Ctl;
  veltrix::Form1 form(std::string(argv[2]) + "/");
  form.show();
  form.SetText(Ctl::Label1, 0, " 100");
  form.SetText(Ctl::Label8, 0, "★★★★★");
  form.SetText(Ctl::Label20, 0, "99");
  form.SetText(Ctl::Label17, 0, "A-CK");
  // In the language of the locale (LANGUAGE=en for the English windows).
  form.SetText(Ctl::Label22, 0, veltrix::Text(veltrix::Txt::ResultCleared));
  form.SetText(Ctl::Label23, 0, veltrix::Text(veltrix::Txt::ResultBest));
  form.SetText(Ctl::Label24, 0, veltrix::Text(veltrix::Txt::ResultYourRecord));
  for (Ctl shown : {Ctl::Label17, Ctl::Command1, Ctl::Command2}) form.SetVisible(shown, 0, true);
  bool ok = Save(form.ClientArea(), QStringLiteral("form1"), out);
  Module1::StageCount = 100;
  veltrix::Form2 form2(nullptr);
  ok = Save(&form2, QStringLiteral("form2"), out) && ok;
  veltrix::Form3 form3(nullptr);
  ok = Save(&form3, QStringLiteral("form3"), out) && ok;
  veltrix::Form4 form4(nullptr);
  ok = Save(&form4, QStringLiteral("form4"), out) && ok;
  veltrix::Form5 form5(nullptr, true);
  ok = Save(&form5, QStringLiteral("form5"), out) && ok;
  veltrix::Form7 form7(nullptr);
  ok = Save(&form7, QStringLiteral("form7"), out) && ok;

  // The overview of the library in DATA_DIR, some stages solved, and the
  // editor on the hardest stage, each with the figures the search finds.
  veltrix::Game& game = form.game();
  Module1::StageCount = 30;
  game.UseSearches(nullptr);
  auto solve = [&game](std::uint32_t board) {
    veltrix::SearchJob job;
    job.board = board;
    game.AskedLayouts.push_back({board, false, {}});
    game.SearchDone(job, veltrix::RunSearch(job));
  };
  for (int s = 1; s <= 12; ++s) {
    game.lib.Solved[s] = 1;
    game.lib.YourMoves[s] = game.lib.BestMoves[s] + (s % 3 == 0 ? 1 : 0);
    game.lib.YourJumps[s] = game.lib.BestJumps[s];
    std::uint32_t board = 0;
    for (int i = 0; i < 16; ++i)
      board |= static_cast<std::uint32_t>(game.lib.StageCells[s][i % 4 + 1][i / 4 + 1]) << (2 * i);
    solve(board);
  }
  veltrix::Form6 form6(game, nullptr);
  form6.show();
  ok = Save(&form6, QStringLiteral("form6"), out) && ok;

  game.StartStage();
  game.メニューエディタ_Click();
  std::uint32_t hardest = 0;
  const char kHardest[] = "0101102102021121";
  for (int i = 0; i < 16; ++i) hardest |= static_cast<std::uint32_t>(kHardest[i] - '0') << (2 * i);
  solve(hardest);
  QApplication::clipboard()->setText(QString::fromLatin1(kHardest));
  game.Command4_Click();
  ok = Save(form.ClientArea(), QStringLiteral("form1-editor"), out) && ok;
  return ok ? 0 : 1;
}
