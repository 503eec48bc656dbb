// SPDX-License-Identifier: MIT
#include "windows/Form3.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <initializer_list>

#include "shared/cells.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/Units.h"

namespace veltrix {

namespace {

const QColor kBackground(0xFF, 0xFF, 0xC0);
const QColor kLabelBackground(0xFF, 0xFF, 0x80);

QString Lines(std::initializer_list<const char*> lines) {
  QString text;
  for (const char* line : lines) text += QString::fromUtf8(line) + QLatin1Char('\n');
  return text;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect place, const QString& text, double pointSize,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  label->setFont(GameFont(pointSize));
  label->setAlignment(alignment | Qt::AlignTop);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, kLabelBackground);
  label->setPalette(palette);
  return label;
}

PixelPicture* MakePicture(QWidget* parent, const char* name, QRect place, const QImage& image) {
  auto* picture = new PixelPicture(parent, false);
  picture->setObjectName(QLatin1String(name));
  picture->setGeometry(place);
  picture->SetImage(image);
  return picture;
}

GameTextBox* MakeTextBox(QWidget* parent, const char* name, QRect place, const QString& text) {
  auto* box = new GameTextBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(place);
  box->setFont(GameFont(12));
  box->setReadOnly(true);
  box->setAcceptRichText(false);
  box->setLineWrapMode(QTextEdit::NoWrap);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->document()->setDocumentMargin(1);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, kBackground);
  box->setPalette(palette);
  box->setPlainText(text);
  // Lines as close as the design's font sets them; the game font's own
  // spacing would push the last rule line out of its box.
  QTextBlockFormat lines;
  lines.setLineHeight(QFontInfo(box->font()).pixelSize(), QTextBlockFormat::FixedHeight);
  QTextCursor all(box->document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(lines);
  box->KeepInkInside();
  return box;
}

const QString& GoalText() {
  static const QString text = Lines({
      "●目的",
      "・お腹を見せて裏返っているカメをみんな起こして",
      "　甲らが上になるようにしてあげます。",
      "・全員甲らが上になればオーケー。１匹でもお腹",
      "　が上になってはいけません。",
  });
  return text;
}

const QString& RulesText() {
  static const QString text = Lines({
      "●ルール",
      "・カメはタテ・ヨコ・ナナメの隣",
      "　にいるカメを飛び越えること",
      "　ができます。",
      "・飛び越されたカメはひっくり",
      "　返します。お腹が上のカメ",
      "　は甲らを上に、甲らが上に",
      "　なっているカメはお腹が上",
      "　になります。",
      "・隣にカメがいない場合は、",
      "　飛び越せないので動けませ",
      "　ん。飛び越す場合だけ動け",
      "　るのです。",
      "・２匹並んでいるカメも一度に",
      "　飛び越すことができます。",
  });
  return text;
}

}  // namespace

Form3::Form3(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, QStringLiteral("ルールの説明"), 5670, 7035, kBackground);

  MakeLabel(this, "Label1", TwipRect(120, 240, 1935, 495), QStringLiteral("VELTRIX"), 24, Qt::AlignHCenter);
  MakeLabel(this, "Label2", TwipRect(120, 840, 1935, 495), QStringLiteral("VX工房"), 24, Qt::AlignHCenter);
  MakePicture(this, "Image1", TwipRect(2280, 240, 795, 1095),
              LoadArt(QStringLiteral(":/rules/portrait.xpm")));
  MakePicture(this, "Image2", TwipRect(3600, 240, 495, 495),
              PictureList::コマ().Picture(PictureFor(1, kFaceDown)));
  MakePicture(this, "Image3", TwipRect(4320, 240, 495, 495),
              PictureList::コマ().Picture(PictureFor(1, kFaceUp)));
  MakeLabel(this, "Label3", TwipRect(3240, 840, 2055, 495), QStringLiteral("考案：無名の賢者"), 12,
            Qt::AlignLeft);
  MakeTextBox(this, "Text1", TwipRect(120, 1440, 5415, 1335), GoalText());
  MakeTextBox(this, "Text2", TwipRect(120, 2880, 3255, 3855), RulesText());
  MakePicture(this, "Image4", TwipRect(3480, 2880, 2055, 3375),
              LoadArt(QStringLiteral(":/rules/turtles.xpm")));

  QPushButton* ok = MakeOkButton(*this, TwipRect(3960, 6480, 1095, 375));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
  UseGameStyle(this);
}

}  // namespace veltrix
