// SPDX-License-Identifier: MIT
#pragma once
#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "design/DialogDesign.h"

namespace veltrix {

// What every dialog window has: its caption, the game's icon, a fixed
// client size, and a background colour where it has one of its own.
void SetUpDialog(QDialog& dialog, const design::DialogFrame& frame);

// The dialog's OK button, Command1: the default button, so Enter presses it.
QPushButton* MakeOkButton(QDialog& dialog, const QRect& place);

// A message box's buttons as the game shows them: text only, whatever icons
// the platform's theme would give them.
void PlainButtons(QMessageBox& box);

// A captioned frame drawn as the design has it: filled with its background
// colour, one black line round it, the caption on the top line with the
// line broken behind it.
class CaptionFrame : public QGroupBox {
  Q_OBJECT

 public:
  CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace veltrix
