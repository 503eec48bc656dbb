// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QCheckBox;

namespace veltrix {

// The guide 遊び方 / How to play: short texts beside pictures of the pieces
// (a jump, a run of two), and the selection frame option as a check box.
// Return and Escape close it.
class Form5 : public QDialog {
  Q_OBJECT

 public:
  // framed: whether the check box starts ticked.
  Form5(QWidget* parent, bool framed);
  // The check box as the player left it.
  bool Framed() const;

 private:
  QCheckBox* frame_ = nullptr;
};

}  // namespace veltrix
