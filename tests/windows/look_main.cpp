// SPDX-License-Identifier: MIT
// Saves every window of the game, as a screen of scale 1, 1.5 and 2 shows
// it, as PNG files: the main window's client area (with the longest texts
// the game writes into it), the stage select, the rules, the piece sets and
// the guide.
// The fonts-alone test compares the pictures made under different fonts and
// locales; a person looks at them. The language follows the locale.
//
//   veltrix-look OUT_DIR DATA_DIR
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <string>

#include "shared/Module1.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/Form3.h"
#include "windows/Form4.h"
#include "windows/Form5.h"

namespace {

bool Save(QWidget* widget, const QString& name, const QString& dir) {
  for (const qreal scale : {1.0, 1.5, 2.0}) {
    QImage image((QSizeF(widget->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QString path = QStringLiteral("%1/%2-x%3.png").arg(dir, name).arg(scale, 0, 'f', 1);
    if (!image.save(path)) {
      std::fprintf(stderr, "veltrix-look: cannot write %s\n", qPrintable(path));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: veltrix-look OUT_DIR DATA_DIR\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  using veltrix::Ctl;
  veltrix::Form1 form(std::string(argv[2]) + "/");
  form.show();
  form.SetText(Ctl::Label1, 0, " 100");
  form.SetText(Ctl::Label8, 0, "★★★★★");
  form.SetText(Ctl::Label20, 0, "99");
  form.SetText(Ctl::Label17, 0, "A-CK");
  // In the language of the locale (LANGUAGE=en for the English windows).
  form.SetText(Ctl::Label22, 0, veltrix::Text(veltrix::Txt::ResultCleared));
  form.SetText(Ctl::Label23, 0, veltrix::Text(veltrix::Txt::ResultBest));
  form.SetText(Ctl::Label24, 0, veltrix::Text(veltrix::Txt::ResultYourRecord));
  for (Ctl shown : {Ctl::Label17, Ctl::Command1, Ctl::Command2}) form.SetVisible(shown, 0, true);
  bool ok = Save(form.ClientArea(), QStringLiteral("form1"), out);
  Module1::StageCount = 100;
  veltrix::Form2 form2(nullptr);
  ok = Save(&form2, QStringLiteral("form2"), out) && ok;
  veltrix::Form3 form3(nullptr);
  ok = Save(&form3, QStringLiteral("form3"), out) && ok;
  veltrix::Form4 form4(nullptr);
  ok = Save(&form4, QStringLiteral("form4"), out) && ok;
  veltrix::Form5 form5(nullptr, true);
  ok = Save(&form5, QStringLiteral("form5"), out) && ok;
  return ok ? 0 : 1;
}
