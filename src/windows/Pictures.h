// SPDX-License-Identifier: MIT
#pragma once
#include <QImage>

#include "shared/cells.h"

namespace veltrix {

// The picture list コマ: twenty 32 x 32 pictures, four sets of five (empty,
// face-down, face-up, selected face-down, selected face-up), numbered from 1.
// Each picture is decoded once, on first use.
class PictureList {
 public:
  static const PictureList& コマ();
  // Picture n (1..kPictureCount, see PictureFor); a null image for any other n.
  const QImage& Picture(long long n) const;

 private:
  PictureList();
  QImage pictures_[kPictureCount];
  QImage none_;
};

// Any picture of the compiled-in art, by resource path.
QImage LoadArt(const QString& path);

// The other art, from the same resource.
const QImage& SolvedMarkImage();
const QImage& IconImage();

}  // namespace veltrix
