// SPDX-License-Identifier: MIT
#include "windows/ClickLabel.h"

#include "windows/Frame.h"

#include <QPainter>

namespace veltrix {

ClickLabel::ClickLabel(QWidget* parent, bool framed) : QLabel(parent), framed_(framed) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  // The frame is drawn by hand in black; QFrame would draw it in the text
  // colour. Keep the text inside it.
  if (framed_) setContentsMargins(1, 1, 1, 1);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!framed_) return;
  QPainter painter(this);
  DrawSingleLineFrame(painter, rect());
}

void ClickLabel::mousePressEvent(QMouseEvent* event) { click_.Press(*event); }

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, *this)) emit clicked();
}

}  // namespace veltrix
