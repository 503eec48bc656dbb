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
  // The whole control, frame included: a 32-pixel picture in a 64-pixel cell
  // then scales by exactly 2, and every picture pixel stays square.
  if (!image_.isNull()) painter.drawImage(rect(), image_);
  if (framed_) {
    // Filled edges, not a pen: a 1-pixel pen falls half outside the control
    // at a device pixel ratio of 2.
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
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
