// SPDX-License-Identifier: MIT
#include "windows/DialogParts.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/Units.h"

namespace veltrix {

void SetUpDialog(QDialog& dialog, const design::DialogFrame& frame) {
  dialog.setWindowTitle(QString::fromUtf8(Text(frame.caption)));
  dialog.setWindowIcon(QIcon(QPixmap::fromImage(IconImage())));
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog.setFixedSize(Px(frame.width), Px(frame.height));
  if (frame.hasGround) {
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(QRgb(frame.ground)));
    dialog.setPalette(palette);
  }
}

QPushButton* MakeOkButton(QDialog& dialog, const QRect& place) {
  auto* button = new QPushButton(QString::fromUtf8(Text(design::kOkText)), &dialog);
  button->setObjectName(QStringLiteral("Command1"));
  button->setGeometry(place);
  button->setFont(GameFont(design::kOkPointSize));
  button->setDefault(true);
  return button;
}

void PlainButtons(QMessageBox& box) {
  for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
}

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().brush(QPalette::Window));

  // The caption stands a twelfth of an inch in, the line through the middle
  // of its line box, broken from a little before its ink to a little after.
  const QFontMetrics metrics(font());
  const int indent = Px(120);
  const int gap = Px(45);
  const QRect ink = metrics.boundingRect(title());
  const int captionLeft = indent + std::min(0, ink.left()) - gap;
  const int captionRight = indent + ink.right() + 1 + gap;
  // A pixel above and below the caption's line, so that its ink stays clear
  // of the dialog's ground.
  const QRect caption(captionLeft, 0, captionRight - captionLeft, metrics.height() + 2);
  const int lineY = caption.center().y();

  const QColor line(Qt::black);
  painter.fillRect(QRect(0, lineY, captionLeft, 1), line);
  painter.fillRect(QRect(captionRight, lineY, width() - captionRight, 1), line);
  painter.fillRect(QRect(0, height() - 1, width(), 1), line);
  painter.fillRect(QRect(0, lineY, 1, height() - lineY), line);
  painter.fillRect(QRect(width() - 1, lineY, 1, height() - lineY), line);

  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  DrawGameText(painter, caption, Qt::AlignHCenter | Qt::AlignVCenter, title(), true);
}

}  // namespace veltrix
