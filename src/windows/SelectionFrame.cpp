// SPDX-License-Identifier: MIT
#include "windows/SelectionFrame.h"

#include <QPainter>
#include <QPainterPath>

#include "shared/Screen.h"

namespace veltrix {

namespace {
// Paints mark bits over the board's sixteen cells. SetMarks stores a cell's bits, shows or hides
// the widget and asks for a repaint; paintEvent then passes each cell to Paint, which Compose also
// uses on an image, so both draw alike. kDrawn leaves out kMarkSelected and kMarkLanding, as they
// draw nothing without kMarkFramed.
constexpr int kDrawn = kMarkHint | kMarkCursor | kMarkFramed;
}

SelectionFrame::SelectionFrame(QWidget* parent, const QRect& board) : QWidget(parent) {
  setObjectName(QStringLiteral("SelectionFrame"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(board);
  hide();
}

void SelectionFrame::SetMarks(int cell, int marks) {
  // A cell off the board is ignored, and unchanged marks cost no repaint.
  if (cell < 0 || cell >= kCells || marks_[cell] == marks) return;
  marks_[cell] = marks;
  bool any = false;
  for (int m : marks_) any = any || (m & kDrawn) != 0;
  setVisible(any);
  if (any) raise();
  update();
}

void SelectionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width() / 4, h = height() / 4;
  // ColumnOf and RowOf count from 1: on a board 256 pixels wide w is 64, and column 3 starts at x
  // = 128.
  for (int i = 0; i < kCells; ++i)
    Paint(painter, QRect((ColumnOf(i) - 1) * w, (RowOf(i) - 1) * h, w, h), marks_[i]);
}

QImage SelectionFrame::Compose(const QImage& picture, int marks, int size) {
  QImage out(size, size, QImage::Format_RGB32);
  QPainter painter(&out);
  painter.drawImage(QRect(0, 0, size, size), picture);
  Paint(painter, QRect(0, 0, size, size), marks);
  return out;
}

// Sizes are of a 64-pixel cell (design/MarkDesign.h); the board keeps its
// cells that size, and the painter scales with the device pixel ratio. No
// antialiasing: two pure tones, crisp as the pixel art.
void SelectionFrame::Paint(QPainter& painter, const QRect& cell, int marks) {
  namespace m = design::marks;
  const double unit = cell.width() / static_cast<double>(m::kCellSize);
  const QColor dark(kDark), light(kLight);
  // Off the letter's box, the square of kLetterClear at the top-left corner.
  QPainterPath letter;
  letter.addRect(QRectF(cell.topLeft(), QSizeF(m::kLetterClear * unit, m::kLetterClear * unit)));
  // Fills the area between two nested rectangles: with unit 1, an inset of 2 and a width of 3
  // colour the strip from 2 to 5 pixels in from the edge, less the letter's box.
  auto band = [&](const m::Band& b, const QColor& color) {
    const double inset = b.inset * unit, inner = (b.inset + b.width) * unit;
    QPainterPath outer, hole;
    outer.addRect(QRectF(cell).adjusted(inset, inset, -inset, -inset));
    hole.addRect(QRectF(cell).adjusted(inner, inner, -inner, -inner));
    painter.fillPath(outer.subtracted(hole).subtracted(letter), color);
  };
  const QPointF centre = QRectF(cell).center();
  // Sets pen and brush each time, so nothing carries over from the mark or cell drawn before. The
  // pen straddles the radius: radius 10 with pen 4 covers 8 to 12.
  auto ring = [&](const m::Ring& r, const QColor& color, const QBrush& fill) {
    painter.setPen(QPen(color, r.pen * unit));
    painter.setBrush(fill);
    painter.drawEllipse(centre, r.radius * unit, r.radius * unit);
  };
  if ((marks & kMarkFramed) && (marks & kMarkSelected)) {
    band(m::kFrameDark, dark);
    band(m::kFrameLight, light);
  }
  if ((marks & kMarkFramed) && (marks & kMarkLanding)) {
    ring(m::kLandingLight, light, Qt::NoBrush);
    ring(m::kLandingDark, dark, Qt::NoBrush);
  }
  if (marks & kMarkHint) {
    ring(m::kHintEdge, light, dark);
    painter.setPen(QPen(light, m::kHintArmPen * unit));
    const double arm = m::kHintArm * unit;
    painter.drawLine(centre + QPointF(-arm, 0), centre + QPointF(arm, 0));
    painter.drawLine(centre + QPointF(0, -arm), centre + QPointF(0, arm));
  }
  // Drawn last, so the cursor's bands lie over the cell's other marks.
  if (marks & kMarkCursor) {
    band(m::kCursorOuter, light);
    band(m::kCursorDark, dark);
    band(m::kCursorInner, light);
  }
}

}  // namespace veltrix
