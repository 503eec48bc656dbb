// SPDX-License-Identifier: MIT
#include "windows/Form7.h"

#include <QPushButton>
#include <QRadioButton>

#include "design/ClearText.h"
#include "shared/Module1.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Units.h"

namespace veltrix {

namespace d = design::form7;

// Builds a dialog of mutually exclusive star options, the first preselected, and on OK stores the
// checked option's count in Module1 before accepting, so the value is in place when the dialog
// closes.
Form7::Form7(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, d::kFrame);

  auto* frame = new CaptionFrame(QString::fromUtf8(Text(d::kGroupCaption)), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(TwipRect(d::kGroup));
  frame->setFont(GameFont(d::kGroupPointSize, true));
  frame->setAutoFillBackground(true);

  for (int k = 0; k < d::kChoices; ++k) {
    QString stars;
    for (int n = 0; n <= k; ++n) stars += QStringLiteral("★");
    // The shared parent makes the buttons auto-exclusive: checking one unchecks the others.
    auto* option = new QRadioButton(stars, frame);
    option->setObjectName(QStringLiteral("Option%1").arg(k + 1));
    option->setGeometry(TwipRect(d::OptionPlace(k)));
    option->setFont(GameFont(d::kOptionPointSize));
    QPalette palette = option->palette();
    // ClearText is read only here, so the colour stays as chosen when the dialog was built.
    palette.setColor(QPalette::WindowText,
                     QColor(QRgb(design::TextColor(d::kOptionColor, Module1::ClearText == 1))));
    option->setPalette(palette);
    option->setAccessibleName(QString::fromUtf8(Text(Txt::A11yStars, {{"count", k + 1}})));
    Option[static_cast<std::size_t>(k)] = option;
  }
  Option[0]->setChecked(true);
  Option[0]->setFocus();

  QPushButton* ok = MakeOkButton(*this, TwipRect(d::kOk));
  connect(ok, &QPushButton::clicked, this, &Form7::Command1_Click);
  // Comes after all controls are made: it styles only the children that exist at the call.
  UseGameStyle(this);
}

void Form7::Command1_Click() {
  // The index is one below the star count: Option[2] checked stores 3.
  for (int k = 0; k < d::kChoices; ++k)
    if (Option[static_cast<std::size_t>(k)]->isChecked()) Module1::NewStageStars = k + 1;
  accept();
}

}  // namespace veltrix
