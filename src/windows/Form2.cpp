// SPDX-License-Identifier: MIT
#include "windows/Form2.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "play/StageEntry.h"
#include "shared/Module1.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Units.h"

namespace veltrix {

Form2::Form2(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, QStringLiteral("パズル面選択"), 3300, 1095);

  auto* prompt = new QLabel(this);
  prompt->setObjectName(QStringLiteral("Label1"));
  prompt->setGeometry(TwipRect(120, 120, 3015, 255));
  prompt->setFont(GameFont(12));
  prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt->setText(QString::fromStdString(StageSelectPrompt(Module1::StageCount)));

  Text1 = new GameLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TwipRect(840, 600, 855, 375));
  Text1->setFont(GameFont(12));
  Text1->setAlignment(Qt::AlignCenter);

  // The default button: Enter in the entry box confirms.
  QPushButton* ok = MakeOkButton(*this, TwipRect(2280, 600, 735, 375));
  connect(ok, &QPushButton::clicked, this, &Form2::Command1_Click);

  setTabOrder(Text1, ok);
  Text1->setFocus();
  UseGameStyle(this);
}

// A refused entry gets the beep and no second try: the dialog closes either
// way, and the caller restarts the stage in force.
void Form2::Command1_Click() {
  const std::optional<std::int32_t> stage = StageFromEntry(Text1->text().toStdString(), Module1::StageCount);
  if (stage)
    Module1::CurrentStage = *stage;
  else
    QApplication::beep();
  accept();
}

}  // namespace veltrix
