// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "stages/DataDirectory.h"
#include "stages/Library.h"
#include "windows/CommandLine.h"
#include "windows/Fonts.h"
#include "windows/Form1.h"

int main(int argc, char** argv) {
  std::string stageCode;
  if (const std::optional<int> status = veltrix::HandleCommandLine(argc, argv, &stageCode)) return *status;
  // Menus and message boxes keep the system's font: fontconfig picks it for
  // Japanese, so ideographs keep their Japanese forms in any locale (a
  // Chinese locale would otherwise get Chinese forms). The game's own texts
  // use the font it ships.
  ::setenv("FC_LANG", "ja", 1);
  veltrix::PrepareFonts();
  const std::unique_ptr<QApplication> app = veltrix::OpenApplication(argc, argv);
  // The id of the desktop entry and the AppStream file, so the desktop finds
  // the window's launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELTRIX_APP_ID));
  if (veltrix::GameFamily().isEmpty()) std::fprintf(stderr, "veltrix: the game's font could not be loaded\n");

  // The upgrade's box and a data file's report are written before the window.
  veltrix::SetStartLanguage();
  std::string dataDir, upgraded;
  try {
    dataDir = veltrix::DataDirectory(veltrix::MyPath(), VELTRIX_VERSION, &upgraded);
  } catch (const veltrix::DataFileError& e) {
    std::fprintf(stderr, "veltrix: %s\n", e.what());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("VELTRIX"), QString::fromUtf8(e.what()),
                    QMessageBox::Ok);
    box.exec();
    return 1;
  }
  veltrix::Form1 form(dataDir);
  form.show();
  // What an upgrade of the shipped library changed, told once, over the window.
  if (!upgraded.empty()) QTimer::singleShot(0, &form, [&form, &upgraded] { form.Message(upgraded); });
  // A new player meets the guide, once.
  QTimer::singleShot(0, &form, [&form] { form.game().ShowGuideOnFirstStart(); });
  // A stage by its code, judged over the window once it is up.
  if (!stageCode.empty())
    QTimer::singleShot(0, &form, [&form, &stageCode] { form.game().OpenStageCode(stageCode); });
  return app->exec();
}
