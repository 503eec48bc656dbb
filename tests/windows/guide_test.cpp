// SPDX-License-Identifier: MIT
// The guide 遊び方: by itself once, at a first start that finds no record of
// the player; from the Help menu always; Return and Escape close it; its
// check box is the selection frame option.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "windows/Form1.h"

#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::Child;
using testing::SaveShot;
using testing::StageDef;

QSettings Store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("veltrix"),
                   QStringLiteral("veltrix"));
}

class GuideTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    QSettings store = Store();
    store.remove(QStringLiteral("GuideSeen"));
    store.remove(QStringLiteral("SelectionFrame"));
  }
  void TearDown() override { Store().remove(QStringLiteral("SelectionFrame")); }

  // Whether `open` brings up the guide; `answer` closes it. A guide that
  // does not open leaves nothing waiting for a later window.
  bool Opens(const std::function<void()>& open, const std::function<void(QWidget*)>& answer) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      poll.stop();
      opened = true;
      EXPECT_EQ(modal->windowTitle(), QStringLiteral("遊び方"));
      answer(modal);
      if (modal->isVisible()) {
        ADD_FAILURE() << "the guide stayed open";
        modal->close();
      }
    });
    poll.start();
    open();
    poll.stop();
    return opened;
  }
};

TEST_F(GuideTest, OpensByItselfOnceAtAFirstStartAndClosesOnReturnOrEscape) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}, {"1000 0000 0000 0000"}}));
  EXPECT_TRUE(Opens([&] { form_->game().ShowGuideOnFirstStart(); },
                    [](QWidget* guide) {
                      SaveShot(guide->grab(), "guide");
                      QTest::keyClick(guide, Qt::Key_Return);
                    }));
  EXPECT_TRUE(Store().value(QStringLiteral("GuideSeen")).toBool());
  EXPECT_FALSE(Opens([&] { form_->game().ShowGuideOnFirstStart(); }, [](QWidget* guide) { guide->close(); }));
  // From the Help menu whenever asked; Escape closes it too.
  EXPECT_TRUE(Opens([&] { form_->メニュー遊び方->trigger(); },
                    [](QWidget* guide) { QTest::keyClick(guide, Qt::Key_Escape); }));
}

TEST_F(GuideTest, StaysShutWhereThePlayerHasARecord) {
  StageDef played{"2100 0000 0000 0000"};
  played.yourMoves = 1;
  played.yourJumps = 1;
  played.solved = 1;
  played.notation = {"A-C"};
  ASSERT_NO_FATAL_FAILURE(OpenOn({played, {"1000 0000 0000 0000"}}));
  EXPECT_FALSE(Opens([&] { form_->game().ShowGuideOnFirstStart(); }, [](QWidget* guide) { guide->close(); }));
}

// The check box is the menu item: ticked, the option is on, ticked in the
// menu and kept; the play on the board is untouched.
TEST_F(GuideTest, ItsCheckBoxIsTheSelectionFrameOption) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}}));
  ClickOn(Ctl::Image1, 0);  // selected
  ASSERT_EQ(form_->game().SelectionFrame, 0);
  EXPECT_TRUE(Opens([&] { form_->メニュー遊び方->trigger(); },
                    [](QWidget* guide) {
                      auto* box = Child<QCheckBox>(guide, "FrameOption");
                      ASSERT_TRUE(box);
                      EXPECT_FALSE(box->isChecked());
                      box->setFocus();
                      QTest::keyClick(box, Qt::Key_Space);
                      QTest::keyClick(guide, Qt::Key_Return);
                    }));
  EXPECT_EQ(form_->game().SelectionFrame, 1);
  EXPECT_TRUE(form_->メニュー枠表示->isChecked());
  EXPECT_TRUE(Store().value(QStringLiteral("SelectionFrame")).toBool());
  EXPECT_EQ(form_->game().PieceSelected, 1);
  // Shown ticked the next time; left alone, nothing changes.
  EXPECT_TRUE(Opens([&] { form_->メニュー遊び方->trigger(); },
                    [](QWidget* guide) {
                      EXPECT_TRUE(Child<QCheckBox>(guide, "FrameOption")->isChecked());
                      QTest::keyClick(guide, Qt::Key_Escape);
                    }));
  EXPECT_EQ(form_->game().SelectionFrame, 1);
}

}  // namespace
}  // namespace veltrix
