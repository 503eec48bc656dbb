// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <ostream>

#include "shared/Module1.h"
#include "shared/cells.h"
#include "windows/Dialogs.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"

#include "ModalHelper.h"
#include "WindowTestSupport.h"

// Lets failures show points as numbers.
inline void PrintTo(const QPoint& point, std::ostream* os) {
  *os << "(" << point.x() << ", " << point.y() << ")";
}

namespace veltrix {
namespace {

using testing::Child;

// A stand-in for the main window: a plain window with a frame. The dialogs
// talk only through Module1, so no game stands behind it, and each case sets
// the globals it starts from.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.setGeometry(300, 200, 644, 555);
    main_.show();
    Module1::StageCount = 30;
    Module1::CurrentStage = 3;
    Module1::PieceSet = 1;
  }

  // Opens the dialog through RunDialog and hands it to answer, which must
  // close it. Fails, and closes it, when answer leaves it open.
  void Open(Dialog dialog, const std::function<void(QWidget*)>& answer) {
    testing::AnswerModal([&] { RunDialog(dialog, &main_); }, answer, "the dialog");
  }

  QWidget main_;
};

// --- Form2 -------------------------------------------------------------------

enum class Confirm { Enter, ClickOk, CloseBox };

struct EntryCase {
  const char* typed;
  Confirm confirm;
  std::int32_t expectedStage;
};

TEST_F(DialogTest, StageSelectSetsTheStageOnlyForAValidConfirmedEntry) {
  const EntryCase cases[] = {
      {"7", Confirm::Enter, 7},     {"12abc", Confirm::ClickOk, 12},
      {"１２", Confirm::Enter, 12},  // as a Japanese input method types it
      {"31", Confirm::Enter, 3},     // refused: the stage stays
      {"", Confirm::Enter, 3},      {"7", Confirm::CloseBox, 3},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Module1::CurrentStage = 3;
    Open(Dialog::StageSelect, [&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("パズル面選択"));
      EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("入力(0～ 30)"));
      auto* entry = Child<QLineEdit>(dialog, "Text1");
      ASSERT_TRUE(entry);
      EXPECT_TRUE(entry->text().isEmpty());
      EXPECT_EQ(dialog->focusWidget(), entry);
      EXPECT_EQ(entry->nextInFocusChain(), Child<QPushButton>(dialog, "Command1"));
      const QString typed = QString::fromUtf8(c.typed);
      bool ascii = true;
      for (QChar ch : typed) ascii = ascii && ch.unicode() < 0x80;
      if (ascii) {
        QTest::keyClicks(entry, typed);
      } else {
        // An input method hands over what was composed in one piece.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(entry, &commit);
        EXPECT_EQ(entry->text(), typed);
      }
      switch (c.confirm) {
        case Confirm::Enter: QTest::keyClick(entry, Qt::Key_Return); break;
        case Confirm::ClickOk:
          QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
          break;
        case Confirm::CloseBox: dialog->close(); break;
      }
    });
    EXPECT_EQ(Module1::CurrentStage, c.expectedStage);
    EXPECT_EQ(Module1::StageCount, 30);
  }
}

TEST_F(DialogTest, StageSelectWithAnEmptyLibraryRefusesEveryEntry) {
  Module1::StageCount = 0;
  Module1::CurrentStage = 1;
  Open(Dialog::StageSelect, [](QWidget* dialog) {
    EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("入力(0～ 0)"));
    QTest::keyClicks(Child<QLineEdit>(dialog, "Text1"), QStringLiteral("1"));
    QTest::keyClick(Child<QLineEdit>(dialog, "Text1"), Qt::Key_Return);
  });
  EXPECT_EQ(Module1::CurrentStage, 1);
}

// --- Form3 -------------------------------------------------------------------

TEST_F(DialogTest, RulesWindowShowsGoalAndRulesLineByLine) {
  const QString goal = QStringLiteral(
      "●目的\n"
      "・お腹を見せて裏返っているカメをみんな起こして\n"
      "\u3000甲らが上になるようにしてあげます。\n"
      "・全員甲らが上になればオーケー。１匹でもお腹\n"
      "\u3000が上になってはいけません。\n");
  const QString rules = QStringLiteral(
      "●ルール\n"
      "・カメはタテ・ヨコ・ナナメの隣\n"
      "\u3000にいるカメを飛び越えること\n"
      "\u3000ができます。\n"
      "・飛び越されたカメはひっくり\n"
      "\u3000返します。お腹が上のカメ\n"
      "\u3000は甲らを上に、甲らが上に\n"
      "\u3000なっているカメはお腹が上\n"
      "\u3000になります。\n"
      "・隣にカメがいない場合は、\n"
      "\u3000飛び越せないので動けませ\n"
      "\u3000ん。飛び越す場合だけ動け\n"
      "\u3000るのです。\n"
      "・２匹並んでいるカメも一度に\n"
      "\u3000飛び越すことができます。\n");
  Open(Dialog::Rules, [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ルールの説明"));
    EXPECT_EQ(dialog->size(), QSize(378, 469));
    EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("VELTRIX"));
    EXPECT_EQ(Child<QTextEdit>(dialog, "Text1")->toPlainText(), goal);
    EXPECT_EQ(Child<QTextEdit>(dialog, "Text2")->toPlainText(), rules);
    QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
  });
  EXPECT_EQ(Module1::CurrentStage, 3);
  EXPECT_EQ(Module1::PieceSet, 1);
}

// --- Form4 -------------------------------------------------------------------

struct PieceSetCase {
  std::int32_t before;
  int checkedAtOpen;  // option number
  int choose;         // option to click, 0 for none
  bool ok;            // OK, or the close box
  std::int32_t after;
};

TEST_F(DialogTest, PieceSetOkTakesTheChosenOptionAndTheCloseBoxKeepsTheSet) {
  const PieceSetCase cases[] = {
      {3, 3, 0, true, 3},  {1, 1, 2, true, 2}, {2, 2, 4, true, 4}, {4, 4, 1, true, 1},
      {3, 3, 4, false, 3}, {7, 1, 0, true, 1},  // an unknown set leaves the first option chosen
      {0, 1, 3, false, 0},
  };
  for (const PieceSetCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.before << ", option " << c.choose);
    Module1::PieceSet = c.before;
    Open(Dialog::PieceSet, [&](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("駒の変更"));
      EXPECT_EQ(Child<QGroupBox>(dialog, "Frame1")->title(), QStringLiteral("駒を選んで下さい"));
      for (int n = 1; n <= 4; ++n) {
        auto* option = Child<QRadioButton>(dialog, qPrintable(QStringLiteral("Option%1").arg(n)));
        ASSERT_TRUE(option);
        EXPECT_EQ(option->isChecked(), n == c.checkedAtOpen) << "Option" << n;
      }
      if (c.choose) {
        auto* option = Child<QRadioButton>(dialog, qPrintable(QStringLiteral("Option%1").arg(c.choose)));
        QTest::mouseClick(option, Qt::LeftButton);
        EXPECT_TRUE(option->isChecked());
      }
      if (c.ok)
        QTest::mouseClick(Child<QPushButton>(dialog, "Command1"), Qt::LeftButton);
      else
        dialog->close();
    });
    EXPECT_EQ(Module1::PieceSet, c.after);
  }
}

// Frame1 reads as a captioned frame: its own fill, one black line round it,
// and the caption standing on the top line, which breaks behind it.
TEST_F(DialogTest, PieceSetFrameIsFilledLinedAndCaptionedOnItsTopLine) {
  Open(Dialog::PieceSet, [](QWidget* dialog) {
    auto* frame = Child<QGroupBox>(dialog, "Frame1");
    ASSERT_TRUE(frame);
    QImage image(frame->size(), QImage::Format_RGB32);
    frame->render(&image, QPoint(), QRegion(),
                  QWidget::DrawWindowBackground);  // without the options and pictures
    testing::SaveShot(QPixmap::fromImage(image), "form4-frame");
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fill = qRgb(0xFF, 0xFF, 0xC0);
    const int w = image.width();
    const int h = image.height();
    EXPECT_EQ(image.pixel(w / 2, h / 2), fill);
    EXPECT_EQ(image.pixel(w / 2, h - 1), black);
    EXPECT_EQ(image.pixel(0, h / 2), black);
    EXPECT_EQ(image.pixel(w - 1, h / 2), black);
    EXPECT_EQ(image.pixel(w / 2, h - 2), fill);

    // The top line: the first row that is black at both ends.
    int line = -1;
    for (int y = 0; y < h / 2 && line < 0; ++y) {
      if (image.pixel(2, y) == black && image.pixel(w - 3, y) == black) line = y;
    }
    ASSERT_GT(line, 0) << "no top line";
    EXPECT_EQ(image.pixel(0, line - 1), fill) << "the side lines start at the top line";
    // Along the line, a gap; the caption's ink lies in it, above and below.
    int gapStart = -1;
    int gapEnd = -1;
    for (int x = 0; x < w; ++x) {
      if (image.pixel(x, line) == black) continue;
      if (gapStart < 0) gapStart = x;
      gapEnd = x;
    }
    ASSERT_GT(gapStart, 0) << "the top line is not broken";
    bool inkAbove = false;
    bool inkBelow = false;
    for (int x = gapStart; x <= gapEnd; ++x) {
      for (int y = 0; y < h / 4; ++y) {
        if (image.pixel(x, y) == fill) continue;
        EXPECT_TRUE(x > gapStart && x < gapEnd) << "the caption touches the line at " << x << "," << y;
        (y < line ? inkAbove : inkBelow) = true;
      }
    }
    EXPECT_TRUE(inkAbove && inkBelow) << "the caption does not stand on the line";
    dialog->close();
  });
}

// The pieces shown in Form4's previews and beside the rules come from the
// picture list, which is compiled in. The numbers stand written out, so
// that they check PictureFor as well.
TEST_F(DialogTest, PiecePicturesComeFromThePictureList) {
  const PictureList& list = PictureList::コマ();
  for (int n = 1; n <= kPictureCount; ++n) ASSERT_FALSE(list.Picture(n).isNull()) << "picture " << n;
  const int previews[8] = {2, 3, 7, 8, 12, 13, 17, 18};
  Open(Dialog::PieceSet, [&](QWidget* dialog) {
    for (int i = 0; i < 8; ++i) {
      auto* preview = Child<PixelPicture>(dialog, qPrintable(QStringLiteral("Image1_%1").arg(i)));
      ASSERT_TRUE(preview);
      EXPECT_EQ(preview->Image(), list.Picture(previews[i])) << "Image1(" << i << ")";
    }
    dialog->close();
  });
  Open(Dialog::Rules, [&](QWidget* dialog) {
    EXPECT_EQ(Child<PixelPicture>(dialog, "Image2")->Image(), list.Picture(2));
    EXPECT_EQ(Child<PixelPicture>(dialog, "Image3")->Image(), list.Picture(3));
    dialog->close();
  });
}

// --- version box ---------------------------------------------------------------

TEST_F(DialogTest, VersionBoxOffersOnlyOkAndChangesNothing) {
  Open(Dialog::Version, [](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    const QStringList lines = box->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("「VELTRIX」 by "))) << lines[0].toStdString();
    EXPECT_GT(lines[0].size(), QStringLiteral("「VELTRIX」 by ").size());
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_FALSE(lines[2].isEmpty());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  EXPECT_EQ(Module1::StageCount, 30);
  EXPECT_EQ(Module1::CurrentStage, 3);
  EXPECT_EQ(Module1::PieceSet, 1);
}

// --- placement ---------------------------------------------------------------------

TEST_F(DialogTest, EachDialogOpensWhereTheMainWindowIsNow) {
  for (Dialog dialog : {Dialog::StageSelect, Dialog::Rules, Dialog::PieceSet}) {
    SCOPED_TRACE(static_cast<int>(dialog));
    // The second place lies partly off the screen: the dialog follows and is
    // not pulled back.
    for (QPoint place : {QPoint(300, 200), QPoint(-500, 1000)}) {
      main_.move(place);
      QApplication::processEvents();
      // Left edge at the middle of the outer width, top edge a tenth of the
      // outer height down with the remainder dropped (an outer height of 555
      // or, offscreen, 559 gives 55, not 56).
      const QRect outer = main_.frameGeometry();
      const QPoint expected(outer.x() + outer.width() / 2, outer.y() + outer.height() / 10);
      std::optional<QPoint> at;
      Open(dialog, [&](QWidget* modal) {
        at = modal->frameGeometry().topLeft();
        modal->close();
      });
      EXPECT_EQ(at, expected) << "main window at " << place.x() << ", " << place.y();
    }
  }
}

}  // namespace
}  // namespace veltrix
