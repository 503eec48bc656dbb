// SPDX-License-Identifier: MIT
#pragma once
#include "shared/Screen.h"

class QWidget;

namespace veltrix {

// Runs one of the dialogs modally over the main window and returns when it
// has closed. The dialogs read and write only Module1's globals.
void RunDialog(Dialog dialog, QWidget* mainWindow);

// Runs the guide over the middle of the main window; returns its check box.
bool RunGuide(QWidget* mainWindow, bool framed);

}  // namespace veltrix
