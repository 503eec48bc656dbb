#pragma once
#include <QDialog>

class QLabel;
class QTextEdit;
class QPushButton;

namespace veltrix {

class PixelPicture;

// The rules window: the goal and the rules of the puzzle, with pictures.
// Reads and writes nothing shared.
class Form3 : public QDialog {
  Q_OBJECT

 public:
  explicit Form3(QWidget* parent);

 private:
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  PixelPicture* Image1;
  PixelPicture* Image2;
  PixelPicture* Image3;
  PixelPicture* Image4;
  QTextEdit* Text1;
  QTextEdit* Text2;
  QPushButton* Command1;
};

}  // namespace veltrix
