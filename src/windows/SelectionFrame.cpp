// SPDX-License-Identifier: MIT
#include "windows/SelectionFrame.h"

#include <QPainter>
#include <QPainterPath>

#include "shared/Screen.h"

namespace veltrix {

namespace {
constexpr int kDrawn = kMarkHint | kMarkCursor | kMarkFramed;
}

SelectionFrame::SelectionFrame(QWidget* parent, const QRect& board) : QWidget(parent) {
  setObjectName(QStringLiteral("SelectionFrame"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(board);
  hide();
}

void SelectionFrame::SetMarks(int cell, int marks) {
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

// Sizes are of a 64-pixel cell; the board keeps its cells that size, and the
// painter scales with the device pixel ratio. No antialiasing: two pure
// tones, crisp as the pixel art.
void SelectionFrame::Paint(QPainter& painter, const QRect& cell, int marks) {
  const double unit = cell.width() / 64.0;
  auto band = [&](double inset, double width, const QBrush& brush) {
    QPainterPath path;
    path.addRect(QRectF(cell).adjusted(inset, inset, -inset, -inset));
    path.addRect(QRectF(cell).adjusted(inset + width, inset + width, -inset - width, -inset - width));
    painter.fillPath(path, brush);
  };
  const QPointF centre = QRectF(cell).center();
  if ((marks & kMarkFramed) && (marks & kMarkSelected)) {
    // Dark on the green and yellow grounds, with a light line inside that
    // parts it from the piece's own dark outline.
    band(unit, kFrameWidth * unit, QColor(kDark));
    band((1 + kFrameWidth) * unit, unit, QColor(kLight));
  }
  if ((marks & kMarkFramed) && (marks & kMarkLanding)) {
    painter.setPen(QPen(QColor(kLight), 2 * unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 11 * unit, 11 * unit);
    painter.setPen(QPen(QColor(kDark), 4 * unit));
    painter.drawEllipse(centre, 8 * unit, 8 * unit);
  }
  if (marks & kMarkHint) {
    // A filled disc: it stands out from the landing ring of the option.
    painter.setPen(QPen(QColor(kLight), 2 * unit));
    painter.setBrush(QColor(kDark));
    painter.drawEllipse(centre, 12 * unit, 12 * unit);
    painter.setPen(QPen(QColor(kLight), 3 * unit));
    painter.drawLine(centre + QPointF(-5 * unit, 0), centre + QPointF(5 * unit, 0));
    painter.drawLine(centre + QPointF(0, -5 * unit), centre + QPointF(0, 5 * unit));
  }
  if (marks & kMarkCursor) {
    // A thinner ring inside the frame's place, dark between two light lines,
    // so that one of its tones stands out on any art.
    band(kCursorInset * unit, unit, QColor(kLight));
    band((kCursorInset + 1) * unit, kCursorWidth * unit, QColor(kDark));
    band((kCursorInset + 1 + kCursorWidth) * unit, unit, QColor(kLight));
  }
}

}  // namespace veltrix
