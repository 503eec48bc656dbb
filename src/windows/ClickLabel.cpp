// SPDX-License-Identifier: MIT
#include "windows/ClickLabel.h"

#include "windows/Frame.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "windows/CellGrid.h"

namespace veltrix {

ClickLabel::ClickLabel(QWidget* parent, bool framed) : QLabel(parent), framed_(framed) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  // The frame is drawn by hand in black; QFrame would draw it in the text
  // colour. Keep the text inside it.
  if (framed_) setContentsMargins(1, 1, 1, 1);
}

void ClickLabel::SetButton(bool button) {
  if (button == IsButton()) return;
  if (!button && hasFocus()) focusNextChild();
  setFocusPolicy(button ? Qt::TabFocus : Qt::NoFocus);
}

void ClickLabel::SetNews(const QString& news) {
  if (news == news_) return;
  news_ = news;
  QAccessibleEvent described(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
}

void ClickLabel::SetPlate(const QColor& plate) {
  if (plate == plate_) return;
  plate_ = plate;
  update();
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  if (plate_.isValid()) QPainter(this).fillRect(rect().adjusted(1, 1, 0, 0), plate_);
  const bool ring = hasFocus() && KeyboardInUse(this);
  if (!IsButton()) QLabel::paintEvent(event);
  if (!framed_ && !ring && !IsButton()) return;
  QPainter painter(this);
  // A label that takes the focus draws its text through a text control of
  // its own in QLabel, not as the game's style draws texts: drawn here as
  // QLabel draws a plain text.
  if (IsButton())
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextForceLeftToRight,
                          palette(), isEnabled(), text(), foregroundRole());
  if (framed_) DrawSingleLineFrame(painter, rect());
  // The focus: a second line inside the frame, or round an unframed label.
  if (ring) DrawSingleLineFrame(painter, framed_ ? rect().adjusted(1, 1, -1, -1) : rect());
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (IsButton() && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
      (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) { click_.Press(*event); }

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, *this)) emit clicked();
}

}  // namespace veltrix
