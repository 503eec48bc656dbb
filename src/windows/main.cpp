#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stages/DataDirectory.h"
#include "stages/Library.h"
#include "windows/Form1.h"

int main(int argc, char** argv) {
  // The one option, for packagers and bug reports; it needs no display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("veltrix %s\n", VELTRIX_VERSION);
    return 0;
  }
  // Every text is Japanese: fontconfig picks the faces of the menus and
  // message boxes for Japanese, so ideographs keep their Japanese forms in
  // any locale (a Chinese locale would otherwise get Chinese forms).
  ::setenv("FC_LANG", "ja", 1);
  QApplication app(argc, argv);
  // The id of the desktop entry and the AppStream file, so the desktop finds
  // the window's launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(VELTRIX_APP_ID));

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
  return app.exec();
}
