// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Module1.h"
#include "windows/Dialogs.h"
#include "windows/Fonts.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/Form3.h"
#include "windows/Form4.h"
#include "windows/Form5.h"

#include "WindowTestSupport.h"

namespace veltrix {
namespace {

constexpr qreal kScales[] = {1.0, 1.5, 2.0};

// The widget alone, its ground and children included, as a screen of the
// given scale shows it.
QImage Render(QWidget* widget, qreal scale) {
  QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return image;
}

// The device pixels in which two renderings differ, and how much ink
// (summed difference in opacity and colour, 0 to 1 a pixel) lies there.
struct Ink {
  QRect box;
  double amount = 0;
  int darkPixels = 0;
};

Ink Difference(const QImage& a, const QImage& b) {
  Ink ink;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      if (d == 0) continue;
      ink.box |= QRect(x, y, 1, 1);
      ink.amount += d / 255.0;
      if (d >= 128) ++ink.darkPixels;
    }
  }
  return ink;
}

QRect DeviceRect(const QRect& logical, qreal scale) {
  const QRectF r(QPointF(logical.topLeft()) * scale, QSizeF(logical.size()) * scale);
  return r.toAlignedRect();
}

void Survey(const std::string& name, qreal scale, const QRect& ink, const QRect& room) {
  if (!qEnvironmentVariableIsSet("VELTRIX_TEXT_SURVEY")) return;
  std::printf("%-16s x%.1f ink %3d,%3d %3dx%-3d room %3d,%3d %3dx%d\n", name.c_str(), scale, ink.x(), ink.y(),
              ink.width(), ink.height(), room.x(), room.y(), room.width(), room.height());
}

::testing::AssertionResult Inside(const QRect& ink, const QRect& room) {
  if (!ink.isEmpty() && room.contains(ink)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "ink at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
         << ", room at " << room.x() << "," << room.y() << " " << room.width() << "x" << room.height();
}

// In English no text is made smaller for want of width: as its font sets
// it, it is no wider than its room, or, where the text begins past a mark
// of the control (an option's circle), than the room right of its ink
// (the Japanese layout lets a few ideographs shrink; a text may still
// shrink for want of height, as the Japanese do in the same boxes).
std::map<std::string, QString> japaneseTexts;  // by control, from the Japanese run

void ExpectWideEnoughInEnglish(const QFont& font, const QString& text, const QRect& ink, const QRect& room,
                               qreal scale, const std::string& name, bool pastAMark = false) {
  if (CurrentLanguage() == Language::Japanese) japaneseTexts[name] = text;
  // A text both languages share ("MOVE", a number) is the Japanese layout's.
  if (CurrentLanguage() != Language::English || japaneseTexts[name] == text) return;
  const QFontMetricsF metrics(font);
  qreal natural = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    natural = std::max(natural, metrics.tightBoundingRect(line).width());
  EXPECT_LE(natural * scale, (pastAMark ? room.right() - ink.left() : room.width()) + 2)
      << name << " \"" << text.toStdString() << "\" is made narrower to fit at scale " << scale;
}

// A label's text must show whole: rendered with room to spare around the
// label, so that nothing is clipped, all of its ink lies inside the box the
// text is drawn in, and a pixel clear of it where the label shows its box.
void ExpectLabelTextWhole(QLabel* label, const std::string& name) {
  if (label->text().trimmed().isEmpty() || label->isHidden()) return;
  const QRect place = label->geometry();
  const QMargins margins = label->contentsMargins();
  constexpr int kSlack = 8;
  label->setGeometry(place.adjusted(-kSlack, -kSlack, kSlack, kSlack));
  label->setContentsMargins(margins + QMargins(kSlack, kSlack, kSlack, kSlack));
  for (qreal scale : kScales) {
    const QString text = label->text();
    const QImage with = Render(label, scale);
    label->setText(QString());
    const QImage without = Render(label, scale);
    label->setText(text);
    const QRect ink = Difference(with, without).box;
    const int clear = label->autoFillBackground() ? static_cast<int>(std::lround(scale)) : 0;
    const QRect room = DeviceRect(label->contentsRect(), scale).adjusted(clear, clear, -clear, -clear);
    Survey(name, scale, ink, room);
    EXPECT_TRUE(Inside(ink, room)) << name << " \"" << text.toStdString() << "\" at scale " << scale;
    ExpectWideEnoughInEnglish(label->font(), text, ink, room, scale, name);
  }
  label->setContentsMargins(margins);
  label->setGeometry(place);
}

// Buttons, options and frame captions draw inside the control only: their
// ink must keep off its outermost pixels, past which it would be cut.
template <class Control>
void ExpectControlTextInside(Control* control, const std::string& name, QString (Control::*get)() const,
                             void (Control::*set)(const QString&)) {
  const QString text = (control->*get)();
  if (text.isEmpty() || control->isHidden()) return;
  for (qreal scale : kScales) {
    const QImage with = Render(control, scale);
    (control->*set)(QString());
    const QImage without = Render(control, scale);
    (control->*set)(text);
    const QRect ink = Difference(with, without).box;
    const QRect room = DeviceRect(control->rect(), scale).adjusted(1, 1, -1, -1);
    Survey(name, scale, ink, room);
    EXPECT_TRUE(Inside(ink, room)) << name << " \"" << text.toStdString() << "\" at scale " << scale;
    ExpectWideEnoughInEnglish(control->font(), text, ink, room, scale, name,
                              !qobject_cast<QPushButton*>(static_cast<QWidget*>(control)));
  }
}

void ExpectEveryTextWhole(QWidget* window, const std::string& windowName) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const std::string name = windowName + "." + widget->objectName().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget))
      ExpectLabelTextWhole(label, name);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      ExpectControlTextInside(button, name, &QAbstractButton::text, &QAbstractButton::setText);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
      ExpectControlTextInside(frame, name, &QGroupBox::title, &QGroupBox::setTitle);
  }
}

class TextLookTest : public testing::WindowTest {
 protected:
  void SetUp() override { OpenOnShippedLibrary(); }
  void ExpectEveryWindowsTextsWhole();
};

// Every text of every window, with the longest texts the game writes into
// the main window's labels, in each language (English through the menu
// item, which lays the main window out again).
TEST_F(TextLookTest, EveryTextShowsWholeInsideItsControlAtEveryScale) {
  for (const char* language : {"Japanese", "English"}) {
    SCOPED_TRACE(language);
    if (std::string_view(language) == "English") form_->メニュー言語->trigger();
    ExpectEveryWindowsTextsWhole();
  }
  form_->メニュー言語->trigger();
  EXPECT_EQ(CurrentLanguage(), Language::Japanese);
}

void TextLookTest::ExpectEveryWindowsTextsWhole() {
  form_->SetText(Ctl::Label1, 0, " 100");
  form_->SetText(Ctl::Label8, 0, "★★★★★");
  for (Ctl record : {Ctl::Label12, Ctl::Label13, Ctl::Label15, Ctl::Label16}) form_->SetText(record, 0, "99");
  form_->SetText(Ctl::Label20, 0, "99");
  form_->SetText(Ctl::Label17, 0, "A-CK");
  form_->SetText(Ctl::Label17, 1, "P-MJ");
  // The longest result line there is in each line, whatever the language.
  form_->SetText(Ctl::Label22, 0, veltrix::Text(Txt::ResultCleared));
  form_->SetText(Ctl::Label23, 0, veltrix::Text(Txt::ResultBest));
  form_->SetText(Ctl::Label24, 0, veltrix::Text(Txt::ResultYourRecord));
  for (Ctl shown : {Ctl::Label17, Ctl::Command1, Ctl::Command2}) form_->SetVisible(shown, 0, true);
  form_->SetVisible(Ctl::Label17, 1, true);
  ExpectEveryTextWhole(form_->ClientArea(), "Form1");
  // The other second line, after a hint.
  form_->SetText(Ctl::Label23, 0, veltrix::Text(Txt::ResultHintUsed));
  ExpectLabelTextWhole(qobject_cast<QLabel*>(At(Ctl::Label23)), "Form1.Label23");

  Module1::StageCount = 100;
  Form2 form2(nullptr);
  ExpectEveryTextWhole(&form2, "Form2");
  Form3 form3(nullptr);
  ExpectEveryTextWhole(&form3, "Form3");
  Form4 form4(nullptr);
  ExpectEveryTextWhole(&form4, "Form4");
  Form5 guide(nullptr, true);
  ExpectEveryTextWhole(&guide, "Form5");

  // The rules' text boxes: every line inside the box, clear of its edges.
  for (QTextEdit* box : form3.findChildren<QTextEdit*>()) {
    QWidget* viewport = box->viewport();
    const QColor ground = box->palette().color(QPalette::Base);
    for (qreal scale : kScales) {
      QImage plain((QSizeF(viewport->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
      plain.fill(ground);
      const QRect ink = Difference(Render(viewport, scale), plain).box;
      const QRect room = DeviceRect(viewport->rect(), scale).adjusted(1, 1, -1, -1);
      Survey("Form3." + box->objectName().toStdString(), scale, ink, room);
      EXPECT_TRUE(Inside(ink, room)) << box->objectName().toStdString() << " at scale " << scale;
    }
  }
}

// Every text grows with the window: its ink at scale 1.5 and 2 is that
// many times as wide and as high as at scale 1, within 5 %, or within the
// pixel that hinting at scale 1 may add or take, scaled, and one device
// pixel of antialiased edge (a short text such as "I"). A text made small
// enough for its box is made so by one factor at every scale.
TEST_F(TextLookTest, EveryTextScalesWithTheWindow) {
  form_->SetText(Ctl::Label1, 0, " 100");
  form_->SetText(Ctl::Label8, 0, "★★★★★");
  form_->SetText(Ctl::Label22, 0, "クリア　おめでとう！");
  form_->SetText(Ctl::Label24, 0, "あなたの記録更新！");
  Module1::StageCount = 100;
  Form2 form2(nullptr);
  std::vector<std::pair<std::string, QLabel*>> labels;
  for (QLabel* label : form_->ClientArea()->findChildren<QLabel*>())
    labels.emplace_back("Form1." + label->objectName().toStdString(), label);
  for (QLabel* label : form2.findChildren<QLabel*>())
    labels.emplace_back("Form2." + label->objectName().toStdString(), label);
  int measured = 0;
  for (const auto& [name, label] : labels) {
    if (label->text().isEmpty() || label->isHidden()) continue;
    const QString text = label->text();
    const auto ink = [&](qreal scale) {
      const QImage with = Render(label, scale);
      label->setText(QString());
      const QImage without = Render(label, scale);
      label->setText(text);
      return Difference(with, without).box;
    };
    const QRect one = ink(1.0);
    ASSERT_FALSE(one.isEmpty()) << name;
    for (qreal scale : {1.5, 2.0}) {
      const QRect scaled = ink(scale);
      const auto expectNear = [&](int got, int atOne, const char* what) {
        const double want = atOne * scale;
        EXPECT_NEAR(got, want, std::max(0.05 * want, scale + 1))
            << name << " \"" << text.toStdString() << "\" " << what << " at scale " << scale << ": " << got
            << " device pixels, " << atOne << " at scale 1";
      };
      expectNear(scaled.width(), one.width(), "width");
      expectNear(scaled.height(), one.height(), "height");
    }
    ++measured;
  }
  EXPECT_GE(measured, 30);  // the labels with a text, Label7 (難易度) among them
}

// The ink of a text in bold over the same text in the regular weight, at
// each scale, for a control whose text get and set read and write; shown is
// the part of it that draws the text.
void ExpectBoldKeepsItsWeight(QWidget* control, const std::function<QString()>& get,
                              const std::function<void(const QString&)>& set, QWidget* shown = nullptr) {
  if (!shown) shown = control;
  const QString text = get();
  const QFont bold = control->font();
  QFont regular = bold;
  regular.setBold(false);
  const auto ink = [&](const QFont& font, qreal scale) {
    control->setFont(font);
    const QImage with = Render(shown, scale);
    set(QString());
    const QImage without = Render(shown, scale);
    set(text);
    control->setFont(bold);
    return Difference(with, without);
  };
  double atOne = 0;
  for (qreal scale : kScales) {
    const Ink b = ink(bold, scale);
    const Ink r = ink(regular, scale);
    ASSERT_GT(r.amount, 0) << text.toStdString();
    const double ratio = b.amount / r.amount;
    if (scale == 1.0) atOne = ratio;
    if (qEnvironmentVariableIsSet("VELTRIX_TEXT_SURVEY"))
      std::printf("%-10s x%.1f bold/regular ink %.3f, dark pixels %.3f\n",
                  control->objectName().toLatin1().data(), scale, ratio,
                  double(b.darkPixels) / std::max(1, r.darkPixels));
    EXPECT_GT(ratio, 1.3) << text.toStdString() << " at scale " << scale;
    EXPECT_NEAR(ratio, atOne, 0.1 * atOne) << text.toStdString() << " at scale " << scale;
  }
}

// Bold reads as bold at every scale: the ink of bold text over regular stays
// as at scale 1. Qt's own synthetic bold thickens by a fixed number of device
// pixels, which at scale 2 left about a quarter more ink than regular where
// scale 1 has half as much more.
TEST_F(TextLookTest, BoldKeepsItsWeightAtEveryScale) {
  form_->SetText(Ctl::Label22, 0, "クリア　おめでとう！");
  for (Ctl control : {Ctl::Label3, Ctl::Label5, Ctl::Label9, Ctl::Label18, Ctl::Label22}) {
    auto* label = qobject_cast<QLabel*>(At(control));
    ASSERT_TRUE(label);
    ExpectBoldKeepsItsWeight(
        label, [label] { return label->text(); }, [label](const QString& t) { label->setText(t); });
  }
  Module1::StageCount = 30;
  Form2 form2(nullptr);
  auto* entry = form2.findChild<QLineEdit*>(QStringLiteral("Text1"));
  ASSERT_TRUE(entry);
  entry->setText(QStringLiteral("12"));
  ExpectBoldKeepsItsWeight(
      entry, [entry] { return entry->text(); }, [entry](const QString& t) { entry->setText(t); });
  auto* ok = form2.findChild<QAbstractButton*>(QStringLiteral("Command1"));
  ASSERT_TRUE(ok);
  ExpectBoldKeepsItsWeight(
      ok, [ok] { return ok->text(); }, [ok](const QString& t) { ok->setText(t); });
  Form3 form3(nullptr);
  auto* rules = form3.findChild<QTextEdit*>(QStringLiteral("Text2"));
  ASSERT_TRUE(rules);
  ExpectBoldKeepsItsWeight(
      rules, [rules] { return rules->toPlainText(); },
      [rules](const QString& t) {
        // Through a cursor, which keeps the line spacing: only the text differs.
        QTextCursor all(rules->document());
        all.select(QTextCursor::Document);
        all.insertText(t);
      },
      rules->viewport());
}

// Where a stand-in with a bold face of its own is installed, it goes first.

// A style whose theme puts icons on dialog buttons, as desktop themes do.
class IconButtonStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

TEST_F(TextLookTest, MessageBoxButtonsCarryNoIcon) {
  const QString before = QApplication::style()->name();
  QApplication::setStyle(new IconButtonStyle(before));
  const auto expectPlain = [](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_TRUE(box->buttons().front()->icon().isNull()) << box->windowTitle().toStdString();
    box->close();
  };
  testing::AnswerModal([&] { form_->Message("この駒はそこには行けません"); }, expectPlain, "a refusal");
  testing::AnswerModal([&] { RunDialog(Dialog::Version, form_.get()); }, expectPlain, "the version box");
  // The stand-in style does give buttons icons: the check above means something.
  QMessageBox themed(QMessageBox::NoIcon, QStringLiteral("VELTRIX"), QStringLiteral("x"), QMessageBox::Ok);
  EXPECT_FALSE(themed.button(QMessageBox::Ok)->icon().isNull());
  QApplication::setStyle(before);
}

}  // namespace
}  // namespace veltrix
