// SPDX-License-Identifier: MIT
#include "windows/Pictures.h"

#include <QString>

#include "windows/Art.h"

// The rest of the art (assets/veltrix.qrc) is compiled into a static
// library, whose resource registration the linker would drop unless
// something calls it.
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
  for (int n = 1; n <= kPictureCount; ++n) pictures_[n - 1] = QImage(art::kXpm[n - 1]);
}

const PictureList& PictureList::コマ() {
  static const PictureList list;
  return list;
}

const QImage& PictureList::Picture(long long n) const {
  return n >= 1 && n <= kPictureCount ? pictures_[n - 1] : none_;
}

const QImage& SolvedMarkImage() {
  static const QImage image(art::kXpm[art::kSolvedXpm]);
  return image;
}

const QImage& IconImage() {
  static const QImage image(art::kXpm[art::kIconXpm]);
  return image;
}

}  // namespace veltrix
