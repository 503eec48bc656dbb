// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

#include "design/MarkDesign.h"
#include "shared/cells.h"

namespace veltrix {

// The marks drawn over the board (Screen::SetCellMarks): the frame of the
// selected piece, a ring on each landing cell, the hint's disc and the
// keyboard cursor. A glass over the sixteen cells that takes no clicks and is
// hidden while it has nothing to draw, so the board stays as designed.
class SelectionFrame : public QWidget {
 public:
  // board: the rectangle of the sixteen cells in the parent, 4 x 4 cells.
  SelectionFrame(QWidget* parent, const QRect& board);
  void SetMarks(int cell, int marks);
  int Marks(int cell) const { return marks_[cell]; }

  // The two tones (design/MarkDesign.h), which the contrast test checks.
  static constexpr QRgb kDark = design::marks::kDark;
  static constexpr QRgb kLight = design::marks::kLight;

  // One cell as drawn: its picture scaled to `size` pixels with the marks
  // over it (for the tests and the screenshots).
  static QImage Compose(const QImage& picture, int marks, int size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static void Paint(QPainter& painter, const QRect& cell, int marks);
  int marks_[kCells] = {};
};

}  // namespace veltrix
