// SPDX-License-Identifier: MIT
// The texts the game writes as the player reads them on the real window:
// every message box and result line, written out here letter for letter
// (full-width letters and ideographic spaces included), never taken from
// the constants the game itself uses, so that a wrong letter there fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <new>
#include <vector>

#include "shared/Module1.h"
#include "windows/Form1.h"
#include "windows/PlayAids.h"

#include "ModalHelper.h"
#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::Child;
using testing::SaveShot;
using testing::StageDef;

class TextsTest : public testing::WindowTest {
 protected:
  // Stage 1 a lone face-down piece, stage 2 a pair that jumps to and fro
  // beside a piece that never turns, stage 3 solved by one jump and without
  // records, stage 4 solved in two jumps (A-I, B-L) beside a pair that jumps
  // to and fro, and as many more as make the library full.
  void SetUp() override {
    std::vector<StageDef> stages = {{"1000 0000 0000 0000"},
                                    {"2200 0000 0000 0001"},
                                    {"2100 0000 0000 0000", 5},
                                    {"2200 1010 0000 0000"}};
    stages.resize(kMaxStages, StageDef{"0210 0000 0000 0000"});
    ASSERT_NO_FATAL_FAILURE(OpenOn(stages));
  }

  void Click(const char* letters) {
    for (const char* c = letters; *c; ++c) ClickOn(Ctl::Image1, *c - 'A');
  }

  void ExpectMessagesAndResultLines(bool english);

  // ヒント, its search waited for.
  void Hint() {
    form_->メニューヒント->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->aids().Hints().Running(), 5000);
  }

  // The text and caption of the message box that `open` brings up, closed
  // with its OK button.
  QString MessageOf(const std::function<void()>& open, const char* what) {
    QString text;
    testing::AnswerModal(
        open,
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          ASSERT_TRUE(box) << what << ": not a message box";
          EXPECT_EQ(box->windowTitle(), QStringLiteral("VELTRIX")) << what;
          text = box->text();
          SaveShot(box->grab(), what);
          QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        },
        what);
    return text;
  }
};

// Each text in Japanese and, the language switched by its menu item, in
// English.
TEST_F(TextsTest, MessagesAndResultLinesReadAsWritten) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    if (english) {
      form_ = nullptr;
      ASSERT_NO_FATAL_FAILURE(SetUp());
      form_->メニュー言語->trigger();
    }
    ExpectMessagesAndResultLines(english);
  }
  form_->メニュー言語->trigger();  // Japanese again, for the tests after this one
}

void TextsTest::ExpectMessagesAndResultLines(bool english) {
  struct Case {
    const char* what;
    std::function<QString()> shown;
    const char* text;
    const char* inEnglish;
  };
  const Case cases[] = {
      {"cannot-jump", [&] { return MessageOf([&] { Click("A"); }, "cannot-jump"); },
       "この駒は他の駒を飛び越せません\n\n飛び越せる駒を選んで下さい",
       "This piece cannot jump over any other.\n\nChoose a piece that can jump."},
      {"bad-landing",
       [&] {
         ClickOn(Ctl::Label6);  // stage 2
         return MessageOf([&] { Click("AD"); }, "bad-landing");
       },
       "この駒はそこには行けません\n\n他の駒を飛び越して下さい",
       "This piece cannot land there.\n\nIt must jump over other pieces."},
      {"jump-limit",
       [&] {
         for (int i = 0; i < 49; ++i) Click("ACCA");
         return MessageOf([&] { Click("AC"); }, "jump-limit");
       },
       "いい加減にして\n\nやり直して下さい！", "That is quite enough jumping!\n\nStart the stage again!"},
      {"cleared",
       [&] {
         ClickOn(Ctl::Label6);  // stage 3
         Click("AC");
         SaveShot(form_->grab(), "texts-solved");
         return Text(Ctl::Label22);
       },
       "クリア\u3000おめでとう！", "Solved! Well done!"},
      {"best", [&] { return Text(Ctl::Label23); }, "Best solution!", "Best solution!"},
      {"your-record", [&] { return Text(Ctl::Label24); }, "あなたの記録更新！", "New personal best!"},
      {"stars", [&] { return Text(Ctl::Label8); }, "★★★★★", "★★★★★"},
      {"no-hint",
       [&] {
         ClickOn(Ctl::Label6);                        // stage 4
         for (int i = 0; i < 49; ++i) Click("ACCA");  // one jump left
         return MessageOf([&] { Hint(); }, "no-hint");
       },
       "ここからは残りのジャンプ数では解けません\n\n１手戻しかやり直しをして下さい",
       "It cannot be solved from here in the jumps left.\n\nUndo, or restart the stage."},
      {"hint-unsolvable",
       [&] {
         for (int k = 0; k < 3; ++k) ClickOn(Ctl::Label5);  // stage 1
         return MessageOf([&] { Hint(); }, "hint-unsolvable");
       },
       "この面はスタートから解けません", "This stage cannot be solved from its start."},
      {"hint-failed",
       [&] {
         form_->aids().Hints().UseSearch([](const HintQuery&) -> HintAnswer { throw std::bad_alloc(); });
         const QString said = MessageOf([&] { Hint(); }, "hint-failed");
         form_->aids().Hints().UseSearch(FindHint);
         return said;
       },
       "ヒントを探せませんでした\n\nもう一度お試し下さい",
       "The search for a hint failed.\n\nPlease try again."},
      {"editor-full", [&] { return MessageOf([&] { form_->メニューエディタ->trigger(); }, "editor-full"); },
       "これ以上面を作れません", "No more stages can be made."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shown(), QString::fromUtf8(english ? c.inEnglish : c.text)) << c.what;
}

TEST_F(TextsTest, PieceSetOptionsReadAsWritten) {
  const char* const options[][2] = {
      {"Option1", "カメ"}, {"Option2", "白黒"}, {"Option3", "動物"}, {"Option4", "お金"}};
  testing::AnswerModal([&] { form_->メニュー駒変更->trigger(); },
                       [&](QWidget* dialog) {
                         for (const auto& [name, text] : options)
                           EXPECT_EQ(Child<QRadioButton>(dialog, name)->text(), QString::fromUtf8(text))
                               << name;
                         dialog->close();
                       },
                       "the piece-set dialog");
}

}  // namespace
}  // namespace veltrix
