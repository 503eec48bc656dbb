#include "PixelPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace veltrix {

PixelPicture::PixelPicture(QWidget* parent, bool framed) : QWidget(parent), framed_(framed) {}

void PixelPicture::SetImage(const QImage& image) {
  if (image.cacheKey() == image_.cacheKey()) return;
  image_ = image;
  update();
}

void PixelPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect inner = framed_ ? rect().adjusted(1, 1, -1, -1) : rect();
  if (!image_.isNull()) painter.drawImage(inner, image_);
  if (framed_) {
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void PixelPicture::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

// A click is a press and a release of the left button on the control.
void PixelPicture::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

}  // namespace veltrix
