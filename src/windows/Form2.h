// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QLineEdit;

namespace veltrix {

// The stage-select dialog: the player types a stage number. Writes
// Module1::CurrentStage only for a number the library holds.
class Form2 : public QDialog {
  Q_OBJECT

 public:
  explicit Form2(QWidget* parent);

 private:
  void Command1_Click();

  QLineEdit* Text1;
};

}  // namespace veltrix
