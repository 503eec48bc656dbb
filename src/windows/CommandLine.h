// SPDX-License-Identifier: MIT
#pragma once
#include <QApplication>
#include <memory>
#include <optional>
#include <string>

namespace veltrix {

// Reads the command line before any window exists, so that it needs no
// display: prints the help or the version and gives 0, prints what is
// wrong with a bad option or argument and gives 2, or gives nothing when
// the game is to start. Qt's own options (-platform, -display, -style, ...)
// pass through to the application. stageCode: what --stage gave, for the
// game to judge once its window is up (Game::OpenStageCode); empty when
// none.
std::optional<int> HandleCommandLine(int argc, char** argv, std::string* stageCode = nullptr);

// The application, or, when no window can be opened (no display, no
// platform plugin, a display that does not answer within 5 seconds), one
// line on standard error and the end of the program with status 1. argc
// must outlive the application.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

}  // namespace veltrix
