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
  PictureList() = default;
  mutable QImage pictures_[kPictureCount];
  QImage none_;
};

// Any other picture of the compiled-in art (the rules window's), by resource path.
QImage LoadArt(const QString& path);

// The solved mark and the window icon, compiled in as the pieces are.
const QImage& SolvedMarkImage();
const QImage& IconImage();

}  // namespace veltrix
