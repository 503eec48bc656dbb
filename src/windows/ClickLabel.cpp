#include "ClickLabel.h"

#include <QMouseEvent>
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
  // Filled edges, not a pen: a 1-pixel pen falls half outside the label at
  // a device pixel ratio of 2.
  QPainter painter(this);
  const QRect r = rect();
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

// A click is a press and a release of the left button on the label.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) emit clicked();
}

}  // namespace veltrix
