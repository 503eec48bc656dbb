// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>

#include "windows/LeftClick.h"

namespace veltrix {

// A text label as the game's windows draw it: text from the top edge of the
// box, optionally on an opaque ground with a one-pixel black frame. Every
// label reports clicks; only some are connected.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  ClickLabel(QWidget* parent, bool framed);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool framed_;
  LeftClick click_;
};

}  // namespace veltrix
