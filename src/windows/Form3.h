// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace veltrix {

// The rules window: the goal and the rules of the puzzle, with pictures.
// Reads and writes nothing shared.
class Form3 : public QDialog {
  Q_OBJECT

 public:
  explicit Form3(QWidget* parent);
};

}  // namespace veltrix
