#pragma once
#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace veltrix {

// What every dialog window has: its caption, the game's icon, a fixed
// client size in twips, and a background colour where it has one of its own.
void SetUpDialog(QDialog& dialog, const QString& caption, int widthTwips, int heightTwips,
                 const QColor& background = QColor());

// The dialog's OK button, Command1: the default button, so Enter presses it.
QPushButton* MakeOkButton(QDialog& dialog, const QRect& place);

}  // namespace veltrix
