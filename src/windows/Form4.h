#pragma once
#include <QDialog>
#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace veltrix {

class PixelPicture;

// The piece-set dialog: one option per picture set, with each set's two
// pieces as previews. Writes Module1::PieceSet on OK only.
class Form4 : public QDialog {
  Q_OBJECT

 public:
  explicit Form4(QWidget* parent);

 private:
  void Command1_Click();

  QGroupBox* Frame1;
  std::array<QRadioButton*, 4> Option;  // Option1..Option4, sets 1..4
  std::array<PixelPicture*, 8> Image1;
  QPushButton* Command1;
};

}  // namespace veltrix
