// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

#include "shared/Module1.h"
#include "shared/cells.h"
#include "solver/Solver.h"
#include "windows/Form1.h"

#include "ModalHelper.h"
#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::Child;
using testing::SaveShot;
using testing::StageDef;

// Three stages: the first solved, the others not, each with a jump open.
// Layouts row by row from the top-left cell.
const std::vector<StageDef> kStages = {
    {.layout = "2100000000000000",
     .difficulty = 1,
     .bestMoves = 1,
     .bestJumps = 1,
     .yourMoves = 1,
     .yourJumps = 1,
     .solved = 1,
     .notation = {"A-C"}},
    {.layout = "2210000000000000", .difficulty = 2, .bestMoves = 1, .bestJumps = 1},
    {.layout = "0000012002100000", .difficulty = 4, .bestMoves = 2, .bestJumps = 3},
};

// Opens the window on kStages and holds what it shows against boards parsed from the same layouts.
// Tests use the screen's stage numbers, which start at 1, so stage n is found at index n - 1 in
// kStages and layouts_.
class CommandsWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    for (const StageDef& stage : kStages) {
      Board board = 0;
      ASSERT_TRUE(ParseLayout(stage.layout, board)) << stage.layout;
      layouts_.push_back(board);
    }
    // An ASSERT that fails inside OpenOn returns from OpenOn alone, but the fatal failure it
    // records makes gtest skip the test body, so no test runs on a null form_.
    ASSERT_NO_FATAL_FAILURE(OpenOn(kStages));
  }

  // Runs a menu item and hands the modal window it opens to answer, which
  // must close it.
  void Answer(QAction* item, const std::function<void(QWidget*)>& answer) {
    // The trigger returns after the modal window has closed, so code after a call to Answer sees
    // the state the window left behind.
    testing::AnswerModal([item] { item->trigger(); }, answer, item->text().toStdString());
  }

  // Stage n at its start, drawn in the given set.
  void ExpectStageStart(int stage, int set) {
    EXPECT_EQ(Text(Ctl::Label1), " " + QString::number(stage));
    // This QString constructor repeats the character: difficulty 4 gives four stars.
    EXPECT_EQ(Text(Ctl::Label8), QString(kStages[static_cast<size_t>(stage - 1)].difficulty, QChar(u'★')));
    // Empty means that no play has begun. Selecting a piece turns it to "0", and the first jump to
    // "1".
    EXPECT_EQ(Text(Ctl::Label20), "");
    EXPECT_EQ(Shown(Ctl::Image3), kStages[static_cast<size_t>(stage - 1)].solved == 1);
    // CellPicture and InSet compare image cache keys, not pixels, so a cell must show the very
    // image of the picture list; an equal copy would fail.
    for (int i = 0; i < kCells; ++i)
      EXPECT_EQ(CellPicture(i), InSet(set, CodeAt(layouts_[static_cast<size_t>(stage - 1)], i)))
          << "stage " << stage << ", cell " << i;
  }

  // Selects the first piece of the stage on the board that can jump.
  Jump SelectAPiece(int stage) {
    const std::vector<Jump> jumps = ListJumps(layouts_[static_cast<size_t>(stage - 1)]);
    EXPECT_FALSE(jumps.empty());
    // EXPECT_FALSE does not stop the function, and ASSERT cannot be used where a value is
    // returned. This return keeps front() from running on an empty vector.
    if (jumps.empty()) return {};
    ClickOn(Ctl::Image1, jumps.front().from);
    EXPECT_EQ(form_->game().PieceSelected, 1);
    return jumps.front();
  }

  // The packed form of each layout in kStages, in the same order, filled by SetUp.
  std::vector<Board> layouts_;
};

// How a case leaves the stage dialog: two ways that accept the typed number and one that abandons
// it.
enum class Confirm { Enter, ClickOk, CloseBox };

TEST_F(CommandsWindowTest, StageSelectShowsTheTypedStageAndOtherwiseRestarts) {
  struct Case {
    const char* typed;
    Confirm confirm;
    int stageAfter;
  };
  // The cases run in order on one window, each starting from the stage the one before left: 1 to
  // 3, 3 to 2, then 2 stays for the refused "4" and for the closed box.
  const Case cases[] = {
      {"3", Confirm::Enter, 3},
      {"2", Confirm::ClickOk, 2},
      {"4", Confirm::Enter, 2},  // one above the count: refused
      {"1", Confirm::CloseBox, 2},
  };
  bool first = true;
  int stage = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // With a piece selected first, a restart can be told from a dialog that did nothing, even
    // where the stage number stays the same.
    SelectAPiece(stage);
    Answer(form_->メニュー面選択, [&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("パズル面選択"));
      EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("入力(0～ 3)"));
      auto* entry = Child<QLineEdit>(dialog, "Text1");
      // A failure here returns from the lambda alone; AnswerModal then finds the dialog still
      // open, reports it and closes it.
      ASSERT_TRUE(entry);
      QTest::keyClicks(entry, QString::fromLatin1(c.typed));
      // Taken after typing and before confirming, since confirming closes the dialog, and in the
      // first case alone.
      if (first) SaveShot(dialog->grab(), "form2-stage-select");
      first = false;
      if (c.confirm == Confirm::Enter)
        QTest::keyClick(entry, Qt::Key_Return);
      else if (c.confirm == Confirm::ClickOk)
        QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
      else
        dialog->close();
    });
    stage = c.stageAfter;
    EXPECT_EQ(form_->game().PieceSelected, 0);
    ExpectStageStart(stage, 1);
  }
}

TEST_F(CommandsWindowTest, PieceSetChosenWithOkRedrawsTheBoardAndTheCloseBoxKeepsIt) {
  Answer(form_->メニュー駒変更, [&](QWidget* dialog) {
    EXPECT_TRUE(Child<QRadioButton>(dialog, "Option1")->isChecked());
    auto* option = Child<QRadioButton>(dialog, "Option2");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->text(), QStringLiteral("白黒"));
    QTest::mouseClick(option, Qt::LeftButton);
    SaveShot(dialog->grab(), "form4-piece-set");
    QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
  });
  ExpectStageStart(1, 2);

  // The jump is kept because its starting cell is looked at again after the restart.
  const Jump jump = SelectAPiece(1);
  Answer(form_->メニュー駒変更, [&](QWidget* dialog) {
    EXPECT_TRUE(Child<QRadioButton>(dialog, "Option2")->isChecked());
    // Option4 is picked but never confirmed. If the click alone changed the set, the stage below
    // would be drawn in set 4 instead of 2.
    QTest::mouseClick(Child<QRadioButton>(dialog, "Option4"), Qt::LeftButton);
    dialog->close();
  });
  // The stage starts again either way, still in set 2.
  EXPECT_EQ(form_->game().PieceSelected, 0);
  ExpectStageStart(1, 2);
  SelectAPiece(1);
  // A selected piece has its own picture, found by adding kSelectionMark to the cell's code; it
  // too must come from set 2.
  EXPECT_EQ(CellPicture(jump.from), InSet(2, CodeAt(layouts_[0], jump.from) + kSelectionMark));
  SaveShot(form_->grab(), "main-set2-selected");
}

TEST_F(CommandsWindowTest, RulesAndVersionLeaveASelectedPieceSelected) {
  struct Case {
    const char* name;
    QAction* item;
    const char* caption;
    std::function<void(QWidget*)> close;
  };
  const Case cases[] = {
      {"rules, OK", form_->メニュールール, "ルールの説明",
       [](QWidget* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton); }},
      {"rules, close box", form_->メニュールール, "ルールの説明", [](QWidget* dialog) { dialog->close(); }},
      {"version", form_->メニューバージョン, "バージョン情報",
       [](QWidget* box) {
         auto* messageBox = qobject_cast<QMessageBox*>(box);
         ASSERT_TRUE(messageBox);
         QTest::mouseClick(messageBox->button(QMessageBox::Ok), Qt::LeftButton);
       }},
  };
  const Jump jump = SelectAPiece(1);
  // The key of the marked picture before any window opens. The cases share this one selection, so
  // a window that dropped it would also fail the cases after it.
  const qint64 marked = CellPicture(jump.from);
  EXPECT_EQ(marked, InSet(1, CodeAt(layouts_[0], jump.from) + kSelectionMark));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer(c.item, [&](QWidget* window) {
      EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
      // Both rules cases save under the same name, so one picture of that window is kept.
      SaveShot(window->grab(), c.item == form_->メニュールール ? "form3-rules" : "version-box");
      c.close(window);
    });
    EXPECT_EQ(form_->game().PieceSelected, 1);
    EXPECT_EQ(CellPicture(jump.from), marked);
    EXPECT_EQ(Text(Ctl::Label20), "0");
    EXPECT_EQ(Text(Ctl::Label1), " 1");
  }
  // The selection still leads to its jump.
  ClickOn(Ctl::Image1, jump.to);
  EXPECT_EQ(form_->game().PieceSelected, 0);
  EXPECT_EQ(Text(Ctl::Label20), "1");
  // jump.after is the board ListJumps worked out for this jump, so the whole result is checked,
  // not just the two cells clicked.
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(CellPicture(i), InSet(1, CodeAt(jump.after, i))) << "cell " << i;
}

// BACK and NEXT wrap at both ends and drop the play; 続き finds the first
// unsolved stage, also one solved just now on the board.
TEST_F(CommandsWindowTest, BackNextWrapAndContinueFindsTheFirstUnsolvedStage) {
  struct Step {
    const char* name;
    std::function<void()> act;
    int stageAfter;
  };
  auto back = [this] { ClickOn(Ctl::Label5); };
  auto next = [this] { ClickOn(Ctl::Label6); };
  auto resume = [this] { form_->メニュー続き->trigger(); };
  // Each step starts where the last one ended. Stage 1 is recorded as solved, so 続き stays on 2
  // when already there and comes back to 2 from 3.
  const Step steps[] = {
      {"BACK on 1", back, 3}, {"NEXT on 3", next, 1}, {"NEXT on 1", next, 2}, {"NEXT on 2", next, 3},
      {"BACK on 3", back, 2}, {"続き", resume, 2},    {"NEXT on 2", next, 3}, {"続き from 3", resume, 2},
  };
  int stage = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SelectAPiece(stage);
    step.act();
    stage = step.stageAfter;
    EXPECT_EQ(form_->game().PieceSelected, 0);
    ExpectStageStart(stage, 1);
  }

  // The solver supplies a winning line for stage 2, so the test does not depend on a list of jumps
  // written by hand.
  const Solution solution = Solve(layouts_[1]);
  ASSERT_TRUE(solution.solvable);
  for (const Jump& jump : solution.path) {
    ClickOn(Ctl::Image1, jump.from);
    ClickOn(Ctl::Image1, jump.to);
  }
  ASSERT_EQ(Text(Ctl::Label22), QStringLiteral("クリア　おめでとう！"));
  // With stages 1 and 2 solved, the first unsolved one is 3. kStages still describes stage 3
  // correctly, as it was not solved here.
  resume();
  ExpectStageStart(3, 1);
}

TEST_F(CommandsWindowTest, DialogsOpenWhereTheMovedMainWindowPlacesThem) {
  struct Case {
    const char* name;
    QAction* item;
  };
  const Case cases[] = {
      {"stage select", form_->メニュー面選択},
      {"rules", form_->メニュールール},
      {"piece set", form_->メニュー駒変更},
  };
  // Two places, so that a dialog put at a fixed point of the screen cannot pass.
  for (const QPoint place : {QPoint(403, 257), QPoint(61, 590)}) {
    form_->move(place);
    QApplication::processEvents();
    // The expected point is worked out from the window's frame, so the move must have taken effect
    // before the frame is read.
    ASSERT_EQ(form_->pos(), place);
    // In twips, from the outer frame, with the remainders dropped.
    const QRect outer = form_->frameGeometry();
    // There are 15 twips to a pixel here, and the order of the integer divisions matters. With x
    // 403 and a width of 501, 6045 + 7515 / 2 is 9802, and 9802 / 15 gives 653. The top uses a
    // tenth of the height instead of half the width.
    const int left = outer.x() * 15 + outer.width() * 15 / 2;
    const int top = outer.y() * 15 + outer.height() * 15 / 10;
    const QPoint expected(left / 15, top / 15);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " at " << place.x() << ", " << place.y());
      // Read inside the callback, while the dialog is still open. It stays empty if no window
      // opened, which the ASSERT below catches before the value is used.
      std::optional<QPoint> at;
      Answer(c.item, [&](QWidget* dialog) {
        EXPECT_EQ(dialog->parentWidget(), form_.get());
        at = dialog->frameGeometry().topLeft();
        dialog->close();
      });
      ASSERT_TRUE(at);
      EXPECT_EQ(at->x(), expected.x());
      EXPECT_EQ(at->y(), expected.y());
    }
  }
}

TEST_F(CommandsWindowTest, EditorDrawsInTheFirstSetAndOkAppendsTheStageToAllThreeFiles) {
  Answer(form_->メニュー駒変更, [&](QWidget* dialog) {
    // A set other than the editor's own, so that the change of pictures on entering and leaving
    // the editor can be seen.
    QTest::mouseClick(Child<QRadioButton>(dialog, "Option3"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
  });
  ExpectStageStart(1, 3);
  EXPECT_EQ(Files(), FilesFor(kStages)) << "a piece set is no record";

  form_->メニューエディタ->trigger();
  // The stage being drawn takes the number after the last: three stages, so 4.
  EXPECT_EQ(Text(Ctl::Label1), " 4");
  EXPECT_EQ(Text(Ctl::Label8), "★");
  EXPECT_TRUE(Shown(Ctl::Command1));
  EXPECT_TRUE(Shown(Ctl::Command2));
  EXPECT_FALSE(Shown(Ctl::Label5));
  EXPECT_FALSE(Shown(Ctl::Label18));
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(CellPicture(i), InSet(kEditorPieceSet, kEmpty)) << "cell " << i;

  // Cell 6 twice: drawn, then empty again.
  Board drawn = 0;
  for (int cell : {0, 6, 9, 15, 6}) {
    ClickOn(Ctl::Image1, cell);
    // Mirrors the editor's click on a board of the test's own: 1 - code swaps 0 and 1, so cell 6
    // goes 0, 1, 0 and cells 0, 9 and 15 stay filled.
    drawn = WithCode(drawn, cell, 1 - CodeAt(drawn, cell));
    EXPECT_EQ(CellPicture(cell), InSet(kEditorPieceSet, CodeAt(drawn, cell))) << "cell " << cell;
  }
  EXPECT_EQ(Text(Ctl::Label20), "") << "an editor click is no move";
  // Each click adds a star: one at the start, three after two clicks.
  ClickOn(Ctl::Label7);
  ClickOn(Ctl::Label7);
  EXPECT_EQ(Text(Ctl::Label8), "★★★");
  SaveShot(form_->grab(), "editor-drawing");

  // A, J and P cannot jump: OK asks first, when the search has said so,
  // and Return adds the stage all the same.
  QString asked;
  // AnswerModal would not do here: it checks for an answer as soon as the click returns, while
  // this box may open later, when the search ends. The waits below keep the event loop running
  // until then.
  testing::OnNextModal([&](QWidget* box) {
    asked = static_cast<QMessageBox*>(box)->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  ClickOn(Ctl::Command1);
  QTRY_COMPARE(asked, QStringLiteral("この面は解けません。それでも追加しますか？"));
  // The question's text is stored before Return is pressed, so it does not prove that the stage
  // was added. Leaving editor mode does, and the files are read after that.
  QTRY_COMPARE(form_->game().EditorMode, 0);
  // The drawing appended as a stage without records: best 99,99, no play.
  std::vector<StageDef> grown = kStages;
  grown.push_back({.layout = FormatLayout(drawn), .difficulty = 3});
  const QList<QByteArray> after = Files();
  const QList<QByteArray> expected = FilesFor(grown);
  // Guards the indexing below; comparing file by file then shows which of the three differs.
  ASSERT_EQ(after.size(), expected.size());
  EXPECT_EQ(after[0], expected[0]);
  EXPECT_EQ(after[1], expected[1]);
  EXPECT_EQ(after[2], expected[2]);

  // The new stage, ready to play in the set in use, without records.
  EXPECT_EQ(Text(Ctl::Label1), " 4");
  EXPECT_EQ(Text(Ctl::Label8), "★★★");
  EXPECT_FALSE(Shown(Ctl::Command1));
  EXPECT_FALSE(Shown(Ctl::Command2));
  EXPECT_TRUE(Shown(Ctl::Label5));
  EXPECT_TRUE(Shown(Ctl::Label18));
  // These three belong to a stage's records, and the new stage has none.
  EXPECT_FALSE(Shown(Ctl::Label12));
  EXPECT_FALSE(Shown(Ctl::Label15));
  EXPECT_FALSE(Shown(Ctl::Image3));
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(CellPicture(i), InSet(3, CodeAt(drawn, i))) << "cell " << i;
  SaveShot(form_->grab(), "editor-after-ok");

  // DEL throws a drawing away and writes nothing.
  form_->メニューエディタ->trigger();
  // The count is now 4, so the next drawing is numbered 5.
  EXPECT_EQ(Text(Ctl::Label1), " 5");
  // A filled cell and a raised difficulty give DEL something to throw away.
  ClickOn(Ctl::Image1, 3);
  ClickOn(Ctl::Label7);
  ClickOn(Ctl::Command2);
  EXPECT_EQ(Files(), after);
  // DEL goes back to stage 1, not to stage 4, which was on the board before the editor opened.
  ExpectStageStart(1, 3);
  EXPECT_EQ(Module1::StageCount, 4);
}

}  // namespace
}  // namespace veltrix
