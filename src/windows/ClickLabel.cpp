#include "windows/ClickLabel.h"

#include "windows/Frame.h"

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
  QPainter painter(this);
  DrawSingleLineFrame(painter, rect());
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
