// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "shared/cells.h"
#include "windows/ClickLabel.h"
#include "windows/Form1.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"

#include "ModalHelper.h"
#include "WindowTestSupport.h"

namespace veltrix {
namespace {

// Stage 1 of the fixture: difficulty 3 and a layout that is not symmetric,
// so a swapped row and column shows.
constexpr int kDifficulty = 3;
constexpr char kLayout[] =  // row by row from the top left
    "0120"
    "2001"
    "1102"
    "0200";

// The real window over a library of two stages, the first of them the
// layout above.
class Form1Test : public testing::WindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOn(
        {{.layout = kLayout, .difficulty = kDifficulty}, {.layout = "1200000000000000", .difficulty = 1}}));
  }
};

TEST_F(Form1Test, ClientAreaSitsAtItsPlaceWithItsSizeAndCannotBeResized) {
  QWidget* client = form_->ClientArea();
  EXPECT_EQ(client->size(), QSize(644, 533));
  EXPECT_EQ(client->mapToGlobal(QPoint(0, 0)), QPoint(21, 61));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  EXPECT_EQ(form_->windowTitle(), "VELTRIX");
  EXPECT_FALSE(form_->windowIcon().isNull());
  EXPECT_EQ(client->palette().color(QPalette::Window), QColor(0xFF, 0xE0, 0xC0));
}

TEST_F(Form1Test, ControlsHaveTheirPixelGeometry) {
  struct Case {
    Ctl control;
    int index;
    QRect rect;
  };
  const Case cases[] = {
      {Ctl::Image1, 0, {48, 120, 64, 64}},    {Ctl::Image1, 5, {112, 184, 64, 64}},
      {Ctl::Image1, 15, {240, 312, 64, 64}},  {Ctl::Label2, 5, {112, 184, 25, 25}},
      {Ctl::Label17, 0, {360, 144, 121, 25}}, {Ctl::Label17, 29, {488, 480, 121, 25}},
      {Ctl::Label3, 0, {56, 48, 41, 41}},     {Ctl::Label1, 0, {88, 48, 65, 41}},
      {Ctl::Label5, 0, {112, 88, 57, 25}},    {Ctl::Command2, 0, {248, 72, 57, 33}},
      {Ctl::Label13, 0, {520, 72, 65, 25}},   {Ctl::Label7, 0, {48, 384, 65, 17}},
      {Ctl::Label8, 0, {112, 384, 129, 25}},  {Ctl::Image3, 0, {248, 392, 32, 32}},
      {Ctl::Label20, 0, {56, 432, 49, 41}},   {Ctl::Label19, 0, {136, 456, 81, 25}},
      {Ctl::Label24, 0, {320, 456, 305, 33}},
  };
  for (const Case& c : cases) {
    QWidget* widget = At(c.control, c.index);
    // In the client area, whichever group (the board, the title) holds it.
    EXPECT_TRUE(form_->ClientArea()->isAncestorOf(widget));
    EXPECT_EQ(QRect(widget->mapTo(form_->ClientArea(), QPoint(0, 0)), widget->size()), c.rect)
        << "control " << static_cast<int>(c.control) << " (" << c.index << ")";
  }
  EXPECT_EQ(form_->Control(Ctl::Label17, kMoveListLabels), nullptr);
  EXPECT_EQ(form_->Control(Ctl::Image1, -1), nullptr);
}

// The font the game ships, whatever the machine has installed.
TEST_F(Form1Test, TextsUseTheGamesFontInBoldAtTheirSizes) {
  struct Case {
    Ctl control;
    double points;
    bool italic;
  };
  const Case cases[] = {
      {Ctl::Label3, 27.75, false}, {Ctl::Label5, 12, true},       {Ctl::Label2, 15.75, false},
      {Ctl::Label7, 14.25, true},  {Ctl::Command1, 14.25, false}, {Ctl::Label22, 24, false},
  };
  for (const Case& c : cases) {
    const QFont font = At(c.control)->font();
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("Veltrix Gothic"));
    EXPECT_TRUE(info.bold());
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_DOUBLE_EQ(info.pointSizeF(), c.points);
  }
}

TEST_F(Form1Test, StartUpShowsStageOneWithLettersAndStaticTexts) {
  EXPECT_EQ(Text(Ctl::Label1), " 1");
  EXPECT_TRUE(Shown(Ctl::Label1));
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(Text(Ctl::Label2, i), QString(QChar('A' + i)));
    EXPECT_TRUE(Shown(Ctl::Label2, i));
    EXPECT_TRUE(Shown(Ctl::Image1, i));
  }
  EXPECT_EQ(Text(Ctl::Label8), "★★★");

  struct Static {
    Ctl control;
    const char* text;
    bool shown;
  };
  const Static statics[] = {
      {Ctl::Label3, "第", true},    {Ctl::Label4, "問", true},        {Ctl::Label5, "BACK", true},
      {Ctl::Label6, "NEXT", true},  {Ctl::Label7, "難易度", true},    {Ctl::Label9, "MOVE", true},
      {Ctl::Label10, "JUMP", true}, {Ctl::Label11, "BEST", true},     {Ctl::Label14, "YOU", true},
      {Ctl::Label21, "JUMP", true}, {Ctl::Label18, "１手戻し", true}, {Ctl::Label19, "やり直し", true},
      {Ctl::Label20, "", true},     {Ctl::Label22, "", true},         {Ctl::Label23, "", true},
      {Ctl::Label24, "", true},     {Ctl::Command1, "OK", false},     {Ctl::Command2, "DEL", false},
  };
  for (const Static& s : statics) {
    EXPECT_EQ(Text(s.control), QString::fromUtf8(s.text)) << s.text;
    EXPECT_EQ(Shown(s.control), s.shown) << s.text;
  }
  // The fixture's stage 1 is unsolved: no mark, no move list.
  EXPECT_FALSE(Shown(Ctl::Image3));
  for (int k = 0; k < kMoveListLabels; ++k) EXPECT_FALSE(Shown(Ctl::Label17, k));
}

TEST_F(Form1Test, EveryCellShowsItsCodeInTheFirstSet) {
  for (int i = 0; i < kCells; ++i) {
    const int code = kLayout[i] - '0';
    ASSERT_FALSE(CellImage(i).isNull()) << "cell " << i;
    EXPECT_EQ(CellPicture(i), InSet(1, code)) << "cell " << i;
  }
  EXPECT_EQ(static_cast<PixelPicture*>(At(Ctl::Image3))->Image().cacheKey(), SolvedMarkImage().cacheKey());
}

TEST_F(Form1Test, ClicksOnACellOrItsLetterReachTheBoard) {
  // A click where the player would make it, in client coordinates: on the
  // letter of cell 5 (which must lie above the cell) and on cell 10 beside
  // its letter. Both cells are empty, so the click only shows the counter.
  struct Case {
    QPoint at;
    Ctl hit;
    int cell;
  };
  const Case cases[] = {{{118, 190}, Ctl::Label2, 5}, {{226, 298}, Ctl::Image1, 10}};
  for (const Case& c : cases) {
    QWidget* widget = form_->ClientArea()->childAt(c.at);
    ASSERT_EQ(widget, At(c.hit, c.cell)) << "cell " << c.cell;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->mapFrom(form_->ClientArea(), c.at));
    EXPECT_EQ(form_->game().CellIndex, c.cell);
    EXPECT_EQ(Text(Ctl::Label20), "0");
  }

  // B holds a face-down piece that can jump C: its letter selects it.
  QTest::mouseClick(At(Ctl::Label2, 1), Qt::LeftButton);
  EXPECT_EQ(form_->game().PieceSelected, 1);
  EXPECT_EQ(CellPicture(1), InSet(1, kSelectedFaceDown));
}

// Each of these takes the selection back; together they show that the
// labels and menu items are wired to the game.
TEST_F(Form1Test, LabelsAndMenuItemsReachTheGame) {
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* counterAfter;
    bool staysOnStage;  // BACK and NEXT go elsewhere in a larger library
  };
  auto click = [this](Ctl control) {
    return [this, control] { QTest::mouseClick(At(control), Qt::LeftButton); };
  };
  const Case cases[] = {
      {"BACK", click(Ctl::Label5), "", false},
      {"NEXT", click(Ctl::Label6), "", false},
      {"undo", click(Ctl::Label18), "0", true},
      {"restart", click(Ctl::Label19), "", true},
      {"first stage", [this] { form_->メニュー最初->trigger(); }, "", true},
      {"piece set, dialog closed",
       [this] {
         testing::OnNextModal([](QWidget* dialog) { dialog->close(); });
         form_->メニュー駒変更->trigger();
       },
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mouseClick(At(Ctl::Image1, 1), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(form_->game().PieceSelected, 1);
    c.act();
    EXPECT_EQ(form_->game().PieceSelected, 0);
    EXPECT_EQ(Text(Ctl::Label20), c.counterAfter);
    if (c.staysOnStage) {
      EXPECT_EQ(CellPicture(1), InSet(1, kFaceDown));
    }
    form_->メニュー最初->trigger();
  }
}

// Both end the main loop at once, in the middle of a play, and write
// nothing.
TEST_F(Form1Test, ExitItemAndCloseBoxEndTheProgramLeavingTheFiles) {
  const QList<QByteArray> before = Files();
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"exit item", [this] { form_->メニュー終了->trigger(); }},
      {"close box", [this] { form_->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form_->show();
    QTest::mouseClick(At(Ctl::Image1, 1), Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(form_->game().PieceSelected, 1);
    QTimer::singleShot(0, c.act);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(Form1Test, MenuBarHoldsTheMenusAndItemsInOrder) {
  struct Entry {
    const char* name;
    const char* caption;
    const char* shortcut = "";  // the first, as the menu shows it
  };
  const std::vector<std::pair<Entry, std::vector<Entry>>> expected = {
      {{"メニューパズル", "パズル"},
       {{"メニュー最初", "最初の面から始める"},
        {"メニュー続き", "続きの面から始める"},
        {"メニュー面選択", "面を選択する"},
        {"メニュー一覧", "面の一覧"},
        {"メニュー新しい面", "新しい面"},
        {"区分線2", ""},
        {"メニューヒント", "ヒント", "Ctrl+H"},
        {"メニュー戻し", "１手戻し", "Ctrl+Z"},
        {"メニュー進め", "１手進め", "Ctrl+Y"},
        {"メニューやり直し", "やり直し", "Ctrl+R"},
        {"区分線", ""},
        {"メニュー終了", "ＶＥＬＴＲＩＸ\u3000の終了"}}},
      {{"メニューオプション", "オプション"},
       {{"メニューエディタ", "面エディタ"},
        {"メニュー駒変更", "駒の変更"},
        {"メニュー枠表示", "選択と着地点を枠で示す"},
        {"メニュー文字表示", "文字をはっきり表示"},
        {"区分線言語", ""},
        {"メニュー言語", "言語 / Language"}}},
      {{"メニューヘルプ", "ヘルプ"},
       {{"メニュー遊び方", "遊び方"},
        {"メニュールール", "ルールの説明"},
        {"メニューバージョン", "バージョン情報"}}},
  };
  const QList<QAction*> menus = form_->menuBar()->actions();
  ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
  for (size_t m = 0; m < expected.size(); ++m) {
    QMenu* menu = menus[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QString::fromUtf8(expected[m].first.name));
    EXPECT_EQ(menu->title(), QString::fromUtf8(expected[m].first.caption));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].second.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const Entry& entry = expected[m].second[static_cast<size_t>(i)];
      QAction* item = items[i];
      EXPECT_EQ(item->objectName(), QString::fromUtf8(entry.name));
      EXPECT_EQ(item->isSeparator(), *entry.caption == '\0') << entry.name;
      EXPECT_EQ(item->text(), QString::fromUtf8(entry.caption));
      EXPECT_EQ(item->shortcut().toString(), QString::fromLatin1(entry.shortcut)) << entry.name;
    }
  }
  EXPECT_EQ(form_->区分線, form_->メニューパズル->actions()[10]);
  EXPECT_EQ(form_->メニュー終了, form_->メニューパズル->actions()[11]);
}

// Counts the mouse presses and releases that reach a widget from its
// children.
class MouseCounter : public QObject {
 public:
  int presses = 0;
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    presses += event->type() == QEvent::MouseButtonPress;
    releases += event->type() == QEvent::MouseButtonRelease;
    return false;
  }
};

// A click on a label or a picture is a press and a release of the left
// button, the release inside the control; the control keeps both events, so
// none reaches the window beneath.
TEST(ClickableControlTest, OnlyALeftPressAndReleaseInsideClicks) {
  struct Case {
    const char* name;
    Qt::MouseButton press, release;
    QPoint releaseAt;
    bool clicks;
  };
  const Case cases[] = {
      {"left, inside", Qt::LeftButton, Qt::LeftButton, {30, 30}, true},
      {"left, released outside", Qt::LeftButton, Qt::LeftButton, {60, 30}, false},
      {"right", Qt::RightButton, Qt::RightButton, {20, 20}, false},
      {"right press, left release", Qt::RightButton, Qt::LeftButton, {20, 20}, false},
  };
  QWidget window;
  window.resize(100, 100);
  auto* label = new ClickLabel(&window, true);
  auto* picture = new PixelPicture(&window, true);
  int labelClicks = 0;
  int pictureClicks = 0;
  QObject::connect(label, &ClickLabel::clicked, [&] { ++labelClicks; });
  QObject::connect(picture, &PixelPicture::clicked, [&] { ++pictureClicks; });
  MouseCounter beneath;
  window.installEventFilter(&beneath);
  window.show();
  for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(picture)}) {
    control->setGeometry(10, 10, 40, 40);
    control->raise();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << control->metaObject()->className() << ", " << c.name);
      labelClicks = pictureClicks = 0;
      QTest::mousePress(control, c.press, {}, QPoint(20, 20));
      QTest::mouseRelease(control, c.release, {}, c.releaseAt);
      EXPECT_EQ(labelClicks + pictureClicks, c.clicks ? 1 : 0);
      EXPECT_EQ(beneath.presses, 0);
      EXPECT_EQ(beneath.releases, 0);
    }
  }
}

}  // namespace
}  // namespace veltrix
