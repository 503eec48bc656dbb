// SPDX-License-Identifier: MIT
#include "windows/Fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <clocale>
#include <cstddef>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace veltrix {

// assets/fonts/veltrix-gothic.ttf (GameFontBytes.cpp, made by the build).
extern const unsigned char kGameFont[];
extern const std::size_t kGameFontSize;

namespace {
std::jthread& Preparing() {
  static std::jthread thread;
  return thread;
}
}  // namespace

void PrepareFonts() {
  // The application sets the locale the configuration is read in; set
  // here first, the application's own call changes nothing under the thread.
  std::setlocale(LC_ALL, "");
  Preparing() = std::jthread([] { FcInit(); });
}

QString GameFamily() {
  // The game's own font, built into the program: IPAPGothic cut to the
  // characters of the texts (assets/fonts). Every machine draws the texts
  // with it, whatever fonts are installed, at the same size and weight and
  // with Japanese glyph forms in any locale.
  static const QString family = [] {
    if (Preparing().joinable()) Preparing().join();
    const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(kGameFont), static_cast<qsizetype>(kGameFontSize)));
    return QFontDatabase::applicationFontFamilies(id).value(0);
  }();
  return family;
}

bool HasBoldFace(const QString& family) {
  static QHash<QString, bool> known;
  const auto found = known.constFind(family);
  if (found != known.constEnd()) return *found;
  bool bold = false;
  for (const QString& style : QFontDatabase::styles(family))
    bold = bold || QFontDatabase::weight(family, style) >= QFont::Bold;
  known.insert(family, bold);
  return bold;
}

QFont GameFont(double pointSize, bool italic) {
  QFont font;
  font.setFamilies({GameFamily()});
  font.setPointSizeF(pointSize);
  font.setBold(true);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  // Hinting of its own, the light vertical kind desktops default to, so
  // that the machine's fontconfig settings do not move a pixel either.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

}  // namespace veltrix
