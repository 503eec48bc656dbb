// SPDX-License-Identifier: MIT
#include "windows/Form6.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "design/DialogDesign.h"
#include "play/Game.h"
#include "shared/Module1.h"
#include "windows/DialogParts.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/Units.h"

namespace veltrix {

namespace d = design::form6;

namespace {
// Gives at most five stars, so 7 yields five; zero or less yields an empty text.
QString Stars(int stars) {
  QString text;
  for (int n = 0; n < stars && n < 5; ++n) text += QStringLiteral("★");
  return text;
}

QRect Inside(const design::Place& place) { return TwipRect(place); }
}  // namespace

// --- a card ---------------------------------------------------------------------

StageCard::StageCard(QWidget* parent) : QAbstractButton(parent) {
  // Strong focus lets both Tab and a click bring the focus here, and the focus is what makes a
  // card the chosen one.
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(Px(d::kCardWidth), Px(d::kCardHeight));
  setFont(GameFont(d::kCardPointSize));
}

// The card keeps a copy of the entry and paints from that alone, so a change in the game is seen
// only after Show is called again.
void StageCard::Show(const OverviewEntry& entry) {
  entry_ = entry;
  setObjectName(QStringLiteral("Stage%1").arg(entry.stage));
  setAccessibleName(QString::fromUtf8(OverviewEntryName(entry).c_str()));
  update();
}

void StageCard::SetChosen(bool chosen) {
  chosen_ = chosen;
  update();
}

void StageCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(QRgb(chosen_ ? d::kCardChosen : d::kCardGround)));
  // A frame round each card, a double one round the card with the focus.
  painter.setPen(QPen(Qt::black, 1));
  // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the -1.
  // On a card 100 pixels wide the outer frame runs from 0 to 99 and the focus frame from 2 to 97,
  // with one pixel between them.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (hasFocus()) painter.drawRect(rect().adjusted(2, 2, -3, -3));

  painter.setFont(font());
  painter.setPen(Qt::black);
  const QString title = QString::fromUtf8(Text(Txt::Form6CardTitle, {{"number", entry_.stage}}));
  // Title and stars share one rectangle, the title at its left end and the stars at its right.
  DrawGameText(painter, Inside(d::kCardTitle), Qt::AlignLeft | Qt::AlignVCenter, title, false);
  painter.setPen(QColor(0xFF0000));
  DrawGameText(painter, Inside(d::kCardTitle), Qt::AlignRight | Qt::AlignVCenter, Stars(entry_.stars), false);

  const QRect board = Inside(d::kCardBoard);
  // Whole pixels keep the cells equal: a board 50 wide has cells of 12 and leaves 2 pixels over at
  // the right. Cell 6 falls in column 2 of row 1.
  const int cell = board.width() / 4;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (int i = 0; i < kCells; ++i) {
    const QRect place(board.left() + cell * (i % 4), board.top() + cell * (i / 4), cell, cell);
    // The piece set is read at each painting, and a face without a picture leaves the card's
    // ground showing.
    const QImage& picture = PictureList::コマ().Picture(PictureFor(Module1::PieceSet, entry_.cells[i]));
    if (!picture.isNull()) painter.drawImage(place, picture);
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(board.adjusted(0, 0, -1, -1));

  // The standing is used directly as an index, so the colour table must follow the order of the
  // enumeration.
  painter.setPen(QColor(QRgb(d::kStandingColors[static_cast<int>(entry_.standing)])));
  DrawGameText(painter, Inside(d::kCardStanding), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromUtf8(StandingText(entry_.standing).c_str()), false);
}

// A key event arrives already accepted, and the overview calls ignore() on keys it has no use for.
// Only those go on to the button, which handles Space; the arrows stop here, or the button would
// move the focus in its own way.
void StageCard::keyPressEvent(QKeyEvent* event) {
  if (onKey) onKey(event);
  if (!event->isAccepted()) QAbstractButton::keyPressEvent(event);
}

void StageCard::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  if (onFocus) onFocus();
}

void StageCard::mouseDoubleClickEvent(QMouseEvent* event) {
  QAbstractButton::mouseDoubleClickEvent(event);
  emit clicked();
}

// --- the window -----------------------------------------------------------------

Form6::Form6(Game& game, QWidget* parent) : QDialog(parent), game_(game) {
  SetUpDialog(*this, d::kFrame);
  // The two count labels start without text; Refresh fills them.
  auto label = [this](const design::Place& place, const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipRect(place));
    l->setFont(GameFont(d::kCountPointSize));
    return l;
  };
  solved_ = label(d::kSolvedCount, "Label1");
  optimal_ = label(d::kOptimalCount, "Label2");

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Grid"));
  scroll_->setGeometry(TwipRect(d::kGrid));
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setAccessibleName(QString::fromUtf8(Text(Txt::Form6Grid)));
  scroll_->setFocusPolicy(Qt::NoFocus);

  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    const d::ButtonDesign& design = d::kButtons[k];
    auto* button = new QPushButton(QString::fromUtf8(Text(design.text)), this);
    button->setObjectName(QString::fromLatin1(design.name));
    button->setGeometry(TwipRect(design.place));
    button->setFont(GameFont(d::kButtonPointSize));
    // Dialog buttons are otherwise auto-default, and Return could press one of them. Return is
    // meant to reach the card with the focus, which plays its stage.
    button->setAutoDefault(false);
    buttons_[k] = button;
  }
  connect(buttons_[0], &QPushButton::clicked, this, &Form6::Play);
  connect(buttons_[1], &QPushButton::clicked, this, &Form6::Copy);
  connect(buttons_[2], &QPushButton::clicked, this, &Form6::Delete);
  connect(buttons_[3], &QPushButton::clicked, this, &QDialog::reject);

  const int cs = Module1::CurrentStage;
  // Opens on the stage being played; a number outside the library falls back to stage 1.
  chosen_ = cs >= 1 && cs <= Module1::StageCount ? cs : 1;
  // Comes after the labels, the scroll area and the buttons, because Build ends in Refresh, which
  // writes to them.
  Build();
  UseGameStyle(this);
}

// The cards anew, the chosen one in view with the focus.
void Form6::Build() {
  auto* grid = new QWidget;
  grid->setObjectName(QStringLiteral("Cards"));
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Window, QColor(QRgb(d::kFrame.ground)));
  grid->setPalette(palette);
  grid->setAutoFillBackground(true);
  // Only the pointers are dropped here. The old cards belong to the old grid and go with it.
  cards_.clear();
  const int count = Module1::StageCount;
  const int step = Px(d::kCardWidth + d::kCardGap), rowStep = Px(d::kCardHeight + d::kCardGap);
  for (int s = 1; s <= count; ++s) {
    auto* card = new StageCard(grid);
    // Cards fill row by row. If there were 5 columns, stage 7 would stand in column 1 of row 1,
    // both counted from 0.
    card->move(Px(d::kCardGap) + step * ((s - 1) % d::kColumns),
               Px(d::kCardGap) + rowStep * ((s - 1) / d::kColumns));
    card->onKey = [this](QKeyEvent* event) { Move(event); };
    // The card remembers its stage number, which holds because a change in the number of stages
    // makes all cards anew.
    card->onFocus = [this, s] { Choose(s); };
    connect(card, &QAbstractButton::clicked, this, [this, s] {
      Choose(s);
      Play();
    });
    cards_.push_back(card);
  }
  // Rounds up so that a part-filled last row counts: 11 stages in 5 columns need 3 rows.
  const int rows = (count + d::kColumns - 1) / d::kColumns;
  grid->setFixedSize(Px(d::kCardGap) + step * d::kColumns, Px(d::kCardGap) + rowStep * rows);
  // The old grid goes once its events are done: a key on one of its cards
  // may be what deleted a stage.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  // The scroll area now owns the grid. It would delete a widget it still held at this point, which
  // is why the old one was taken out first.
  scroll_->setWidget(grid);
  grid_ = grid;
  UseGameStyle(grid);
  // After the last stage is deleted, the choice moves to the new last one. An empty library gives
  // 0, which the other methods treat as nothing chosen.
  if (chosen_ > count) chosen_ = count;
  Refresh();
  ShowChosen();
}

void Form6::ShowChosen() {
  if (chosen_ < 1) return;
  StageCard* card = cards_[static_cast<std::size_t>(chosen_ - 1)];
  // The focus event leads back to Choose, which returns at once because this stage is already the
  // chosen one.
  card->setFocus();
  scroll_->ensureWidgetVisible(card, 0, Px(d::kCardGap));
}

// Only a window on screen knows how much of the grid it shows.
void Form6::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowChosen();
}

// Updates cards, counts and buttons in place. If the number of stages has changed it hands over to
// Build, which calls Refresh again; by then the numbers agree, so the two don't go round in
// circles.
void Form6::Refresh() {
  if (static_cast<int>(cards_.size()) != Module1::StageCount) {
    Build();
    return;
  }
  for (std::size_t k = 0; k < cards_.size(); ++k) {
    cards_[k]->Show(game_.OverviewOf(static_cast<int>(k) + 1));
    cards_[k]->SetChosen(static_cast<int>(k) + 1 == chosen_);
  }
  solved_->setText(QString::fromUtf8(SolvedCountText(game_.SolvedStageCount(), Module1::StageCount).c_str()));
  optimal_->setText(QString::fromUtf8(OptimumCountText(game_.OptimalStageCount()).c_str()));
  const bool any = chosen_ >= 1 && chosen_ <= Module1::StageCount;
  buttons_[0]->setEnabled(any);
  buttons_[1]->setEnabled(any);
  // Deleting is offered only for stages the overview marks as own.
  buttons_[2]->setEnabled(any && game_.OverviewOf(chosen_).own);
}

// Repaints just the two cards concerned. The stage must have a card, since s is used as an index
// unchecked; the former choice is checked because it may be 0.
void Form6::Choose(int s) {
  if (s == chosen_) return;
  if (chosen_ >= 1 && chosen_ <= static_cast<int>(cards_.size()))
    cards_[static_cast<std::size_t>(chosen_ - 1)]->SetChosen(false);
  chosen_ = s;
  cards_[static_cast<std::size_t>(s - 1)]->SetChosen(true);
  buttons_[2]->setEnabled(game_.OverviewOf(s).own);
}

// Handles the keys a card passes on. Moves start from the chosen stage, and leaving the event
// accepted tells the card that the key is used up.
void Form6::Move(QKeyEvent* event) {
  int to = chosen_;
  const bool copy = event->matches(QKeySequence::Copy);
  switch (event->key()) {
    case Qt::Key_Left: to -= 1; break;
    case Qt::Key_Right: to += 1; break;
    case Qt::Key_Up: to -= d::kColumns; break;
    case Qt::Key_Down: to += d::kColumns; break;
    case Qt::Key_Home: to = 1; break;
    case Qt::Key_End: to = Module1::StageCount; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Play(); return;
    case Qt::Key_Delete: Delete(); return;
    default:
      if (copy) {
        Copy();
        return;
      }
      // Gives the key back to the card, so that Space still works as on a button.
      event->ignore();
      return;
  }
  // A step past either end does nothing and doesn't wrap round. Left and Right follow the numbers
  // across rows: with 5 columns, Left from stage 6 goes to stage 5.
  if (to < 1 || to > Module1::StageCount) return;
  Choose(to);  // now: a window not yet active takes the focus only later
  ShowChosen();
}

void Form6::Play() {
  if (chosen_ < 1 || chosen_ > Module1::StageCount) return;
  // The game is told before the dialog closes, so the choice is already made when the caller goes
  // on.
  game_.OverviewChoose(chosen_);
  accept();
}

void Form6::Copy() { game_.CopyStageCode(chosen_); }

// Doesn't touch the cards itself. Refresh is what notices that the number of stages has changed
// and has them rebuilt.
void Form6::Delete() { game_.OverviewDelete(chosen_); }

}  // namespace veltrix
