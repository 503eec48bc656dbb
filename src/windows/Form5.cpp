// SPDX-License-Identifier: MIT
#include "windows/Form5.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "design/GuideDesign.h"
#include "shared/cells.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/Units.h"

namespace veltrix {

namespace {

namespace d = design::guide;

// Looks the text up in the current language as the label is made. Unlike the labels of the rules
// window, it takes the full alignment and keeps the dialog's ground.
QLabel* MakeLabel(QWidget* parent, const QString& name, const design::Place& place, Txt text,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(QString::fromUtf8(Text(text)), parent);
  label->setObjectName(name);
  label->setGeometry(TwipRect(place));
  label->setFont(GameFont(d::kPointSize));
  label->setAlignment(alignment);
  return label;
}

// One board of a picture: its cells in set 1's pictures, as on the board.
QWidget* MakeBoard(QWidget* parent, const QString& name, const design::Place& place, const d::Board& board,
                   const char* codes) {
  // The cells are children of this widget, so their places start from 0 at its corner, and one
  // accessible name, the caption, stands for the whole picture.
  auto* grid = new QWidget(parent);
  grid->setObjectName(name);
  grid->setGeometry(TwipRect(place));
  grid->setAccessibleName(QString::fromUtf8(Text(board.caption)));
  for (int row = 0; row < board.rows; ++row)
    for (int column = 0; column < board.columns; ++column) {
      auto* cell = new PixelPicture(grid, true);
      cell->setGeometry(TwipRect(column * board.cell, row * board.cell, board.cell, board.cell));
      // The codes hold one digit per cell, row after row. With 4 columns, row 1 and column 2 read
      // codes[6], and a '3' there becomes face 3. The string needs at least rows times columns
      // characters; nothing here checks its length.
      cell->SetImage(PictureList::コマ().Picture(PictureFor(1, codes[row * board.columns + column] - '0')));
    }
  return grid;
}

}  // namespace

// Lays out the sections first, then each board as a before picture, an arrow and an after picture.
// The three share the design's name with a different ending, which keeps their object names apart.
Form5::Form5(QWidget* parent, bool framed) : QDialog(parent) {
  SetUpDialog(*this, d::kFrame);
  for (const d::Section& section : d::kSections)
    MakeLabel(this, QString::fromLatin1(section.name), section.place, section.text,
              Qt::AlignLeft | Qt::AlignTop);
  for (const d::Board& board : d::kBoards) {
    const QString name = QString::fromLatin1(board.name);
    MakeBoard(this, name + QStringLiteral("Before"), d::BeforePlace(board), board, board.before);
    MakeLabel(this, name + QStringLiteral("Arrow"), d::ArrowPlace(board), Txt::GuideArrow, Qt::AlignCenter);
    MakeBoard(this, name + QStringLiteral("After"), d::AfterPlace(board), board, board.after);
  }
  frame_ = new QCheckBox(QString::fromUtf8(Text(Txt::MenuOptionsFrame)), this);
  frame_->setObjectName(QStringLiteral("FrameOption"));
  frame_->setGeometry(TwipRect(d::kFrameOption));
  frame_->setFont(GameFont(d::kOptionPointSize));
  // No signal of the box is connected, so ticking it changes nothing while the guide is open. The
  // choice takes effect only when the caller asks Framed().
  frame_->setChecked(framed);
  QPushButton* ok = MakeOkButton(*this, TwipRect(d::kOk));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  ok->setFocus();
  UseGameStyle(this);
}

// Reads the check box itself, so it must be called while the dialog still exists. The answer is
// the same whether the guide was closed by OK or by Escape.
bool Form5::Framed() const { return frame_->isChecked(); }

}  // namespace veltrix
