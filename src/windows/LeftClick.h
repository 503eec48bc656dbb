// SPDX-License-Identifier: MIT
#pragma once
#include <QMouseEvent>
#include <QWidget>

namespace veltrix {

// The click of the game's labels and pictures: a press and a release of the
// left button, the release inside the control. The control keeps both
// events, so none reaches the window beneath.
class LeftClick {
 public:
  void Press(QMouseEvent& event) {
    pressed_ = event.button() == Qt::LeftButton;
    event.accept();
  }
  // Whether this release ends a click on control.
  bool Release(QMouseEvent& event, const QWidget& control) {
    const bool click =
        pressed_ && event.button() == Qt::LeftButton && control.rect().contains(event.position().toPoint());
    pressed_ = false;
    event.accept();
    return click;
  }

 private:
  bool pressed_ = false;
};

}  // namespace veltrix
