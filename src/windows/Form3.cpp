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

#include "design/DialogDesign.h"
#include "shared/cells.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/Units.h"

namespace veltrix {

namespace {

namespace d = design::form3;

// The caller gives only the horizontal alignment; the top half is added here, so a text shorter
// than its place stays at the upper edge. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect place, const QString& text, double pointSize,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  label->setFont(GameFont(pointSize));
  label->setAlignment(alignment | Qt::AlignTop);
  // A label is transparent by default. Only with this set does it paint the Window colour that the
  // palette below gives it.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(QRgb(d::kLabelGround)));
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

// Makes a box that shows text and can't be edited. The order matters: font and text go in first,
// because the line height is read from the font and laid on blocks that must already exist.
GameTextBox* MakeTextBox(QWidget* parent, const char* name, QRect place, const QString& text) {
  auto* box = new GameTextBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(place);
  box->setFont(GameFont(d::kTextPointSize));
  box->setReadOnly(true);
  box->setAcceptRichText(false);
  box->setLineWrapMode(QTextEdit::NoWrap);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With wrapping and both scroll bars off, a line or text too large for the box is cut off, so
  // the texts have to fit the design's places.
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->document()->setDocumentMargin(1);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor(QRgb(d::kTextGround)));
  box->setPalette(palette);
  box->setPlainText(text);
  // Lines as close as the design's font sets them; the game font's own
  // spacing would push the last rule line out of its box.
  QTextBlockFormat lines;
  // QFontInfo reports the font really in use, which may differ from the one asked for. FixedHeight
  // takes that figure as it is: a 16 pixel font gives lines exactly 16 pixels apart.
  lines.setLineHeight(QFontInfo(box->font()).pixelSize(), QTextBlockFormat::FixedHeight);
  QTextCursor all(box->document());
  // Each line of the plain text is a block of its own, so the whole document is selected. Merging
  // changes the line height and keeps the blocks' other settings.
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(lines);
  box->KeepInkInside();
  return box;
}

// The two faces are taken from set 1 whatever set the player has chosen; the other two pictures
// are read from the program's resources.
QImage ArtImage(d::Art art) {
  switch (art) {
    case d::Art::FaceDown: return PictureList::コマ().Picture(PictureFor(1, kFaceDown));
    case d::Art::FaceUp: return PictureList::コマ().Picture(PictureFor(1, kFaceUp));
    case d::Art::Portrait: return LoadArt(QStringLiteral(":/rules/portrait.xpm"));
    case d::Art::Turtles: return LoadArt(QStringLiteral(":/rules/turtles.xpm"));
  }
  return QImage();
}

}  // namespace

Form3::Form3(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, d::kFrame);

  // Only labels have a place that depends on the language; pictures and text boxes stand in the
  // same place in each.
  const auto label = [this](const d::LabelDesign& design) {
    MakeLabel(this, design.name, TwipRect(d::PlaceIn(design, CurrentLanguage())),
              QString::fromUtf8(Text(design.text)), design.pointSize,
              design.centred ? Qt::AlignHCenter : Qt::AlignLeft);
  };
  const auto picture = [this](const d::PictureDesign& design) {
    MakePicture(this, design.name, TwipRect(design.place), ArtImage(design.art));
  };
  const auto textBox = [this](const d::TextBoxDesign& design) {
    MakeTextBox(this, design.name, TwipRect(design.place), QString::fromUtf8(Text(design.text)));
  };
  // The design's order mixes the three kinds, and an item's index counts within the table of its
  // own kind. Keep the order: Qt puts later children above earlier ones where they overlap, and
  // tabs through them in the order they were made.
  for (const d::Item& item : d::kOrder) {
    switch (item.kind) {
      case d::Kind::Label: label(d::kLabels[item.index]); break;
      case d::Kind::Picture: picture(d::kPictures[item.index]); break;
      case d::Kind::TextBox: textBox(d::kTextBoxes[item.index]); break;
    }
  }

  QPushButton* ok = MakeOkButton(*this, TwipRect(d::kOk));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
  UseGameStyle(this);
}

}  // namespace veltrix
