// SPDX-License-Identifier: MIT
#include "windows/Pictures.h"

#include <QString>

// The art is compiled into a static library, whose resource registration
// the linker would drop unless something calls it.
static void RegisterArt() { Q_INIT_RESOURCE(veltrix); }

namespace veltrix {

QImage LoadArt(const QString& path) {
  static const bool registered = (RegisterArt(), true);
  (void)registered;
  QImage image(path);
  Q_ASSERT_X(!image.isNull(), "Pictures", qPrintable(path));
  return image;
}

PictureList::PictureList() {
  for (int n = 1; n <= kPictureCount; ++n)
    pictures_[n - 1] = LoadArt(QStringLiteral(":/pieces/%1.xpm").arg(n, 2, 10, QLatin1Char('0')));
}

const PictureList& PictureList::コマ() {
  static const PictureList list;
  return list;
}

const QImage& PictureList::Picture(long long n) const {
  return n >= 1 && n <= kPictureCount ? pictures_[n - 1] : none_;
}

const QImage& SolvedMarkImage() {
  static const QImage image = LoadArt(QStringLiteral(":/solved.xpm"));
  return image;
}

const QImage& IconImage() {
  static const QImage image = LoadArt(QStringLiteral(":/icon.xpm"));
  return image;
}

}  // namespace veltrix
