// SPDX-License-Identifier: MIT
// The language item of the Options menu: the window speaks the other
// language at once, everything on it drawn again, the play untouched, and
// the next start remembers it. In English no text shows a Japanese
// character but the item's own caption.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include "shared/Module1.h"
#include "windows/CellGrid.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/Form3.h"
#include "windows/Form4.h"
#include "windows/Form5.h"

#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::SaveShot;
using testing::StageDef;

// A Japanese character: kana, ideographs, full-width forms, the ideographic
// space and punctuation.
bool HasJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// Every text a window shows: labels, buttons, options, frame captions, the
// rules' boxes, its caption; and, for the main window, its menus.
QStringList TextsOf(QWidget* window) {
  QStringList texts{window->windowTitle()};
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isHidden()) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* box = qobject_cast<QTextEdit*>(w)) texts << box->toPlainText();
    if (auto* frame = qobject_cast<QGroupBox*>(w)) texts << frame->title();
    texts << w->accessibleName();
  }
  for (QMenu* menu : window->findChildren<QMenu*>()) {
    texts << menu->title();
    for (QAction* item : menu->actions())
      if (item->objectName() != QStringLiteral("メニュー言語")) texts << item->text();
  }
  return texts;
}

class LanguageTest : public testing::WindowTest {
 protected:
  // Stage 1 solved by A over B to C, stage 2 a lone face-down piece.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}, {"1000 0000 0000 0000"}}));
  }
  void TearDown() override {
    if (CurrentLanguage() != Language::Japanese && form_) form_->メニュー言語->trigger();
    SetLanguage(Language::Japanese);
  }
  static QString Stored() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("veltrix"),
                     QStringLiteral("veltrix"))
        .value(QStringLiteral("Language"))
        .toString();
  }
};

TEST_F(LanguageTest, SwitchesAtOnceRedrawsEverythingAndIsRemembered) {
  ClickOn(Ctl::Image1, 0);
  ClickOn(Ctl::Image1, 2);  // solved: the result lines show
  ClickOn(Ctl::Image1, 0);  // nothing there: a beep, the board stays
  const QImage japanese = form_->ClientArea()->grab().toImage();
  ASSERT_EQ(Text(Ctl::Label22), QStringLiteral("クリア　おめでとう！"));

  form_->メニュー言語->trigger();
  SaveShot(form_->grab(), "english-solved");
  EXPECT_EQ(CurrentLanguage(), Language::English);
  EXPECT_EQ(Stored(), QStringLiteral("en"));
  struct Shown {
    Ctl control;
    const char* text;
  } shown[] = {
      {Ctl::Label3, "Stage"},           {Ctl::Label5, "BACK"},
      {Ctl::Label7, "Level"},           {Ctl::Label18, "Undo"},
      {Ctl::Label19, "Restart"},        {Ctl::Label22, "Solved! Well done!"},
      {Ctl::Label23, "Best solution!"}, {Ctl::Label24, "New personal best!"},
  };
  for (const Shown& s : shown) EXPECT_EQ(Text(s.control), QString::fromUtf8(s.text));
  EXPECT_EQ(Text(Ctl::Label1), QStringLiteral(" 1"));  // the play is untouched
  EXPECT_EQ(form_->game().JumpCount, 1);
  QStringList menus;
  for (QAction* menu : form_->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, (QStringList{QStringLiteral("Game"), QStringLiteral("Options"), QStringLiteral("Help")}));
  EXPECT_EQ(form_->メニュー面選択->text(), QStringLiteral("Choose a Stage…"));
  EXPECT_EQ(form_->メニュー戻し->text(), QStringLiteral("Undo"));
  EXPECT_EQ(form_->メニュー言語->text(), QStringLiteral("言語 / Language"));
  EXPECT_EQ(At(Ctl::Label1)->accessibleName(), QStringLiteral("Stage 1"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form_->Grid())->child(2)->text(QAccessible::Name),
            QStringLiteral("C: face-up"));
  EXPECT_EQ(At(Ctl::Label20)->accessibleName(), QStringLiteral("Jumps: 1"));
  const QStringList texts = TextsOf(form_.get());
  EXPECT_TRUE(texts.contains(QStringLiteral("Restart")) && texts.contains(QStringLiteral("Stage Editor")));
  for (const QString& text : texts) EXPECT_FALSE(HasJapanese(text)) << text.toStdString();

  // A refusal in English, then the next start in English too.
  ClickOn(Ctl::Label6);
  QString said;
  testing::AnswerModal([&] { ClickOn(Ctl::Image1, 0); },
                       [&](QWidget* modal) {
                         auto* box = qobject_cast<QMessageBox*>(modal);
                         ASSERT_TRUE(box);
                         said = box->text();
                         SaveShot(box->grab(), "english-refusal");
                         QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                       },
                       "refusal");
  EXPECT_EQ(said, QStringLiteral("This piece cannot jump over any other.\n\nChoose a piece that can jump."));
  SetLanguage(Language::Japanese);  // the start decides it again
  Open();
  EXPECT_EQ(CurrentLanguage(), Language::English);
  EXPECT_EQ(Text(Ctl::Label3), QStringLiteral("Stage"));

  // Back in Japanese: the window as it was drawn before any switch.
  form_ = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}, {"1000 0000 0000 0000"}}));
  form_->メニュー言語->trigger();
  EXPECT_EQ(Stored(), QStringLiteral("ja"));
  ClickOn(Ctl::Image1, 0);
  ClickOn(Ctl::Image1, 2);
  ClickOn(Ctl::Image1, 0);
  form_->メニュー言語->trigger();  // English, then Japanese again
  form_->メニュー言語->trigger();
  EXPECT_EQ(form_->ClientArea()->grab().toImage(), japanese);
}

// Every dialog in English: no Japanese character anywhere.
TEST_F(LanguageTest, DialogsInEnglishShowNoJapanese) {
  form_->メニュー言語->trigger();
  Module1::StageCount = 30;
  Form2 form2(nullptr);
  Form3 form3(nullptr);
  Form4 form4(nullptr);
  Form5 guide(nullptr, false);
  QStringList texts;
  for (QWidget* window : std::initializer_list<QWidget*>{&form2, &form3, &form4, &guide})
    texts << TextsOf(window);
  EXPECT_TRUE(texts.contains(QStringLiteral("Stage number, 1 to 30:")) &&
              texts.contains(QStringLiteral("Coins")));
  for (const QString& text : texts) EXPECT_FALSE(HasJapanese(text)) << text.toStdString();
  EXPECT_EQ(form3.windowTitle(), QStringLiteral("Rules"));
  EXPECT_EQ(form4.windowTitle(), QStringLiteral("Change Pieces"));
  EXPECT_EQ(guide.windowTitle(), QStringLiteral("How to play"));
}

}  // namespace
}  // namespace veltrix
