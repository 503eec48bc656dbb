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

const PictureList& PictureList::コマ() {
  static const PictureList list;
  return list;
}

// The first board needs a few of the twenty: each is decoded when first shown.
const QImage& PictureList::Picture(long long n) const {
  if (n < 1 || n > kPictureCount) return none_;
  QImage& picture = pictures_[n - 1];
  if (picture.isNull()) picture = QImage(art::kXpm[n - 1]);
  return picture;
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
