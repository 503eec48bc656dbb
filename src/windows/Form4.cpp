// SPDX-License-Identifier: MIT
#include "windows/Form4.h"

#include <QPushButton>
#include <QRadioButton>

#include "play/AccessibleText.h"
#include "shared/Module1.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/Units.h"

namespace veltrix {

namespace d = design::form4;
// The header has its own count, and the loops below use it to index the design's tables. If the
// two differed, an option would lack its text or a text its option, so a mismatch stops the build.
static_assert(Form4::kSets == d::kSets);

Form4::Form4(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, d::kFrame);

  // The options and previews are children of this frame, so their places are measured from its
  // corner and not from the dialog's.
  auto* frame = new CaptionFrame(QString::fromUtf8(Text(d::kGroupCaption)), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(TwipRect(d::kGroup));
  frame->setFont(GameFont(d::kGroupPointSize, d::kGroupItalic));
  frame->setAutoFillBackground(true);

  // The options share the frame, so choosing one clears the others.
  for (int k = 0; k < kSets; ++k) {
    QRadioButton* option = new QRadioButton(QString::fromUtf8(Text(d::kOptionTexts[k])), frame);
    option->setObjectName(QStringLiteral("Option%1").arg(k + 1));
    option->setGeometry(TwipRect(d::OptionPlace(k, CurrentLanguage())));
    option->setFont(GameFont(d::kOptionPointSize, d::kOptionItalic));
    Option[k] = option;

    auto* faceDown = new PixelPicture(frame, false);
    // Two numbers per set: set 1 has Image1_0 and Image1_1, set 4 has Image1_6 and Image1_7, with
    // the face-down piece on the even one.
    faceDown->setObjectName(QStringLiteral("Image1_%1").arg(2 * k));
    faceDown->setGeometry(TwipRect(d::FaceDownPlace(k)));
    faceDown->SetImage(PictureList::コマ().Picture(PictureFor(k + 1, kFaceDown)));
    // Named by its set and face, as the board's cells say a face.
    faceDown->setAccessibleName(QString::fromStdString(FaceAccessibleName(Text(d::kOptionTexts[k]), false)));

    auto* faceUp = new PixelPicture(frame, false);
    faceUp->setObjectName(QStringLiteral("Image1_%1").arg(2 * k + 1));
    faceUp->setGeometry(TwipRect(d::FaceUpPlace(k)));
    faceUp->SetImage(PictureList::コマ().Picture(PictureFor(k + 1, kFaceUp)));
    faceUp->setAccessibleName(QString::fromStdString(FaceAccessibleName(Text(d::kOptionTexts[k]), true)));
  }
  const std::int32_t set = Module1::PieceSet;
  // Sets count from 1 and the array from 0, so set 3 ticks Option[2]. A value outside 1 to 4, such
  // as 0 or 5, ticks the first option, and OK then stores 1.
  Option[set >= 1 && set <= kSets ? set - 1 : 0]->setChecked(true);

  QPushButton* ok = MakeOkButton(*this, TwipRect(d::kOk));
  connect(ok, &QPushButton::clicked, this, &Form4::Command1_Click);
  UseGameStyle(this);
}

// The close box rejects the dialog and leaves PieceSet alone.
void Form4::Command1_Click() {
  // One option is ticked from the start and the frame keeps it to one, so a single set is written.
  // OK without a change writes the shown set again.
  for (int k = 0; k < kSets; ++k) {
    if (Option[k]->isChecked()) Module1::PieceSet = k + 1;
  }
  accept();
}

}  // namespace veltrix
