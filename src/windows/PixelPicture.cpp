// SPDX-License-Identifier: MIT
#include "windows/PixelPicture.h"

#include "windows/Frame.h"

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
  if (framed_) DrawSingleLineFrame(painter, rect());
}

void PixelPicture::mousePressEvent(QMouseEvent* event) { click_.Press(*event); }

void PixelPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, *this)) emit clicked();
}

}  // namespace veltrix
