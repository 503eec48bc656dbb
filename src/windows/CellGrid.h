// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QWidget>
#include <functional>

#include "shared/cells.h"

namespace veltrix {

// The board as one control: it holds the sixteen cell pictures and their
// letters, takes the keyboard focus as one stop and gives its keys to the
// game. A screen reader sees a table of sixteen buttons, one a cell, named
// as the cell reads ("A：裏"); the focused one is the keyboard cursor's.
class CellGrid : public QWidget {
 public:
  // cells: the rectangle of the sixteen cells in the parent. The control is
  // a little larger, for its focus ring; it paints nothing else.
  CellGrid(QWidget* parent, const QRect& cells);
  static constexpr int kRingGap = 2;    // pixels between the cells and the ring
  static constexpr int kRingWidth = 2;  // the ring's own width
  static constexpr int kMargin = kRingGap + kRingWidth;

  // Where a control given in the parent's coordinates stands in the board.
  QRect FromParent(const QRect& place) const { return place.translated(-pos()); }
  QRect CellRect(int cell) const;  // in the board

  void SetCellName(int cell, const QString& name);
  const QString& CellName(int cell) const { return names_[cell]; }
  // The cell the keyboard cursor stands on: the focused child while the
  // board has the focus. Moving it moves the screen reader's focus.
  void SetCursor(int cell);
  int Cursor() const { return cursor_; }
  // What the last step did, said by the focused cell, so that a screen
  // reader speaks it at once: its description, and its name while it holds
  // it (the name before the cell's own: a name change of the focused object
  // is what screen readers speak). Dropped when the cursor moves on.
  void Announce(const QString& text);
  const QString& Description(int cell) const { return cell == described_ ? description_ : empty_; }
  QString SpokenName(int cell) const;
  bool ShowsFocus() const;

  // The game's side: a key pressed on the board (true when it took it), a
  // cell's press action from a screen reader, the focus coming in by Tab.
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKey;
  std::function<void(int cell)> onPress;
  std::function<void()> onTabIn;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void FocusCell();
  void Forget();  // the news dropped, told to the screen reader
  QRect cells_;   // in the board
  QString names_[kCells];
  int cursor_ = 0;
  int described_ = -1;
  QString description_;
  const QString empty_;
};

// Installs the accessible interfaces of the game's own controls (the board,
// the labels used as buttons, the stage number) and the focus indicator that
// shows once the keyboard is used. Once, before the first window is made.
void InstallAccessibility();

// A push button outside a dialog pressed by Return and Enter too, as by
// Space, without the look of a default button.
void PressedByReturn(QWidget* button);

// Whether the window of `widget` was last used by keys rather than the
// mouse: the focus indicator shows only then, as a browser's :focus-visible.
bool KeyboardInUse(const QWidget* widget);

}  // namespace veltrix
