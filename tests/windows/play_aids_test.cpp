// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <tuple>

#include "shared/Keys.h"
#include "shared/Module1.h"
#include "windows/CellGrid.h"
#include "windows/Form1.h"
#include "windows/Pictures.h"
#include "windows/PlayAids.h"
#include "windows/SelectionFrame.h"

#include "ModalHelper.h"
#include "Wcag.h"
#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::SaveShot;
using testing::StageDef;

class PlayAidsTest : public testing::WindowTest {
 protected:
  // The game's settings file (in the scratch XDG_CONFIG_HOME of main.cpp).
  void SetUp() override {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("veltrix"),
              QStringLiteral("veltrix"))
        .clear();
  }
  void TearDown() override {
    // The option back off for the next test.
    if (form_ && form_->game().SelectionFrame == 1) form_->メニュー枠表示->trigger();
  }
  void Activate() {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  // A key as the player types it: to whatever has the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form_.get(), key, modifiers);
  }
  void WaitForHint() {
    QTRY_VERIFY_WITH_TIMEOUT(!form_->aids().Hints().Running(), 5000);
    QApplication::processEvents();
  }
  // The text of the box a hint asked by `ask` opens, closed with Return.
  QString HintBox(const std::function<void()>& ask, const char* what) {
    QString said;
    testing::AnswerModal(
        [&] {
          ask();
          WaitForHint();
        },
        [&](QWidget* box) {
          said = static_cast<QMessageBox*>(box)->text();
          QTest::keyClick(box, Qt::Key_Return);
        },
        what);
    return said;
  }
  QString Name(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(a, nullptr);
    return a ? a->text(QAccessible::Name) : QString();
  }
  Game& game() { return form_->game(); }
  QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(form_->Grid()); }
  // A cell's own name: the last line, after any news it carries.
  QString CellName(int cell) { return Board()->child(cell)->text(QAccessible::Name).split(u'\n').last(); }
};

// Each key reaches the routine its control's click calls.
TEST_F(PlayAidsTest, EveryKeyDoesWhatItsClickDoes) {
  ASSERT_NO_FATAL_FAILURE(
      OpenOn({{"2100 0000 0000 0000"}, {"1100 0000 0000 0000"}, {"0210 0000 0000 0000"}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  const QList<QByteArray> before = Files();
  Key(Qt::Key_A);  // A selected
  EXPECT_EQ(game().PieceSelected, 1);
  EXPECT_EQ(game().SelCell, 0);
  Key(Qt::Key_Backspace);  // １手戻し drops it
  EXPECT_EQ(game().PieceSelected, 0);
  Key(Qt::Key_Y, Qt::ControlModifier);  // １手進め selects it again
  EXPECT_EQ(game().PieceSelected, 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(game().PieceSelected, 1);
  // The cursor: shown by the first arrow, moved by the next, clicks with Space or Enter.
  Key(Qt::Key_Right);
  EXPECT_EQ(game().CursorShown, 1);
  EXPECT_EQ(game().CursorCell, 0);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  Key(Qt::Key_Left);
  Key(Qt::Key_Right);
  EXPECT_EQ(game().CursorCell, 2);
  Key(Qt::Key_Space);  // onto C: solved, records saved as by a click
  EXPECT_EQ(game().SolvedNow, 1);
  EXPECT_EQ(Text(Ctl::Label22), QStringLiteral("クリア　おめでとう！"));
  EXPECT_NE(Files(), before);
  Key(Qt::Key_R, Qt::ControlModifier);  // やり直し
  EXPECT_EQ(game().JumpCount, 0);
  EXPECT_EQ(Text(Ctl::Label22), QString());
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Module1::CurrentStage, 2);
  Key(Qt::Key_PageUp);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Module1::CurrentStage, 3);
  Key(Qt::Key_Return);  // the cursor on C: the piece there selected (over B to A)
  EXPECT_EQ(game().SelCell, 2);
  Key(Qt::Key_Enter);  // a selected piece clicked again: a beep, nothing else
  EXPECT_EQ(game().SelCell, 2);
  // Ctrl+H: the search runs off the GUI thread under a busy cursor.
  Key(Qt::Key_PageDown);  // from the last stage to the first
  ASSERT_EQ(Module1::CurrentStage, 1);
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  WaitForHint();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(game().SelCell, 0);
  EXPECT_EQ(game().HintCell, 2);
  // F10 lights the first menu's title and opens nothing; a letter typed
  // then does nothing; Down opens the menu; Escape closes it, and again
  // gives the focus back to the board.
  QMenuBar* bar = form_->menuBar();
  Key(Qt::Key_F10);
  EXPECT_EQ(bar->activeAction(), form_->メニューパズル->menuAction());
  EXPECT_FALSE(form_->メニューパズル->isVisible());
  EXPECT_TRUE(bar->hasFocus());
  const auto played =
      std::make_tuple(game().PieceSelected, game().SelCell, game().JumpCount, game().CursorCell);
  Key(Qt::Key_K);
  EXPECT_EQ(std::make_tuple(game().PieceSelected, game().SelCell, game().JumpCount, game().CursorCell),
            played);
  Key(Qt::Key_Down);
  QTRY_VERIFY(form_->メニューパズル->isVisible());
  QTest::keyClick(form_->メニューパズル, Qt::Key_Escape);
  QTRY_VERIFY(!form_->メニューパズル->isVisible());
  EXPECT_EQ(bar->activeAction(), form_->メニューパズル->menuAction());
  Key(Qt::Key_Escape);
  QTRY_VERIFY(form_->Grid()->hasFocus());
  EXPECT_EQ(bar->activeAction(), nullptr);
  // F10 twice: lit, then back to the board.
  Key(Qt::Key_F10);
  EXPECT_TRUE(bar->hasFocus());
  Key(Qt::Key_F10);
  QTRY_VERIFY(form_->Grid()->hasFocus());
}

// Every key of the board's table (shared/Keys.h) is bound, and pressed in
// the table's order, in play and then in the editor, then the arrows past
// each of the board's edges, each changes the window as the page's does.
// With VELTRIX_TRACE=dir the test leaves there the library it played and, a
// line a step, the marks and names of the cells, the stage and jump
// counters and any box the key opened, for tests/web/keys_vs_desktop.sh to
// play on the page and compare.
TEST_F(PlayAidsTest, EveryKeyOfTheBoardsTableIsBoundAndTraced) {
  // Three stages, so that BACK and NEXT from the first go to different ones.
  const std::vector<StageDef> stages = {
      {"2100 1000 0120 0000"}, {"1200 0000 0000 0021"}, {"0000 0210 0000 0000"}};
  ASSERT_NO_FATAL_FAILURE(OpenOn(stages));
  ASSERT_NO_FATAL_FAILURE(Activate());
  QStringList bound;
  for (const QShortcut* shortcut : form_->findChildren<QShortcut*>())
    bound << shortcut->key().toString(QKeySequence::PortableText);
  QStringList trace;
  QString box;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&box] {
    auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!open || !open->isVisible()) return;
    box = open->text();
    open->accept();
  });
  // The board's own keys (cells, cursor, 難易度) go to the board, which has
  // the focus; the others are the window's shortcuts.
  const auto press = [&](const KeyBinding& binding) {
    const QKeySequence key =
        QKeySequence::fromString(QString::fromLatin1(binding.key), QKeySequence::PortableText);
    const Ctl control = KeyActionOf(binding.action).control;
    const bool onBoard = control == Ctl::Image1 || control == Ctl::Label7;
    if (!onBoard) {
      EXPECT_TRUE(bound.contains(key.toString(QKeySequence::PortableText))) << binding.key << " is not bound";
    }
    box.clear();
    closer.start();
    QTest::keySequence(onBoard ? static_cast<QWidget*>(form_->Grid()) : form_.get(), key);
    closer.stop();
    if (!box.isEmpty()) Activate();  // the keys go to the window again
  };
  const auto traceAs = [&](const QString& what) {
    QStringList step = {what};
    for (int i = 0; i < kCells; ++i)
      step << QString::number(form_->aids().Marks()->Marks(i)) + ":" + CellName(i);
    step << Text(Ctl::Label1).trimmed() << Text(Ctl::Label20).trimmed()
         << QString(box).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    trace << step.join(QLatin1Char('\t'));
  };
  for (const bool editor : {false, true}) {
    if (editor) {
      form_->メニューエディタ->trigger();
      ASSERT_NO_FATAL_FAILURE(Activate());
    }
    for (const KeyBinding& binding : kBoardKeys) {
      press(binding);
      traceAs(QString::fromLatin1(binding.key));
    }
  }
  // Then round the board's four edges, each arrow pressed past its edge:
  // the cursor stops in the corner.
  const auto bindingOf = [](KeyAction action) {
    return *std::find_if(std::begin(kBoardKeys), std::end(kBoardKeys),
                         [action](const KeyBinding& b) { return b.action == action; });
  };
  struct Leg {
    KeyAction arrow;
    char stopsOn;
  };
  for (const Leg leg :
       {Leg{KeyAction::CursorUp, 0}, Leg{KeyAction::CursorLeft, 'A'}, Leg{KeyAction::CursorRight, 'D'},
        Leg{KeyAction::CursorDown, 'P'}, Leg{KeyAction::CursorLeft, 'M'}, Leg{KeyAction::CursorUp, 'A'}}) {
    const KeyBinding binding = bindingOf(leg.arrow);
    for (int k = 0; k < 5; ++k) press(binding);
    if (leg.stopsOn) {
      EXPECT_EQ(game().CursorCell, leg.stopsOn - 'A') << binding.key;
    }
    traceAs(QString::fromLatin1(binding.key) + "*5");
  }
  EXPECT_EQ(trace.size(), 2 * static_cast<qsizetype>(std::size(kBoardKeys)) + 6);
  const QString dir = qEnvironmentVariable("VELTRIX_TRACE");
  if (dir.isEmpty()) return;
  const QList<QByteArray> files = FilesFor(stages);
  for (qsizetype n = 0; n < files.size(); ++n) {
    QFile file(dir + "/" + testing::kDataFiles[n]);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(files[n]);
  }
  QFile file(dir + "/keys.trace");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write((trace.join(QLatin1Char('\n')) + "\n").toUtf8());
}

// A search that throws (out of memory) gives no hint, says so and leaves
// the window answering; the next search hints as ever.
TEST_F(PlayAidsTest, AFailedHintSearchSaysSoAndTheWindowGoesOn) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  form_->aids().Hints().UseSearch([](const HintQuery&) -> HintAnswer { throw std::bad_alloc(); });
  const QString said = HintBox([&] { Key(Qt::Key_H, Qt::ControlModifier); }, "the failed hint's box");
  EXPECT_EQ(said, QStringLiteral("ヒントを探せませんでした\n\nもう一度お試し下さい"));
  ASSERT_NO_FATAL_FAILURE(Activate());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(game().HintUsed, 0);
  EXPECT_EQ(game().HintCell, -1);
  EXPECT_EQ(game().PieceSelected, 0);
  form_->aids().Hints().UseSearch(FindHint);
  Key(Qt::Key_H, Qt::ControlModifier);
  WaitForHint();
  EXPECT_EQ(game().SelCell, 0);
  EXPECT_EQ(game().HintCell, 2);
}

TEST_F(PlayAidsTest, KeysInTheEditorToggleCellsAndOnlyThat) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  form_->メニューエディタ->trigger();
  const int stage = Module1::CurrentStage;
  Key(Qt::Key_B);
  EXPECT_EQ(game().lib.StageCells[stage][2][1], kFaceDown);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Space);
  EXPECT_EQ(game().lib.StageCells[stage][1][2], kFaceDown);
  for (auto [key, modifiers] :
       std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_Z, Qt::ControlModifier},
                                                              {Qt::Key_R, Qt::ControlModifier},
                                                              {Qt::Key_Y, Qt::ControlModifier},
                                                              {Qt::Key_H, Qt::ControlModifier},
                                                              {Qt::Key_PageUp, Qt::NoModifier},
                                                              {Qt::Key_PageDown, Qt::NoModifier}})
    Key(key, modifiers);
  EXPECT_EQ(game().EditorMode, 1);
  EXPECT_EQ(Module1::CurrentStage, stage);
  EXPECT_FALSE(form_->aids().Hints().Running());
}

TEST_F(PlayAidsTest, NoSolutionSaysSoInABox) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"1000 0000 0000 0000"}}));
  const QString said = HintBox([&] { form_->メニューヒント->trigger(); }, "the no-hint box");
  // A lone piece never moves: the stage itself has no solution, and the box
  // blames no jump limit.
  EXPECT_EQ(said, QStringLiteral("この面はスタートから解けません"));
  EXPECT_EQ(game().HintUsed, 0);
}

// The dialogs take Return (their default button) and Escape, as desktop
// dialogs do.
TEST_F(PlayAidsTest, DialogsTakeReturnAndEscape) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}}));
  for (QAction* item : {form_->メニュー面選択, form_->メニュールール, form_->メニュー駒変更}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      testing::AnswerModal(
          [&] { item->trigger(); },
          [&](QWidget* dialog) {
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focus, key);
          },
          item->objectName().toStdString() + (key == Qt::Key_Return ? ", Return" : ", Escape"));
    }
  }
}

TEST_F(PlayAidsTest, ScreenReaderNamesTheBoardCountersAndResults) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000", 2, 1, 1}}));
  EXPECT_EQ(CellName(0), QStringLiteral("A：表"));
  EXPECT_EQ(CellName(1), QStringLiteral("B：裏"));
  EXPECT_EQ(CellName(2), QStringLiteral("C：空き"));
  EXPECT_EQ(Name(form_->ClientArea()->findChild<QWidget*>(QStringLiteral("StageTitle"))),
            QStringLiteral("第1問"));
  EXPECT_EQ(Name(At(Ctl::Label8)), QStringLiteral("難易度：星2"));
  EXPECT_EQ(Name(At(Ctl::Label12)), QStringLiteral("BEST MOVE：1"));
  EXPECT_EQ(Name(At(Ctl::Label18)), QStringLiteral("１手戻し"));
  ClickOn(Ctl::Image1, 0);
  EXPECT_EQ(CellName(0), QStringLiteral("A：表（選択中）"));
  EXPECT_EQ(CellName(2), QStringLiteral("C：空き（着地点）"));
  ClickOn(Ctl::Image1, 2);
  EXPECT_EQ(Name(At(Ctl::Label20)), QStringLiteral("ジャンプ数：1"));
  EXPECT_EQ(Name(At(Ctl::Label22)), QStringLiteral("クリア　おめでとう！"));
  EXPECT_EQ(Name(At(Ctl::Label23)), QStringLiteral("Best solution!"));
  EXPECT_EQ(Name(At(Ctl::Label17, 0)), QStringLiteral("あなたの手順 1：A-C"));
  EXPECT_EQ(Name(At(Ctl::Image3)), QStringLiteral("クリア済み"));
}

// --- keyboard and screen reader ---------------------------------------------------

// Every object of the tree under `root`, depth first.
void Walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
  out.push_back(root);
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* child = root->child(i)) Walk(child, out);
}

TEST_F(PlayAidsTest, TabGoesThroughTheControlsInReadingOrderAndAButtonTakesItsKeys) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}, {"1200 0000 0000 0000"}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  QWidget* grid = form_->Grid();
  EXPECT_EQ(QApplication::focusWidget(), grid);
  // The focus on the board shows nothing until a key is pressed.
  const QImage focused = form_->ClientArea()->grab().toImage();
  grid->clearFocus();
  EXPECT_EQ(form_->ClientArea()->grab().toImage(), focused);
  grid->setFocus();
  // In play 難易度 takes no clicks, so no focus; the editor's buttons are hidden.
  const std::vector<QWidget*> order = {At(Ctl::Label18), At(Ctl::Label19), At(Ctl::Label5), At(Ctl::Label6),
                                       grid};
  for (QWidget* expected : order) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
  }
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), *it) << (*it)->objectName().toStdString();
  }
  // On a focused button the cells' keys do nothing; Space presses it.
  ASSERT_EQ(QApplication::focusWidget(), At(Ctl::Label18));
  Key(Qt::Key_A);
  EXPECT_EQ(game().PieceSelected, 0);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), At(Ctl::Label6));
  const QImage ringed = At(Ctl::Label6)->grab().toImage();
  SaveShot(form_->ClientArea()->grab(), "focus-next");
  Key(Qt::Key_Space);
  EXPECT_EQ(Module1::CurrentStage, 2);
  Key(Qt::Key_Return);
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_EQ(game().JumpCountShown, -1) << "a key on NEXT reached the board";
  // A click gives the focus back to the board, without the ring.
  ClickOn(Ctl::Image1, 3);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_FALSE(form_->Grid()->ShowsFocus());
  EXPECT_NE(At(Ctl::Label6)->grab().toImage(), ringed);
  // Reached by Tab, the board shows its cursor and its ring.
  game().CursorShown = 0;
  Key(Qt::Key_Tab);
  Key(Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(game().CursorShown, 1);
  EXPECT_TRUE(form_->Grid()->ShowsFocus());
  SaveShot(form_->ClientArea()->grab(), "focus-board");
}

TEST_F(PlayAidsTest, TheEditorIsFinishedByKeysAlone) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  form_->メニューエディタ->trigger();
  const int stage = Module1::CurrentStage;
  ASSERT_EQ(stage, 2);
  // A, B, E and F: a stage that can be solved, so OK asks nothing.
  for (Qt::Key cell : {Qt::Key_A, Qt::Key_B, Qt::Key_E, Qt::Key_F}) Key(cell);
  Key(Qt::Key_S);  // 難易度's own key
  EXPECT_EQ(game().lib.Difficulty[stage], 2);
  // Tab: コピー and 貼り付け beside the board, 難易度, now a button, then OK.
  for (Ctl next : {Ctl::Command3, Ctl::Command4, Ctl::Label7}) {
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), At(next)) << static_cast<int>(next);
  }
  Key(Qt::Key_Space);
  EXPECT_EQ(game().lib.Difficulty[stage], 3);
  Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), At(Ctl::Command1));
  SaveShot(form_->ClientArea()->grab(), "focus-editor-ok");
  Key(Qt::Key_Return);  // OK, not the cell under the cursor; it waits for the stage's figures
  QTRY_VERIFY_WITH_TIMEOUT(game().EditorMode == 0, 10000);
  EXPECT_EQ(Module1::StageCount, 2);
  EXPECT_EQ(game().lib.StageCells[2][1][1], kFaceDown);
  EXPECT_EQ(game().lib.StageCells[2][2][2], kFaceDown);
  EXPECT_EQ(game().lib.Difficulty[2], 3);
  EXPECT_TRUE(testing::ReadAll(dir_.filePath("MENsample.txt")).startsWith("2\r\n"));
  // The focus went back to the board with the hidden button; in play the
  // difficulty's key only beeps.
  EXPECT_EQ(QApplication::focusWidget(), form_->Grid());
  Key(Qt::Key_S);
  EXPECT_EQ(game().lib.Difficulty[2], 3);
}

TEST_F(PlayAidsTest, AScreenReaderFindsOneTableOfButtonsFocusedOnTheCursor) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000", 2, 1, 1}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  std::vector<QAccessibleInterface*> all;
  Walk(QAccessible::queryAccessibleInterface(form_.get()), all);
  int cellsNamedA = 0, firstOnly = 0, stageNumbers = 0;
  for (QAccessibleInterface* a : all) {
    const QString name = a->text(QAccessible::Name);
    cellsNamedA += name == QStringLiteral("A：表");
    firstOnly += name == QStringLiteral("第") || name == QStringLiteral("問");
    stageNumbers += name == QStringLiteral("第1問");
    EXPECT_FALSE(qobject_cast<PixelPicture*>(a->object()) &&
                 a->object()->objectName() == QStringLiteral("Image1"))
        << "a cell's picture is in the tree beside its cell";
  }
  EXPECT_EQ(cellsNamedA, 1);
  EXPECT_EQ(firstOnly, 0);
  EXPECT_EQ(stageNumbers, 1);

  QAccessibleInterface* board = Board();
  EXPECT_EQ(board->role(), QAccessible::Table);
  ASSERT_EQ(board->childCount(), 16);
  ASSERT_NE(board->tableInterface(), nullptr);
  EXPECT_EQ(board->tableInterface()->cellAt(1, 2), board->child(6));
  for (int i = 0; i < 16; ++i) {
    QAccessibleInterface* cell = board->child(i);
    EXPECT_EQ(cell->role(), QAccessible::Button) << i;
    EXPECT_EQ(cell->parent(), board) << i;
    EXPECT_EQ(board->indexOfChild(cell), i);
    ASSERT_NE(cell->actionInterface(), nullptr) << i;
    EXPECT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }
  for (Ctl button : {Ctl::Label5, Ctl::Label6, Ctl::Label18, Ctl::Label19}) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(At(button));
    EXPECT_EQ(a->role(), QAccessible::Button) << a->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(a->state().focusable);
    EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(At(Ctl::Label7))->role(), QAccessible::StaticText);

  // The cursor is the focused cell (the events a screen reader hears are
  // read through AT-SPI in tests/e2e/atspi_e2e.sh).
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(board->focusChild(), board->child(1));
  EXPECT_TRUE(board->child(1)->state().focused);
  EXPECT_FALSE(board->child(0)->state().focused);
  // Pressed by the screen reader, a cell is clicked.
  board->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(game().SelCell, 0);
  EXPECT_EQ(game().PieceSelected, 1);
  QAccessibleInterface* back = QAccessible::queryAccessibleInterface(At(Ctl::Label18));
  back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(game().PieceSelected, 0);
}

// Each step's result is the description of what has the focus: the cell
// under the cursor, or the button just pressed; it stays there.
TEST_F(PlayAidsTest, EachStepIsSaidOnWhatHasTheFocus) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2110 0000 0000 0000", 1, 2, 2}}));
  ASSERT_NO_FATAL_FAILURE(Activate());
  auto said = [&](int cell) { return Board()->child(cell)->text(QAccessible::Description); };
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  EXPECT_EQ(said(0), QStringLiteral("Aを選択。着地点：D"));
  for (int k = 0; k < 3; ++k) Key(Qt::Key_Right);
  EXPECT_EQ(said(0), QString()) << "the news stayed behind the cursor";
  Key(Qt::Key_Space);
  EXPECT_EQ(said(3), QStringLiteral("AからDまで。B：表、C：表\nクリア　おめでとう！\nBest solution!\n"
                                    "あなたの記録更新！\nMOVE：1　JUMP：1"));
  // Said in the name too, before the cell's own, which is what screen readers speak.
  EXPECT_EQ(Board()->child(3)->text(QAccessible::Name), said(3) + QStringLiteral("\nD：表"));
  EXPECT_EQ(Board()->child(0)->text(QAccessible::Name), QStringLiteral("A：空き"));
  // On a focused button: やり直し restarts, A selected from the keyboard
  // reaches the board only once the focus is back there.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), At(Ctl::Label19));
  Key(Qt::Key_Space);
  form_->game().Image1_Click(0);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(At(Ctl::Label19))->text(QAccessible::Description),
            QStringLiteral("Aを選択。着地点：D"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(At(Ctl::Label19))->text(QAccessible::Description),
            QString());
}

// --- contrast ------------------------------------------------------------------

using testing::wcag::Contrast;
using testing::wcag::Vision;

// Each mark and the cells it is drawn on.
struct Mark {
  const char* name;
  int marks;
  std::vector<std::int32_t> codes;
};
const Mark kMarks[] = {
    {"selection frame", kMarkSelected | kMarkFramed, {kSelectedFaceDown, kSelectedFaceUp}},
    {"landing ring", kMarkLanding | kMarkFramed, {kEmpty}},
    {"hint disc", kMarkHint, {kEmpty}},
    {"cursor", kMarkCursor, {kEmpty, kFaceDown, kFaceUp, kSelectedFaceDown, kSelectedFaceUp}},
};

// Every mark, drawn on every picture of every set: each pixel the mark
// painted stands out from the picture's pixel beside it (outside the mark)
// at 3:1 or more, or the mark has a line of the other tone that does; and
// the dark tone stands 3:1 from the ground of every picture.
TEST(SelectionFrameContrast, EveryMarkStandsOutOnEveryPictureSet) {
  const char* const kVisions[] = {"normal", "deuteranopia", "protanopia"};
  constexpr int kSize = 64;
  for (const Mark& mark : kMarks) {
    double worst[3] = {99, 99, 99};
    for (int set = 1; set <= 4; ++set) {
      for (std::int32_t code : mark.codes) {
        const QImage& picture = PictureList::コマ().Picture(PictureFor(set, code));
        const QImage plain = SelectionFrame::Compose(picture, 0, kSize);
        const QImage marked = SelectionFrame::Compose(picture, mark.marks, kSize);
        // The ground: the picture's corner, where no art reaches.
        const QRgb ground = plain.pixel(1, 1);
        for (int v = 0; v < 3; ++v) {
          EXPECT_GE(Contrast(SelectionFrame::kDark, ground, Vision(v)), 3.0)
              << mark.name << ", set " << set << ", code " << code << ", " << kVisions[v];
          // The pixels where the mark meets the picture: the best contrast
          // across each edge of the mark.
          for (int y = 1; y < kSize - 1; ++y) {
            for (int x = 1; x < kSize - 1; ++x) {
              const QRgb m = marked.pixel(x, y);
              if (m == plain.pixel(x, y)) continue;
              if (m != (0xFF000000 | SelectionFrame::kDark) && m != (0xFF000000 | SelectionFrame::kLight))
                continue;
              const QRgb other =
                  (m & 0xFFFFFF) == SelectionFrame::kDark ? SelectionFrame::kLight : SelectionFrame::kDark;
              // Whether the mark's other tone lies within two pixels: then
              // it carries the contrast where this one does not.
              bool near = false;
              for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                  near = near ||
                         (marked.pixel(std::clamp(x + dx, 0, kSize - 1), std::clamp(y + dy, 0, kSize - 1)) &
                          0xFFFFFF) == other;
              for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int bx = x + dx, by = y + dy;
                // The cell's own single line lies on its outermost pixels.
                if (bx == 0 || by == 0 || bx == kSize - 1 || by == kSize - 1) continue;
                const QRgb beside = marked.pixel(bx, by);
                if (beside != plain.pixel(bx, by)) continue;  // inside the mark
                double best = Contrast(m, beside, Vision(v));
                if (near) best = std::max(best, Contrast(other, beside, Vision(v)));
                worst[v] = std::min(worst[v], best);
              }
            }
          }
        }
      }
    }
    ASSERT_LT(worst[0], 99) << mark.name << ": no edge measured";
    for (int v = 0; v < 3; ++v) {
      std::printf("%-16s %-13s lowest contrast at its edge %.2f:1\n", mark.name, kVisions[v], worst[v]);
      EXPECT_GE(worst[v], 3.0) << mark.name << ", " << kVisions[v];
    }
  }
}

// No mark lies on a letter: on every picture of every set, at this run's
// scale, each mark drawn on all sixteen cells changes none of the pixels
// that the letters' ink changes (the board with its letters against the board
// with them hidden).
TEST_F(PlayAidsTest, LookOfTheMarksLeavesEveryLettersInkUncovered) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 1000 0000 0000"}}));
  QWidget* client = form_->ClientArea();
  const QRect board = form_->Grid()->geometry();
  auto shoot = [&] { return client->grab(board).toImage(); };
  const QString scale = QString::number(form_->devicePixelRatio());
  for (int set = 1; set <= 4; ++set) {
    for (std::int32_t code = kEmpty; code <= kSelectedFaceUp; ++code) {
      for (int i = 0; i < kCells; ++i) form_->SetPicture(i, PictureFor(set, code));
      for (int i = 0; i < kCells; ++i) At(Ctl::Label2, i)->hide();
      const QImage bare = shoot();
      for (int i = 0; i < kCells; ++i) At(Ctl::Label2, i)->show();
      const QImage lettered = shoot();
      ASSERT_EQ(bare.size(), lettered.size());
      qint64 ink = 0;
      for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x) ink += bare.pixel(x, y) != lettered.pixel(x, y);
      // Sixteen letters' worth of ink.
      ASSERT_GT(ink, 16 * 20 * form_->devicePixelRatio() * form_->devicePixelRatio())
          << "set " << set << ", code " << code;
      for (const Mark& mark : kMarks) {
        if (std::find(mark.codes.begin(), mark.codes.end(), code) == mark.codes.end()) continue;
        for (int i = 0; i < kCells; ++i) form_->SetCellMarks(i, mark.marks);
        const QImage marked = shoot();
        if (set == 1 && code == mark.codes.front())
          SaveShot(client->grab(board),
                   qPrintable(QStringLiteral("marks-%1-%2x")
                                  .arg(QString::fromLatin1(mark.name).replace(u' ', u'-'))
                                  .arg(scale)));
        for (int i = 0; i < kCells; ++i) form_->SetCellMarks(i, 0);
        qint64 drawn = 0, covered = 0;
        for (int y = 0; y < bare.height(); ++y)
          for (int x = 0; x < bare.width(); ++x) {
            if (marked.pixel(x, y) == lettered.pixel(x, y)) continue;
            ++drawn;
            covered += bare.pixel(x, y) != lettered.pixel(x, y);
          }
        EXPECT_GT(drawn, 16 * 40) << mark.name << ": drawn at all";
        EXPECT_EQ(covered, 0) << mark.name << ", set " << set << ", code " << code << ": " << covered
                              << " of the letters' " << ink << " ink pixels under it";
      }
    }
  }
}

// The option on and off, at this run's scale (QT_SCALE_FACTOR), with each
// picture set and the keyboard cursor: off, the window is exactly as before
// any mark; on, the frame stands around the selected piece.
TEST_F(PlayAidsTest, LookOfTheOptionWithEachPictureSet) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 1000 0100 0000"}}));  // A-IK, E-OG, B-LI, K-C, G-MEO
  const QString scale = QString::number(form_->devicePixelRatio());
  for (int set = 1; set <= 4; ++set) {
    Module1::PieceSet = set;
    game().StartStage();
    ClickOn(Ctl::Image1, 0);  // A selected: landing cell C
    const QImage off = form_->grab().toImage();
    SaveShot(form_->grab(), qPrintable(QStringLiteral("option-off-set%1-%2x").arg(set).arg(scale)));
    form_->メニュー枠表示->trigger();
    EXPECT_TRUE(form_->メニュー枠表示->isChecked());
    const QImage on = form_->grab().toImage();
    SaveShot(form_->grab(), qPrintable(QStringLiteral("option-on-set%1-%2x").arg(set).arg(scale)));
    form_->メニュー枠表示->trigger();
    EXPECT_EQ(form_->grab().toImage(), off) << "set " << set;
    // Off, nothing lies over the board: the cells draw as designed.
    EXPECT_FALSE(form_->aids().Marks()->isVisible());
    QWidget* a = At(Ctl::Image1, 0);
    const QRect cellA(a->mapTo(form_.get(), QPoint(0, 0)) * form_->devicePixelRatio(),
                      a->size() * form_->devicePixelRatio());
    // On: the frame's dark band around A, inside the cell's own line.
    const int band = static_cast<int>(3 * form_->devicePixelRatio());
    EXPECT_EQ(on.pixel(cellA.center().x(), cellA.top() + band) & 0xFFFFFF, SelectionFrame::kDark);
    EXPECT_NE(off.pixel(cellA.center().x(), cellA.top() + band) & 0xFFFFFF, SelectionFrame::kDark);
    game().Label18_Click();
    // The keyboard cursor, with the option on.
    form_->メニュー枠表示->trigger();
    game().MoveCursor(1, 0);
    game().MoveCursor(1, 0);
    ClickOn(Ctl::Image1, 0);
    SaveShot(form_->grab(), qPrintable(QStringLiteral("cursor-set%1-%2x").arg(set).arg(scale)));
    game().メニューヒント_Click();  // and the hint's disc on A's landing cell I
    EXPECT_EQ(game().HintCell, 8);
    SaveShot(form_->grab(), qPrintable(QStringLiteral("hint-set%1-%2x").arg(set).arg(scale)));
    form_->メニュー枠表示->trigger();
    game().CursorShown = 0;
    game().Label18_Click();
  }
  // The option is remembered in the settings file.
  form_->メニュー枠表示->trigger();
  form_.reset();
  Module1::PieceSet = 1;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(game().SelectionFrame, 1);
  EXPECT_TRUE(form_->メニュー枠表示->isChecked());
}

}  // namespace
}  // namespace veltrix
