// SPDX-License-Identifier: MIT
#pragma once
#include <QLineEdit>
#include <QProxyStyle>
#include <QTextEdit>

class QPainter;

namespace veltrix {

// Device pixels to a logical pixel for what painter draws: the screen's
// scale, or that of the image a widget is rendered into.
qreal PixelScale(const QPainter& painter);

// Whether text in font is drawn from the glyph outlines: a bold that the
// font has no face for, drawn at a scale above 1. Qt's glyph cache thickens
// such glyphs by a fixed number of device pixels, so scaled text looks
// nearly regular; the outlines thicken with the scale.
bool DrawsTextAsOutlines(const QFont& font, qreal scale);

// Draws text with the painter's font and pen inside rect, aligned as flags
// say, then moved the fewest device pixels that put all of its ink inside
// rect, a logical pixel clear of the edges where there is room and always
// in a visible box. Ink that does not fit is drawn just small enough, by
// the same factor at every scale: the font's ideographs fill more of their
// line than the design's font, and some boxes of the design are lower than
// the line.
void DrawGameText(QPainter& painter, const QRect& rect, int flags, const QString& text, bool visibleBox);

// The windows' style: every item text (labels, buttons, options, captions)
// is drawn by DrawGameText, and dialog buttons carry no icons.
class GameStyle : public QProxyStyle {
  Q_OBJECT

 public:
  static GameStyle* Instance();

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
  // A push button focused from the keyboard shows a black line inside its
  // bevel, as the game's labels used as buttons do.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;

 private:
  explicit GameStyle(const QString& baseKey);
};

// Gives root and every widget under it the game's style.
void UseGameStyle(QWidget* root);

// A multi-line text box whose text is drawn like the labels' on a scaled
// screen.
class GameTextBox : public QTextEdit {
  Q_OBJECT

 public:
  explicit GameTextBox(QWidget* parent) : QTextEdit(parent) {}

  // Moves the text down and right, by the document's margins, just enough
  // that the ink of its first line and column keeps a pixel clear of the
  // box. Call after the text and its line spacing are set.
  void KeepInkInside();

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A one-line entry box whose text, on a scaled screen, is drawn over again
// from the outlines, like the labels'. The box draws its text, selection
// and cursor itself and tells only where its cursor stands.
class GameLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit GameLineEdit(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool composing_ = false;  // an input method's text stands in the box
};

}  // namespace veltrix
