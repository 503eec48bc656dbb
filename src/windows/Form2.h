#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrix {

// The stage-select dialog: the player types a stage number. Writes
// Module1::CurrentStage only for a number the library holds.
class Form2 : public QDialog {
  Q_OBJECT

 public:
  explicit Form2(QWidget* parent);

 private:
  void Command1_Click();

  QLabel* Label1;
  QLineEdit* Text1;
  QPushButton* Command1;
};

}  // namespace veltrix
