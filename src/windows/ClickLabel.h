// SPDX-License-Identifier: MIT
#pragma once
#include <QLabel>

#include "windows/LeftClick.h"

namespace veltrix {

// A text label as the game's windows draw it: text from the top edge of the
// box, optionally on an opaque ground with a one-pixel black frame. Every
// label reports clicks; only some are connected.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  ClickLabel(QWidget* parent, bool framed);
  // A label used as a button: Tab reaches it, Space and Return press it, a
  // screen reader sees a push button. A mouse click leaves the focus where
  // it was, on the board.
  void SetButton(bool button);
  bool IsButton() const { return focusPolicy() != Qt::NoFocus; }
  // What the last press did, said with the button's name while it has the
  // focus (see CellGrid::Announce).
  void SetNews(const QString& news);
  const QString& News() const { return news_; }
  // An opaque ground under the text, inside the box's first line (which
  // stays the picture's); an invalid colour: none.
  void SetPlate(const QColor& plate);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool framed_;
  QString news_;
  QColor plate_;
  LeftClick click_;
};

}  // namespace veltrix
