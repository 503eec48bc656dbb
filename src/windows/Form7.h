// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <array>

#include "design/DialogDesign.h"

class QRadioButton;

namespace veltrix {

// The new-stage dialog: one option per difficulty, one to five stars.
// Writes Module1::NewStageStars on OK only; closed, it leaves it 0.
class Form7 : public QDialog {
  Q_OBJECT

 public:
  explicit Form7(QWidget* parent);

 private:
  void Command1_Click();

  std::array<QRadioButton*, design::form7::kChoices> Option;  // Option1..Option5, 1..5 stars
};

}  // namespace veltrix
