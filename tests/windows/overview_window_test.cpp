// SPDX-License-Identifier: MIT
// The overview, a new stage and the editor's figures in the real windows,
// driven by keys as a player without a mouse would.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "WindowTestSupport.h"
#include "shared/Module1.h"
#include "stages/Upgrade.h"
#include "windows/Form6.h"
#include "windows/PlayAids.h"
#include "windows/Searches.h"

namespace veltrix {
namespace {

using testing::AnswerModal;
using testing::OnNextModal;
using testing::StageDef;

// Drives the overview, the new-stage dialog and the stage editor through the real main window,
// mostly by keys, and checks captions, screen-reader names, focus and saved files. Each test first
// lays out a stage library in a scratch directory and opens the window on it, then triggers a menu
// item. A modal window holds up the call that opens it, so its checks run in a callback given to
// AnswerModal. Searches answer later than the click that asked for them, so their results are
// polled with QTRY_COMPARE. The state checked afterwards lies partly in the Module1 globals and
// partly in the form's game.
class OverviewWindow : public testing::WindowTest {
 protected:
  // The library, its first `shipped` stages the game's own.
  void OpenWith(const std::vector<StageDef>& stages, int shipped) {
    // Written and closed before OpenOn, so the complete file is on disk when the window opens. An
    // ASSERT that fails here only leaves this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    QFile file(dir_.filePath(QString::fromLatin1(kShippedFile)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(FormatShippedFile({"0123456789abcdef", "1.0", shipped})));
    file.close();
    OpenOn(stages);
  }
  // Keys go where the focus is, in the window that is active.
  static void Activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  static StageCard* Card(QWidget* overview, int s) {
    // Null when no card bears that number; the deletion test relies on this to see a card go.
    return overview->findChild<StageCard*>(QStringLiteral("Stage%1").arg(s));
  }
  // The text of a box that comes up on the next call, answered with a key.
  QString AnswerBox(const std::function<void()>& open, Qt::Key key, const std::string& what) {
    QString said;
    AnswerModal(
        open,
        [&](QWidget* box) {
          // Read before the key is sent, since the key closes the box. The cast is unchecked: use
          // this only where the box is a QMessageBox.
          said = static_cast<QMessageBox*>(box)->text();
          QTest::keyClick(box, key);
        },
        what);
    return said;
  }
};

// 0000 0000 0120 0000: 1/1; 0000 0010 0020 0001: 3/6 (the atlas).
const std::vector<StageDef> kLibrary = {
    {"0000 0000 0120 0000", 1, 1, 1, 1, 1, 1, {"K-I"}},
    {"0000 0010 0020 0001", 2, 3, 6, 4, 8, 1, {"a", "b", "c", "d"}},
    {"2100 0000 0000 0000"},
    {"0210 0000 0000 0000"},
    {"0021 0000 0000 0000"},
    {"1200 0000 0000 0000", 3},
};

TEST_F(OverviewWindow, ShowsTheStandingsAndPlaysAStageByKeys) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(kLibrary, 6));
  // Taken before the overview opens, to show at the end that neither its search nor starting
  // another stage wrote to the library.
  const QList<QByteArray> files = Files();
  AnswerModal(
      [&] { form_->メニュー一覧->trigger(); },
      [&](QWidget* overview) {
        EXPECT_EQ(overview->windowTitle(), QStringLiteral("面の一覧"));
        // Stages 1 and 2 are the solved ones. Stage 2 was solved in 4 moves and 8 jumps against a
        // best of 3 and 6, so its card below says solved but not optimally.
        EXPECT_EQ(testing::Child<QLabel>(overview, "Label1")->text(), QStringLiteral("2 / 6 面クリア"));
        // The search finds stage 1's optimum while the window is open.
        QTRY_COMPARE(Card(overview, 1)->accessibleName(), QStringLiteral("第1問 ★ 最短でクリア"));
        // Needs no polling of its own: the wait above ends only once stage 1's optimum is known.
        EXPECT_EQ(testing::Child<QLabel>(overview, "Label2")->text(), QStringLiteral("最短クリア 1 面"));
        EXPECT_EQ(Card(overview, 2)->accessibleName(), QStringLiteral("第2問 ★★ クリア"));
        EXPECT_EQ(Card(overview, 6)->accessibleName(), QStringLiteral("第6問 ★★★ 未クリア"));
        EXPECT_EQ(overview->focusWidget(), Card(overview, 1));  // the stage on the board
        testing::SaveShot(overview->grab(), "overview");
        // Right goes from card 1 to card 2, and Down from there to card 6, four further on.
        QTest::keyClick(overview->focusWidget(), Qt::Key_Right);
        QTest::keyClick(overview->focusWidget(), Qt::Key_Down);
        EXPECT_EQ(overview->focusWidget(), Card(overview, 6));
        // Return closes the overview as well as choosing the stage; otherwise AnswerModal would
        // not come back to the checks below.
        QTest::keyClick(overview->focusWidget(), Qt::Key_Return);
      },
      "the overview");
  EXPECT_EQ(Module1::CurrentStage, 6);
  EXPECT_EQ(Text(Ctl::Label1), QStringLiteral(" 6"));
  EXPECT_EQ(Files(), files);  // nothing written by opening it
}

TEST_F(OverviewWindow, DeletesAStageOfThePlayersAfterAsking) {
  // With four shipped stages, 5 and 6 are the player's own and may be deleted, while stage 1,
  // focused at first, may not.
  ASSERT_NO_FATAL_FAILURE(OpenWith(kLibrary, 4));
  AnswerModal([&] { form_->メニュー一覧->trigger(); },
              [&](QWidget* overview) {
                Activate(overview);
                auto* del = testing::Child<QPushButton>(overview, "Command3");
                EXPECT_FALSE(del->isEnabled());  // stage 1 came with the game
                QTest::keyClick(overview->focusWidget(), Qt::Key_End);
                EXPECT_TRUE(del->isEnabled());
                // Escape declines, Return deletes.
                EXPECT_EQ(AnswerBox([&] { QTest::keyClick(overview->focusWidget(), Qt::Key_Delete); },
                                    Qt::Key_Escape, "the question"),
                          QStringLiteral("第6問を記録ごと削除しますか？"));
                EXPECT_NE(Card(overview, 6), nullptr);
                AnswerBox([&] { QTest::keyClick(overview->focusWidget(), Qt::Key_Delete); }, Qt::Key_Return,
                          "the question");
                // Polled because the card may outlive the question box for a moment. The solved
                // count stays at 2, since stage 6 was unsolved; only the total drops.
                QTRY_COMPARE(Card(overview, 6), nullptr);
                EXPECT_EQ(testing::Child<QLabel>(overview, "Label1")->text(),
                          QStringLiteral("2 / 5 面クリア"));
                EXPECT_EQ(overview->focusWidget(), Card(overview, 5));
                // Ctrl+C copies the code of the stage chosen.
                QTest::keyClick(overview->focusWidget(), Qt::Key_C, Qt::ControlModifier);
                // The code is the sixteen cells of stage 5, now the last, without the spaces of
                // its definition.
                EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0021000000000000"));
                QTest::keyClick(overview->focusWidget(), Qt::Key_Escape);
              },
              "the overview");
  EXPECT_EQ(Module1::StageCount, 5);
  // The end iterator is exclusive, so this expects exactly stages 1 to 5, their records unchanged.
  EXPECT_EQ(Files(), FilesFor({kLibrary.begin(), kLibrary.begin() + 5}));
}

TEST_F(OverviewWindow, ANewStageOfFiveStarsIsAddedAndStarted) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(kLibrary, 6));
  AnswerModal([&] { form_->メニュー新しい面->trigger(); },
              [&](QWidget* dialog) {
                Activate(dialog);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新しい面"));
                for (int n = 0; n < 4; ++n) QTest::keyClick(dialog->focusWidget(), Qt::Key_Down);
                EXPECT_TRUE(testing::Child<QRadioButton>(dialog, "Option5")->isChecked());
                EXPECT_EQ(dialog->focusWidget()->accessibleName(), QStringLiteral("星5"));
                testing::SaveShot(dialog->grab(), "new-stage");
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
              },
              "the new-stage dialog");
  // The dialog has closed by now, but the stage is still being made; every check below depends on
  // this wait of up to ten seconds.
  QTRY_COMPARE_WITH_TIMEOUT(Module1::StageCount, 7, 10000);
  EXPECT_EQ(Module1::CurrentStage, 7);
  EXPECT_EQ(Text(Ctl::Label8), QStringLiteral("★★★★★"));
  // Text that is not a number converts to 0 and so fails here too.
  EXPECT_GE(Text(Ctl::Label12).toInt(), 15);  // its proven optimum is its BEST
  // The file starts with the stage count on a line of its own; three bytes are enough while the
  // count has one digit.
  EXPECT_EQ(testing::ReadAll(dir_.filePath("BESTsample.txt")).left(3), QByteArray("7\r\n"));
}

TEST_F(OverviewWindow, TheEditorShowsItsFiguresAndAsksBeforeAnUnsolvableStage) {
  ASSERT_NO_FATAL_FAILURE(OpenWith({kLibrary[0]}, 1));
  form_->メニューエディタ->trigger();
  // Cells count from 0, row by row, so clicks on 5 and 6 set the sixth and seventh digits of the
  // code checked below.
  ClickOn(Ctl::Image1, 5);
  ClickOn(Ctl::Image1, 6);
  QTRY_COMPARE(Text(Ctl::Label25), QStringLiteral("解けません"));
  EXPECT_EQ(Text(Ctl::Label28), QStringLiteral("面コード 0000011000000000"));
  EXPECT_EQ(AnswerBox([&] { ClickOn(Ctl::Command1); }, Qt::Key_Escape, "the question"),
            QStringLiteral("この面は解けません。それでも追加しますか？"));
  // Escape declined the question, so the editor is still open and the next part can paste over the
  // same board.
  EXPECT_EQ(form_->game().EditorMode, 1);

  // A code pasted in: its figures come as the search finds them.
  QApplication::clipboard()->setText(QStringLiteral("0000000001200000"));
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  QTest::keyClick(form_.get(), Qt::Key_V, Qt::ControlModifier);
  // The code follows the paste at once, whereas the figures have to be waited for.
  EXPECT_EQ(Text(Ctl::Label28), QStringLiteral("面コード 0000000001200000"));
  QTRY_COMPARE(Text(Ctl::Label26), QStringLiteral("最短 1 MOVE・1 JUMP"));
  EXPECT_EQ(Text(Ctl::Label25), QStringLiteral("解けます"));
  EXPECT_EQ(Text(Ctl::Label27), QStringLiteral("難易度の目安 ★"));
  testing::SaveShot(form_->grab(), "editor-figures");
  // Emptied first, or the code pasted above would still be there and the copy check would pass
  // without any copying.
  QApplication::clipboard()->clear();
  ClickOn(Ctl::Command3);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0000000001200000"));
  // Called without AnswerBox because no question is expected. The figures are already in, so the
  // checks can follow directly.
  ClickOn(Ctl::Command1);  // solvable: added at once, as always
  EXPECT_EQ(form_->game().EditorMode, 0);
  EXPECT_EQ(Module1::StageCount, 2);
  for (Ctl c : {Ctl::Label25, Ctl::Label28, Ctl::Command3}) EXPECT_FALSE(Shown(c));
}

// None of the game's searches starts while the hint's runs.
TEST_F(OverviewWindow, TheSearchesGiveWayToAHint) {
  ASSERT_NO_FATAL_FAILURE(OpenWith({kLibrary[0]}, 1));
  DesktopSearches& searches = form_->aids().Searches();
  // Only announces a hint without running one, so the test itself decides when the hint ends.
  searches.HintStarted();
  form_->メニューエディタ->trigger();
  ClickOn(Ctl::Image1, 5);
  // Time enough for a search that started wrongly to replace the waiting text; checking at once
  // would prove nothing.
  QTest::qWait(300);
  EXPECT_EQ(Text(Ctl::Label25), QStringLiteral("解いています…"));
  searches.HintEnded();
  // The cell is not clicked again: the search held back must start by itself once the hint has
  // ended.
  QTRY_COMPARE(Text(Ctl::Label25), QStringLiteral("解けません"));
}

}  // namespace
}  // namespace veltrix
