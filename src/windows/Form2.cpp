// SPDX-License-Identifier: MIT
#include "windows/Form2.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "design/DialogDesign.h"
#include "play/StageEntry.h"
#include "shared/Module1.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Units.h"

namespace veltrix {

Form2::Form2(QWidget* parent) : QDialog(parent) {
  namespace d = design::form2;
  SetUpDialog(*this, d::kFrame);

  auto* prompt = new QLabel(this);
  prompt->setObjectName(QStringLiteral("Label1"));
  prompt->setGeometry(TwipRect(d::kPrompt));
  prompt->setFont(GameFont(d::kPointSize));
  prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  prompt->setText(QString::fromStdString(StageSelectPrompt(Module1::StageCount)));

  Text1 = new GameLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TwipRect(d::kEntry));
  Text1->setFont(GameFont(d::kPointSize));
  Text1->setAlignment(Qt::AlignCenter);

  // The default button: Enter in the entry box confirms.
  QPushButton* ok = MakeOkButton(*this, TwipRect(d::kOk));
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
