// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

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

  // Dark enough against every picture and the window, light lines to part
  // it from dark art: the colours the contrast test checks.
  static constexpr QRgb kDark = 0x000000;
  static constexpr QRgb kLight = 0xFFFFFF;
  // Widths in pixels of a 64-pixel cell (scaled with the cell).
  static constexpr int kFrameWidth = 5;   // the selection frame, from the cell's edge
  static constexpr int kCursorInset = 8;  // the cursor's ring lies inside it
  static constexpr int kCursorWidth = 3;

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
