// SPDX-License-Identifier: MIT
#include "windows/Form4.h"

#include <QPushButton>
#include <QRadioButton>

#include "shared/Module1.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/Units.h"

namespace veltrix {

namespace {
const QColor kBackground(0xFF, 0xFF, 0xC0);
const char* const kOptionTexts[Form4::kSets] = {"カメ", "白黒", "動物", "お金"};
}  // namespace

Form4::Form4(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, QStringLiteral("駒の変更"), 5790, 3900, kBackground);

  auto* frame = new CaptionFrame(QStringLiteral("駒を選んで下さい"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(TwipRect(240, 240, 5295, 2895));
  frame->setFont(GameFont(15.75, true));
  frame->setAutoFillBackground(true);

  // The options share the frame, so choosing one clears the others.
  for (int k = 0; k < kSets; ++k) {
    QRadioButton* option = new QRadioButton(QString::fromUtf8(kOptionTexts[k]), frame);
    option->setObjectName(QStringLiteral("Option%1").arg(k + 1));
    option->setGeometry(TwipRect(120 + 1320 * k, 2280, 1095, 495));
    option->setFont(GameFont(14.25, true));
    Option[k] = option;

    auto* faceDown = new PixelPicture(frame, false);
    faceDown->setObjectName(QStringLiteral("Image1_%1").arg(2 * k));
    const int size = k == 0 ? 720 : 735;
    faceDown->setGeometry(TwipRect(240 + 1320 * k, 480, size, size));
    faceDown->SetImage(PictureList::コマ().Picture(PictureFor(k + 1, kFaceDown)));

    auto* faceUp = new PixelPicture(frame, false);
    faceUp->setObjectName(QStringLiteral("Image1_%1").arg(2 * k + 1));
    faceUp->setGeometry(TwipRect(240 + 1320 * k, 1320, 735, 735));
    faceUp->SetImage(PictureList::コマ().Picture(PictureFor(k + 1, kFaceUp)));
  }
  const std::int32_t set = Module1::PieceSet;
  Option[set >= 1 && set <= kSets ? set - 1 : 0]->setChecked(true);

  QPushButton* ok = MakeOkButton(*this, TwipRect(4440, 3360, 1095, 375));
  connect(ok, &QPushButton::clicked, this, &Form4::Command1_Click);
  UseGameStyle(this);
}

// The close box rejects the dialog and leaves PieceSet alone.
void Form4::Command1_Click() {
  for (int k = 0; k < kSets; ++k) {
    if (Option[k]->isChecked()) Module1::PieceSet = k + 1;
  }
  accept();
}

}  // namespace veltrix
