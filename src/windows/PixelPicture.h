// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>
#include <QWidget>

#include "windows/LeftClick.h"

namespace veltrix {

// A picture control: stretches its picture to fill the control with
// nearest-neighbour sampling, so pixel art stays crisp at any device pixel
// ratio. Optionally framed by a single line. Reports clicks.
class PixelPicture : public QWidget {
  Q_OBJECT

 public:
  PixelPicture(QWidget* parent, bool framed);
  void SetImage(const QImage& image);  // a null image leaves the control blank
  const QImage& Image() const { return image_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  bool framed_;
  LeftClick click_;
};

}  // namespace veltrix
