// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <vector>

#include "shared/Module1.h"
#include "shared/cells.h"
#include "solver/Solver.h"
#include "windows/Form1.h"

#include "ModalHelper.h"
#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::ReadAll;
using testing::SaveShot;

// The lines of a data file, which must all end in CR LF.
QList<QByteArray> Lines(const QByteArray& text) {
  EXPECT_TRUE(text.endsWith("\r\n"));
  QList<QByteArray> lines = text.split('\n');
  // Splitting on LF leaves an empty piece after the final line end: "a\r\nb\r\n" gives three
  // pieces, and the last is dropped here.
  lines.removeLast();
  for (QByteArray& line : lines) {
    EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
    // The check above does not stop the test on failure, so the last byte goes whether or not it
    // is a CR.
    line.chop(1);
  }
  return lines;
}

// The real window over a copy of the shipped library, played with the mouse.
class PlayWindowTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    // A fatal failure inside the helper returns only from the helper. The wrapper makes SetUp stop
    // too, before form_ is used below.
    ASSERT_NO_FATAL_FAILURE(OpenOnShippedLibrary());
    ASSERT_TRUE(BoardFromCells(form_->game().lib.StageCells[1], layout_));
  }

  // The picture of code c in the first set, which the game starts with.
  static qint64 SetOne(std::int32_t code) { return InSet(1, code); }

  void ClickCell(int cell) { ClickOn(Ctl::Image1, cell); }

  // Compares all cells with the unmarked pictures of the first set, so it also fails if a piece is
  // still selected.
  void ExpectBoard(Board board, const char* when) {
    for (int i = 0; i < kCells; ++i)
      EXPECT_EQ(CellPicture(i), SetOne(CodeAt(board, i))) << when << ", cell " << i;
  }

  // The starting position of stage 1, filled in by SetUp. The tests treat it as fixed and expect
  // undo to come back to it.
  Board layout_ = 0;
};

TEST_F(PlayWindowTest, ScriptedSolveOfStageOneWithARefusedLandingCellOnTheWay) {
  const Solution solution = Solve(layout_);
  ASSERT_TRUE(solution.solvable) << FormatLayout(layout_);
  ASSERT_FALSE(solution.path.empty());
  const Record optimum = solution.optimum;

  const Library& lib = form_->game().lib;
  // Both records are read before the first click, because the expectations at the end compare the
  // optimum with what was stored before play.
  const Record best{lib.BestMoves[1], lib.BestJumps[1]};
  const Record yours{lib.YourMoves[1], lib.YourJumps[1]};
  const QByteArray bestBefore = ReadAll(dir_.filePath("BESTsample.txt"));
  const QByteArray playerBefore = ReadAll(dir_.filePath("DATAsample.txt"));

  // The refusal: the first piece of the solution, then an empty cell that
  // is none of its landing cells.
  const Jump& first = solution.path.front();
  Jump targets[3];
  const int targetCount = ListJumpsFrom(layout_, first.from, targets);
  int wrong = -1;
  // Stops at the first empty cell that is not among the targetCount entries filled in; wrong stays
  // -1 if there is none.
  for (int i = 0; i < kCells && wrong < 0; ++i) {
    bool landing = false;
    for (int t = 0; t < targetCount; ++t) landing = landing || targets[t].to == i;
    if (CodeAt(layout_, i) == kEmpty && !landing) wrong = i;
  }
  ASSERT_GE(wrong, 0) << "stage 1 has no empty cell to refuse";

  const std::int32_t code = CodeAt(layout_, first.from);
  ClickCell(first.from);
  EXPECT_EQ(CellPicture(first.from), SetOne(code + kSelectionMark));
  EXPECT_EQ(Text(Ctl::Label20), "0");
  SaveShot(form_->grab(), "play-1-selected");

  const bool answered = testing::AnswerModal(
      [&] { ClickCell(wrong); },
      [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed assertion here leaves only this lambda, not the whole test.
        ASSERT_TRUE(box) << "not a message box";
        EXPECT_EQ(box->windowTitle(), "VELTRIX");
        EXPECT_EQ(box->text(), QStringLiteral("この駒はそこには行けません\n\n他の駒を飛び越して下さい"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->buttons().size(), 1);
        // The piece keeps its mark until the box is closed.
        EXPECT_EQ(CellPicture(first.from), SetOne(code + kSelectionMark));
        SaveShot(form_->grab(), "play-2-refused-window");
        SaveShot(box->grab(), "play-2-refused-box");
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      },
      "a wrong landing cell");
  ASSERT_TRUE(answered) << "no message for a wrong landing cell";
  // Closing the box also drops the selection, which is why the solution loop below starts by
  // clicking the first piece again.
  EXPECT_EQ(CellPicture(first.from), SetOne(code));
  EXPECT_EQ(Text(Ctl::Label20), "0");
  ExpectBoard(layout_, "after the refusal");

  // Every jump takes two clicks, one to select and one to land, even when the same piece jumps
  // again.
  for (const Jump& jump : solution.path) {
    ClickCell(jump.from);
    ClickCell(jump.to);
    ExpectBoard(jump.after, "during the solution");
  }
  SaveShot(form_->grab(), "play-3-solved");

  const int moves = optimum.moves;
  // Fewer moves win, and jumps only break a tie. noWorse and beats differ just on an equal record:
  // an optimum of 5 moves and 9 jumps is no worse than 5/9 but does not beat it, while it beats
  // both 5/10 and 6/3.
  const auto noWorse = [&](Record record) {
    return moves < record.moves || (moves == record.moves && optimum.jumps <= record.jumps);
  };
  const auto beats = [&](Record record) {
    return moves < record.moves || (moves == record.moves && optimum.jumps < record.jumps);
  };
  EXPECT_EQ(Text(Ctl::Label20), QString::number(optimum.jumps));
  EXPECT_EQ(Text(Ctl::Label22), QStringLiteral("クリア　おめでとう！"));
  EXPECT_EQ(Text(Ctl::Label23), noWorse(best) ? QStringLiteral("Best solution!") : QString());
  EXPECT_EQ(Text(Ctl::Label24), beats(yours) ? QStringLiteral("あなたの記録更新！") : QString());
  // The three lines are expected to be visible even when their text is empty.
  for (Ctl line : {Ctl::Label22, Ctl::Label23, Ctl::Label24}) EXPECT_TRUE(Shown(line));
  EXPECT_TRUE(Shown(Ctl::Image3));

  const Record shownBest = beats(best) ? optimum : best;
  EXPECT_EQ(Text(Ctl::Label12), QString::number(shownBest.moves));
  EXPECT_EQ(Text(Ctl::Label13), QString::number(shownBest.jumps));
  if (!beats(yours)) {
    // Records that already hold the optimum: nothing to store.
    EXPECT_EQ(ReadAll(dir_.filePath("DATAsample.txt")), playerBefore);
    return;
  }

  EXPECT_TRUE(Shown(Ctl::Label15));
  EXPECT_TRUE(Shown(Ctl::Label16));
  EXPECT_EQ(Text(Ctl::Label15), QString::number(optimum.moves));
  EXPECT_EQ(Text(Ctl::Label16), QString::number(optimum.jumps));
  // Goes through all the labels, not just the used ones: with 4 moves, labels 0 to 3 hold the
  // notation and the rest must be hidden and blank.
  for (int k = 0; k < kMoveListLabels; ++k) {
    EXPECT_EQ(Shown(Ctl::Label17, k), k < moves) << "Label17(" << k << ")";
    EXPECT_EQ(Text(Ctl::Label17, k),
              k < moves ? QString::fromStdString(solution.notation[static_cast<size_t>(k)]) : "")
        << "Label17(" << k << ")";
  }

  // The best-record file changes only for a better solution.
  const QByteArray bestAfter = ReadAll(dir_.filePath("BESTsample.txt"));
  if (beats(best)) {
    const QList<QByteArray> lines = Lines(bestAfter);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QByteArray::number(optimum.moves) + "," + QByteArray::number(optimum.jumps));
  } else {
    EXPECT_EQ(bestAfter, bestBefore);
  }

  // The player-record file: a recounted first line, stage 1's new block,
  // and every other stage's block as it was.
  const QList<QByteArray> before = Lines(playerBefore);
  const QList<QByteArray> after = Lines(ReadAll(dir_.filePath("DATAsample.txt")));
  int solvedBefore = 0;
  bool oneSolvedBefore = false;
  qsizetype next = 1;
  qsizetype stageOneEnd = 0;
  for (int s = 1; s <= Module1::StageCount; ++s) {
    ASSERT_LT(next, before.size());
    const QList<QByteArray> fields = before[next].split(',');
    ASSERT_EQ(fields.size(), 3);
    if (fields[2] == "1") ++solvedBefore;
    if (s == 1) oneSolvedBefore = fields[2] == "1";
    // A block is a "moves,jumps,solved" line followed by one line per move. A header "4,7,1" at
    // index 1 puts the next header at 1 + 1 + 4 = 6. A negative move count is taken as no move
    // lines.
    next += 1 + std::max(0, fields[0].toInt());
    if (s == 1) stageOneEnd = next;
  }
  QList<QByteArray> expected;
  // The count goes up only if stage 1 was not yet marked solved; improving a solved stage leaves
  // it alone.
  expected << QByteArray::number(solvedBefore + (oneSolvedBefore ? 0 : 1));
  expected << QByteArray::number(optimum.moves) + "," + QByteArray::number(optimum.jumps) + ",1";
  for (const std::string& move : solution.notation) expected << "\"" + QByteArray::fromStdString(move) + "\"";
  // Copies everything from the header of stage 2 to the end of the file, so a change in any later
  // line fails the comparison.
  expected << before.mid(stageOneEnd);
  EXPECT_EQ(after, expected);
}

// The counter shows the jumps made once a click on the board has refreshed
// it; undo by the label walks the board back and stops at the layout.
TEST_F(PlayWindowTest, JumpCounterFollowsJumpsAndUndoClicks) {
  EXPECT_EQ(Text(Ctl::Label20), "");
  // boards[n] is the position after n jumps, so the index is also the number the counter should
  // show.
  std::vector<Board> boards{layout_};
  for (int n = 0; n < 3; ++n) {
    const std::vector<Jump> jumps = ListJumps(boards.back());
    if (jumps.empty()) break;
    ClickCell(jumps.front().from);
    EXPECT_EQ(Text(Ctl::Label20), QString::number(n));
    ClickCell(jumps.front().to);
    EXPECT_EQ(Text(Ctl::Label20), QString::number(n + 1));
    boards.push_back(jumps.front().after);
    ExpectBoard(boards.back(), "after a jump");
  }
  const int made = static_cast<int>(boards.size()) - 1;
  ASSERT_GE(made, 2) << "stage 1 allows fewer than two jumps in a row: " << FormatLayout(layout_);

  // Clicks undo once more than there were jumps. After 3 jumps the counter should read 2, 1, 0 and
  // 0 again, the last click leaving the layout as it is.
  for (int n = made - 1; n >= -1; --n) {
    ClickOn(Ctl::Label18);
    const int step = std::max(n, 0);
    EXPECT_EQ(Text(Ctl::Label20), QString::number(step));
    ExpectBoard(boards[static_cast<size_t>(step)], "after undo");
  }
  // With no piece selected, the next click on a piece starts a new selection.
  EXPECT_EQ(form_->game().PieceSelected, 0);

  // Play goes on from the layout after the undos.
  ClickCell(ListJumps(layout_).front().from);
  ClickCell(ListJumps(layout_).front().to);
  EXPECT_EQ(Text(Ctl::Label20), "1");
  // The first jump listed for the layout is the one the loop above began with, so boards[1] is the
  // expected position again.
  ExpectBoard(boards[1], "after jumping again");
}

}  // namespace
}  // namespace veltrix
