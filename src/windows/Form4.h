// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <array>

#include "shared/cells.h"

class QRadioButton;

namespace veltrix {

// The piece-set dialog: one option per picture set, with each set's two
// pieces as previews. Writes Module1::PieceSet on OK only.
class Form4 : public QDialog {
  Q_OBJECT

 public:
  // One option per set of the picture list.
  static constexpr int kSets = 4;
  static_assert(PictureFor(kSets, kSelectedFaceUp) == kPictureCount);

  explicit Form4(QWidget* parent);

 private:
  void Command1_Click();

  std::array<QRadioButton*, kSets> Option;  // Option1..Option4, sets 1..4
};

}  // namespace veltrix
