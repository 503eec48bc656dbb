// SPDX-License-Identifier: MIT
#include "windows/Dialogs.h"

#include <QMessageBox>
#include <QPointer>

#include "windows/DialogParts.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/Form3.h"
#include "windows/Form4.h"
#include "windows/Form5.h"
#include "windows/Form6.h"
#include "windows/Form7.h"
#include "windows/Units.h"

namespace veltrix {

namespace {

// Left edge at the middle of the main window, top edge a tenth of its height
// below its top, all from its outer frame and worked in twips. Read at every
// opening, so the dialog follows the main window; nothing pulls it back onto
// the screen.
void Place(QWidget& dialog, const QWidget* mainWindow) {
  if (!mainWindow) return;
  const QRect outer = mainWindow->frameGeometry();
  const int left = outer.x() * kTwipsPerPixel;
  const int top = outer.y() * kTwipsPerPixel;
  const int width = outer.width() * kTwipsPerPixel;
  const int height = outer.height() * kTwipsPerPixel;
  dialog.move(Px(left + width / 2), Px(top + height / 10));
}

// Each opening builds the window afresh and destroys it when it closes. The
// guard covers the main window taking the dialog with it meanwhile.
template <class Form>
void Run(QWidget* mainWindow) {
  QPointer<Form> form = new Form(mainWindow);
  Place(*form, mainWindow);
  form->exec();
  delete form.data();
}

void ShowVersion(QWidget* mainWindow) {
  QPointer<QMessageBox> box = new QMessageBox(mainWindow);
  box->setWindowTitle(QString::fromUtf8(Text(design::version::kCaption)));
  box->setIcon(QMessageBox::NoIcon);
  box->setTextFormat(Qt::PlainText);
  box->setText(QString::fromUtf8(Text(design::version::kText)));
  box->setStandardButtons(QMessageBox::Ok);
  PlainButtons(*box);
  box->exec();
  delete box.data();
}

// The overview talks to the game the main window holds.
void RunOverview(QWidget* mainWindow) {
  auto* form = dynamic_cast<Form1*>(mainWindow);
  if (!form) return;
  QPointer<Form6> overview = new Form6(form->game(), mainWindow);
  // Too wide for the placement of the others: centred over the window.
  overview->move(mainWindow->frameGeometry().center() - overview->rect().center());
  form->overview = overview.data();
  overview->exec();
  form->overview = nullptr;
  delete overview.data();
}

}  // namespace

bool RunGuide(QWidget* mainWindow, bool framed) {
  QPointer<Form5> form = new Form5(mainWindow, framed);
  if (mainWindow) form->move(mainWindow->frameGeometry().center() - form->rect().center());
  form->exec();
  const bool ticked = form ? form->Framed() : framed;
  delete form.data();
  return ticked;
}

void RunDialog(Dialog dialog, QWidget* mainWindow) {
  switch (dialog) {
    case Dialog::StageSelect: Run<Form2>(mainWindow); break;
    case Dialog::Rules: Run<Form3>(mainWindow); break;
    case Dialog::PieceSet: Run<Form4>(mainWindow); break;
    case Dialog::Version: ShowVersion(mainWindow); break;
    case Dialog::Overview: RunOverview(mainWindow); break;
    case Dialog::NewStage: Run<Form7>(mainWindow); break;
  }
}

}  // namespace veltrix
