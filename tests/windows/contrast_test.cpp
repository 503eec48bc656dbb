// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "shared/Module1.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/Form3.h"
#include "windows/Form4.h"
#include "windows/Form5.h"
#include "windows/Form6.h"
#include "windows/Form7.h"

#include "Wcag.h"
#include "WindowTestSupport.h"

namespace veltrix {
namespace {

using testing::wcag::Contrast;
using testing::wcag::kVisionNames;
using testing::wcag::kVisions;

// One text as drawn: the pixel of its ink that stands farthest from its
// ground, the ground (the commonest pixel of its box), and their contrast
// under each vision.
struct Drawn {
  QString what;
  QRgb ink = 0, ground = 0;
  double ratio[4] = {};
  double Worst() const { return *std::min_element(std::begin(ratio), std::end(ratio)); }
};

// The box a widget draws its text in, in its own coordinates; empty for a
// widget that shows no text.
QRect TextBox(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w))
    return label->text().trimmed().isEmpty() ? QRect() : label->contentsRect().adjusted(1, 1, -1, -1);
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (button->text().trimmed().isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    if (qobject_cast<QRadioButton*>(w))
      return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    if (qobject_cast<QCheckBox*>(w))
      return button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  }
  if (auto* box = qobject_cast<QTextEdit*>(w))
    return box->toPlainText().trimmed().isEmpty() ? QRect()
                                                  : box->viewport()->geometry().adjusted(2, 2, -2, -2);
  return {};
}

// Every text of a window but the cells' letters.
std::vector<Drawn> TextsOf(QWidget* window) {
  const QImage shot = window->grab().toImage();
  const double dpr = shot.devicePixelRatio();
  std::vector<Drawn> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // A control that is off (Form6's 削除 with no stage chosen) asks for no
    // contrast, as WCAG has it.
    if (!w->isVisibleTo(window) || !w->isEnabled() || w->objectName() == QStringLiteral("Label2")) continue;
    const QRect box = TextBox(w);
    if (box.isEmpty()) continue;
    const QRect at(QPoint(w->mapTo(window, box.topLeft()) * dpr), box.size() * dpr);
    QHash<QRgb, int> count;
    for (int y = at.top(); y <= at.bottom(); ++y)
      for (int x = at.left(); x <= at.right(); ++x) ++count[shot.pixel(x, y)];
    Drawn d;
    d.what = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    int most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
      if (it.value() > most) most = it.value(), d.ground = it.key();
    double farthest = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
      if (const double c = Contrast(it.key(), d.ground); c > farthest) farthest = c, d.ink = it.key();
    for (auto v : kVisions) d.ratio[v] = Contrast(d.ink, d.ground, v);
    out.push_back(d);
  }
  return out;
}

double Hue(QRgb rgb) { return QColor(rgb).hsvHueF() * 360; }

class ContrastTest : public testing::WindowTest {
 protected:
  void TearDown() override {
    if (form_ && Module1::ClearText == 1) form_->メニュー文字表示->trigger();
  }
  void Print(const char* window, const std::vector<Drawn>& off, const std::vector<Drawn>& on) {
    for (std::size_t k = 0; k < on.size(); ++k)
      std::printf("%-8s %-10s off %5.2f:1 (worst of four %5.2f)  on %5.2f:1 (worst %5.2f)  %06X -> %06X\n",
                  window, qPrintable(on[k].what), off[k].ratio[0], off[k].Worst(), on[k].ratio[0],
                  on[k].Worst(), off[k].ink & 0xFFFFFF, on[k].ink & 0xFFFFFF);
  }
  // Off and on: every text at 4.5:1 or more with the option, under each
  // vision, its hue within 30 degrees of the designed one.
  void Check(const char* window, const std::vector<Drawn>& off, const std::vector<Drawn>& on) {
    ASSERT_EQ(off.size(), on.size()) << window;
    ASSERT_FALSE(on.empty()) << window;
    Print(window, off, on);
    for (std::size_t k = 0; k < on.size(); ++k) {
      for (auto v : kVisions)
        EXPECT_GE(on[k].ratio[v], 4.5) << window << " " << qPrintable(on[k].what) << ", " << kVisionNames[v];
      if (QColor(off[k].ink).hsvSaturationF() > 0.2) {
        const double turn = std::abs(Hue(on[k].ink) - Hue(off[k].ink));
        EXPECT_LE(std::min(turn, 360 - turn), 30) << window << " " << qPrintable(on[k].what);
      }
    }
  }
};

// The main window in play with every text it has (a solved stage: records,
// move list, result lines), then in the editor, the option off and on.
TEST_F(ContrastTest, EveryTextStandsOutWithTheOptionOn) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000", 3}}));
  ClickOn(Ctl::Image1, 0);
  ClickOn(Ctl::Image1, 2);
  ASSERT_EQ(form_->game().SolvedNow, 1);
  const QImage before = form_->grab().toImage();
  QWidget* client = form_->ClientArea();
  const std::vector<Drawn> off = TextsOf(client);
  form_->メニュー文字表示->trigger();
  EXPECT_TRUE(form_->メニュー文字表示->isChecked());
  testing::SaveShot(form_->grab(), "clear-text-on");
  Check("Form1", off, TextsOf(client));
  form_->メニュー文字表示->trigger();
  // Off again, the window is the image it was.
  EXPECT_EQ(form_->grab().toImage(), before);

  form_->メニューエディタ->trigger();
  ClickOn(Ctl::Image1, 5);
  const std::vector<Drawn> editorOff = TextsOf(client);
  form_->メニュー文字表示->trigger();
  Check("editor", editorOff, TextsOf(client));
  form_->メニュー文字表示->trigger();
  form_->game().Command2_Click();  // DEL: back to the stage

  // The dialogs, made as each opening makes them.
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> dialogs = {
      {"Form2", [&] { return std::make_unique<Form2>(form_.get()); }},
      {"Form3", [&] { return std::make_unique<Form3>(form_.get()); }},
      {"Form4", [&] { return std::make_unique<Form4>(form_.get()); }},
      {"Form5", [&] { return std::make_unique<Form5>(form_.get(), false); }},
      {"Form6", [&] { return std::make_unique<Form6>(form_->game(), form_.get()); }},
      {"Form7", [&] { return std::make_unique<Form7>(form_.get()); }},
  };
  for (const auto& [name, make] : dialogs) {
    auto dialog = make();
    dialog->show();
    const std::vector<Drawn> dialogOff = TextsOf(dialog.get());
    dialog.reset();
    form_->メニュー文字表示->trigger();
    dialog = make();
    dialog->show();
    Check(name, dialogOff, TextsOf(dialog.get()));
    dialog.reset();
    form_->メニュー文字表示->trigger();
  }
}

// The letters on the cells: black on the pixels under each letter's box
// (the cell's own line left out), on every picture of every set; with the
// option on they stand on their plates.
TEST_F(ContrastTest, EveryLetterStandsOutOnEveryPictureWithTheOptionOn) {
  ASSERT_NO_FATAL_FAILURE(OpenOn({{"2100 0000 0000 0000"}}));
  QWidget* client = form_->ClientArea();
  const double dpr = form_->devicePixelRatio();
  for (bool on : {false, true}) {
    if (on) form_->メニュー文字表示->trigger();
    double worst[4] = {99, 99, 99, 99};
    for (int set = 1; set <= 4; ++set)
      for (std::int32_t code = kEmpty; code <= kSelectedFaceUp; ++code) {
        for (int i = 0; i < kCells; ++i) form_->SetPicture(i, PictureFor(set, code));
        for (int i = 0; i < kCells; ++i) form_->SetText(Ctl::Label2, i, "");
        const QImage ground = client->grab().toImage();
        form_->game().ShowCellLetters();
        const QImage lettered = client->grab().toImage();
        for (int i = 0; i < kCells; ++i) {
          QWidget* letter = At(Ctl::Label2, i);
          const QRect box(QPoint(letter->mapTo(client, QPoint(1, 1)) * dpr),
                          (letter->size() - QSize(1, 1)) * dpr);
          QRgb ink = 0;
          double farthest = 0;
          for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
              if (const double c = Contrast(lettered.pixel(x, y), ground.pixel(x, y)); c > farthest)
                farthest = c, ink = lettered.pixel(x, y);
          ASSERT_GT(farthest, 1.5) << "no ink on cell " << i;
          for (auto v : kVisions)
            for (int y = box.top(); y <= box.bottom(); ++y)
              for (int x = box.left(); x <= box.right(); ++x)
                worst[v] = std::min(worst[v], Contrast(ink, ground.pixel(x, y), v));
        }
      }
    for (auto v : kVisions) {
      std::printf("letters, option %-3s %-13s lowest contrast against their box %5.2f:1\n", on ? "on" : "off",
                  kVisionNames[v], worst[v]);
      if (on) {
        EXPECT_GE(worst[v], 4.5) << kVisionNames[v];
      }
    }
  }
}

}  // namespace
}  // namespace veltrix
