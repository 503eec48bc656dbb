// SPDX-License-Identifier: MIT
#pragma once
#include <QPainter>
#include <QRect>

namespace veltrix {

// The single-line black frame of a control, as filled edges: a 1-pixel pen
// would fall half outside the control at a device pixel ratio of 2.
inline void DrawSingleLineFrame(QPainter& painter, const QRect& r) {
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
}

}  // namespace veltrix
