// SPDX-License-Identifier: MIT
#include "windows/Form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "design/ClearText.h"
#include "design/Form1Design.h"
#include "shared/Module1.h"
#include "windows/CellGrid.h"
#include "windows/ClickLabel.h"
#include "windows/DialogParts.h"
#include "windows/Dialogs.h"
#include "windows/Fonts.h"
#include "windows/Form6.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/PlayAids.h"
#include "windows/Units.h"

namespace veltrix {

namespace {

using design::LabelDesign;

// The designer's names, for finding a control from outside (tests, tools).
QString NameOf(Ctl control) { return QString::fromLatin1(kControlNames[static_cast<int>(control)]); }

// Places, colours and texts are read at the moment of the call, so the language and
// Module1::ClearText must already be settled. Later changes of either go through Relabel and
// ShowClearText. The parent owns the label. A design marked as a button also gets the label's
// frame.
ClickLabel* MakeLabel(QWidget* parent, const LabelDesign& design) {
  auto* label = new ClickLabel(parent, design.button);
  label->setObjectName(NameOf(design.control));
  label->setGeometry(TwipRect(design::PlaceIn(design, CurrentLanguage())));
  label->setFont(GameFont(design.pointSize, design.italic));
  label->setText(QString::fromUtf8(design.text.Read()));
  label->setAlignment(Qt::AlignTop | (design.centred ? Qt::AlignHCenter : Qt::AlignLeft));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText,
                   QColor(QRgb(design::TextColor(design.color, Module1::ClearText == 1))));
  // Only a button gets a ground of its own, which Qt fills from the Window colour before the label
  // paints. Other labels let what lies behind them show through.
  if (design.button) {
    palette.setColor(QPalette::Window, QColor(QRgb(design::kButtonGround)));
    label->setAutoFillBackground(true);
  }
  label->setPalette(palette);
  // Said explicitly even for a hidden label: a child that was never hidden by call would appear
  // together with its window.
  label->setVisible(design.shown);
  return label;
}

// The icon carries the picture at its own size, twice and four times. A 16-pixel side, for
// example, would give 16, 32 and 64, each source pixel becoming a solid square because
// FastTransformation does not blend.
QIcon WindowIcon() {
  const QImage& image = IconImage();
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image));
  // Larger sizes scaled by whole pixels, so a window manager that asks for
  // them gets crisp art.
  for (int factor : {2, 4})
    icon.addPixmap(QPixmap::fromImage(
        image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  return icon;
}

// The length is passed along, so the conversion does not stop at a zero byte inside the text.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where Form1 keeps each menu of design::kMenus.
QMenu* Form1::*const kMenuFields[] = {&Form1::メニューパズル, &Form1::メニューオプション,
                                      &Form1::メニューヘルプ};
// BuildMenus and Relabel pair the two tables by index. A menu added to the design without a field
// here stops the build, but a different order would not be noticed.
static_assert(std::size(kMenuFields) == std::size(design::kMenus));

}  // namespace

// Hands StartLanguage the settings and the desktop's languages in the order Qt lists them. It has
// to run before any Text() is read, since captions are copied into the widgets when these are
// made.
void SetStartLanguage() {
  DesktopSettings settings;
  std::vector<std::string> preferred;
  for (const QString& language : QLocale::system().uiLanguages()) preferred.push_back(language.toStdString());
  SetLanguage(StartLanguage(&settings, preferred));
}

// The order of the steps matters: language, controls, menus, aids, game, then Form_Load. The click
// handlers connected on the way look up game_ only when they fire, so they may be connected before
// the game exists.
Form1::Form1(const std::string& dataDir, QWidget* parent) : QMainWindow(parent) {
  // Every text is drawn in the language chosen, from the first.
  SetStartLanguage();
  InstallAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(Text(design::kCaption)));
  setWindowIcon(WindowIcon());

  client_ = new QWidget(this);
  client_->setFixedSize(Px(design::kClientArea.width), Px(design::kClientArea.height));
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, QColor(QRgb(design::kClientGround)));
  client_->setPalette(palette);
  client_->setAutoFillBackground(true);
  setCentralWidget(client_);
  // The layout is fixed, so is the window.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  BuildControls();
  BuildMenus();
  // SetText, SetPicture and others pass their calls on to aids_ without a null check, so it has to
  // exist before the game can call back into this window.
  aids_ = std::make_unique<PlayAids>(*this);

  game_ = std::make_unique<Game>(*this, dataDir);
  // A copy beside its program has no record of the shipped library: it is
  // the one this program was built with.
  game_->ShippedCount = VELTRIX_SHIPPED_STAGES;
  // Attached before Form_Load, so that whatever the game shows while loading already reaches aids
  // that know the game.
  aids_->Attach(*game_);
  game_->Form_Load();

  // Comes after BuildMenus because it measures the menu bar, whose height depends on its entries.
  PlaceOnScreen();
  board_->setFocus(Qt::OtherFocusReason);
}

// Defined here and not in the class, because destroying what the unique_ptrs hold needs the full
// types.
Form1::~Form1() = default;

// Fills the arrays that Control() looks in: single controls go into single_ under their Ctl value,
// while cells, letters and move list lines have arrays of their own. Siblings made later lie above
// earlier ones, except where lower() or raise() says otherwise.
void Form1::BuildControls() {
  for (const LabelDesign& design : design::kLabels)
    single_[static_cast<int>(design.control)] = MakeLabel(client_, design);

  for (const LabelDesign& design : design::kEditorFigureLabels)
    single_[static_cast<int>(design.control)] = MakeLabel(client_, design);
  for (int k = 0; k < kMoveListLabels; ++k) label17_[k] = MakeLabel(client_, design::MoveListLabel(k));
  for (const LabelDesign& design : design::kResultLines)
    single_[static_cast<int>(design.control)] = MakeLabel(client_, design);

  // "第", the number and "問" stand together and are read as one.
  title_ = new QWidget(client_);
  title_->setObjectName(QStringLiteral("StageTitle"));
  for (Ctl part : {Ctl::Label3, Ctl::Label1, Ctl::Label4}) single_[static_cast<int>(part)]->setParent(title_);
  // The labels still carry client area coordinates here, which is what PlaceTitle expects to find.
  PlaceTitle();
  title_->lower();

  board_ =
      new CellGrid(client_, TwipRect(design::CellPlace(0)).united(TwipRect(design::CellPlace(kCells - 1))));
  // Lowered after the title, so the board ends up at the very bottom. Where a label's box overlaps
  // it, the label stays visible and gets the mouse.
  board_->lower();
  for (int i = 0; i < kCells; ++i) {
    auto* cell = new PixelPicture(board_, true);
    cell->setObjectName(NameOf(Ctl::Image1));
    // The design gives places in the client area, but the cell is a child of the board, so its
    // place is converted to the board's own coordinates.
    cell->setGeometry(board_->FromParent(TwipRect(design::CellPlace(i))));
    cell->SetImage(PictureList::コマ().Picture(PictureFor(1, kEmpty)));
    // The cell number is captured by value, so each cell reports its own index and not the loop's
    // last one.
    connect(cell, &PixelPicture::clicked, this, [this, i] { game_->Image1_Click(i); });
    image1_[i] = cell;

    // The letter stands over the cell's corner and is part of the cell.
    label2_[i] = MakeLabel(board_, design::CellLetterLabel(i));
    // MakeLabel has set the place in client area coordinates, so it is read back and converted
    // like the cell's.
    label2_[i]->setGeometry(board_->FromParent(label2_[i]->geometry()));
    label2_[i]->raise();
    // The letter lies above the picture and takes the clicks on its corner, so it reports them to
    // the same handler with the same cell number.
    connect(label2_[i], &ClickLabel::clicked, this, [this, i] { game_->Image1_Click(i); });
  }

  auto* mark = new PixelPicture(client_, false);
  mark->setObjectName(NameOf(Ctl::Image3));
  mark->setGeometry(TwipRect(design::kSolvedMark));
  mark->SetImage(SolvedMarkImage());
  mark->hide();
  single_[static_cast<int>(Ctl::Image3)] = mark;

  // Makes one editor button, hidden until SetVisible shows it. The handler is a pointer to a
  // member of Game, applied to game_ only on a click, since no game exists yet at this point.
  auto makeButton = [this](const design::ButtonDesign& design, void (Game::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(Text(design.text)), client_);
    button->setObjectName(NameOf(design.control));
    button->setGeometry(TwipRect(design.place));
    button->setFont(GameFont(design.pointSize));
    button->setAutoDefault(false);
    PressedByReturn(button);
    button->hide();
    single_[static_cast<int>(design.control)] = button;
    connect(button, &QPushButton::clicked, this, [this, handler] { (game_.get()->*handler)(); });
  };
  makeButton(design::kEditorButtons[0], &Game::Command1_Click);
  makeButton(design::kEditorButtons[1], &Game::Command2_Click);
  makeButton(design::kEditorCodeButtons[0], &Game::Command3_Click);
  makeButton(design::kEditorCodeButtons[1], &Game::Command4_Click);

  // The cast is unchecked: only controls that were made by MakeLabel may be passed here.
  auto onClick = [this](Ctl control, void (Game::*handler)()) {
    connect(static_cast<ClickLabel*>(single_[static_cast<int>(control)]), &ClickLabel::clicked, this,
            [this, handler] { (game_.get()->*handler)(); });
  };
  onClick(Ctl::Label5, &Game::Label5_Click);
  onClick(Ctl::Label6, &Game::Label6_Click);
  onClick(Ctl::Label7, &Game::Label7_Click);
  onClick(Ctl::Label18, &Game::Label18_Click);
  onClick(Ctl::Label19, &Game::Label19_Click);

  // Qt leaves out of the chain what takes no focus when it is made: every
  // label a button first, 難易度 a plain label again after.
  QWidget* previous = nullptr;
  // Each pass links a widget to the one before it: for A, B, C the calls are A to B, then B to C.
  // Image1 stands for the board as a whole, so the cells are not separate stops.
  for (Ctl control : design::kFocusOrder) {
    QWidget* widget = control == Ctl::Image1 ? board_ : single_[static_cast<int>(control)];
    if (auto* label = qobject_cast<ClickLabel*>(widget)) label->SetButton(true);
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }
  static_cast<ClickLabel*>(single_[static_cast<int>(Ctl::Label7)])->SetButton(false);
  UseGameStyle(client_);
}

// Walks the design's menus and joins each item to its action field and its Game handler by name.
// An item whose name is not in kHandlers still gets its action, but nothing is connected to it
// here.
void Form1::BuildMenus() {
  struct Handler {
    const char* name;
    QAction* Form1::*action;
    void (Game::*click)();
  };
  static const Handler kHandlers[] = {
      {"メニュー最初", &Form1::メニュー最初, &Game::メニュー最初_Click},
      {"メニュー続き", &Form1::メニュー続き, &Game::メニュー続き_Click},
      {"メニュー面選択", &Form1::メニュー面選択, &Game::メニュー面選択_Click},
      {"メニュー終了", &Form1::メニュー終了, &Game::メニュー終了_Click},
      {"メニューエディタ", &Form1::メニューエディタ, &Game::メニューエディタ_Click},
      {"メニュー駒変更", &Form1::メニュー駒変更, &Game::メニュー駒変更_Click},
      {"メニュー遊び方", &Form1::メニュー遊び方, &Game::メニュー遊び方_Click},
      {"メニュールール", &Form1::メニュールール, &Game::メニュールール_Click},
      {"メニューバージョン", &Form1::メニューバージョン, &Game::メニューバージョン_Click},
  };

  for (std::size_t m = 0; m < std::size(design::kMenus); ++m) {
    const design::MenuDesign& menu = design::kMenus[m];
    QMenu* owner = menuBar()->addMenu(QString::fromUtf8(Text(menu.caption)));
    owner->setObjectName(QString::fromUtf8(menu.name));
    this->*kMenuFields[m] = owner;
    for (int k = 0; k < menu.itemCount; ++k) {
      const design::MenuItemDesign& item = menu.items[k];
      // An item without a caption is a separator. The field keeps the last one made, and the
      // handler search is skipped.
      if (!item.caption.some) {
        区分線 = owner->addSeparator();
        区分線->setObjectName(QString::fromUtf8(item.name));
        continue;
      }
      QAction* action = owner->addAction(QString::fromUtf8(item.caption.Read()));
      action->setObjectName(QString::fromUtf8(item.name));
      for (const Handler& handler : kHandlers) {
        // Compares the characters, since equal names in two tables need not share one address.
        if (std::string_view(handler.name) != item.name) continue;
        this->*handler.action = action;
        const auto click = handler.click;
        connect(action, &QAction::triggered, this, [this, click] { (game_.get()->*click)(); });
      }
    }
  }
}

// The layout puts the client area, not the frame, at 315, 915.
void Form1::PlaceOnScreen() {
  const int width = Px(design::kClientArea.width);
  int menuHeight = menuBar()->heightForWidth(width);
  // A negative answer means that the bar does not work out its height from a width, so the size
  // hint is used instead.
  if (menuHeight < 0) menuHeight = menuBar()->sizeHint().height();
  // The window's geometry leaves out the frame but includes the menu bar, so the bar's height is
  // taken off the top and added to the height. With a client top of 61 and a bar of 22, the window
  // starts at 39 and the client area again at 61.
  setGeometry(Px(design::kClientArea.left), Px(design::kClientArea.top) - menuHeight, width,
              Px(design::kClientArea.height) + menuHeight);
}

// Finds the widget for a control and index. For the three arrays an index outside the range gives
// null; any other control accepts index 0 alone. Callers have to expect null.
QWidget* Form1::Control(Ctl control, int index) const {
  auto pick = [index](auto* const* array, int size) -> QWidget* {
    return index >= 0 && index < size ? array[index] : nullptr;
  };
  switch (control) {
    case Ctl::Label2: return pick(label2_, kCells);
    case Ctl::Label17: return pick(label17_, kMoveListLabels);
    case Ctl::Image1: return pick(image1_, kCells);
    default: return index == 0 ? single_[static_cast<int>(control)] : nullptr;
  }
}

// qobject_cast gives null for a null widget, so an unknown control or index changes nothing on
// screen. The aids are told in every case and may receive a null widget.
void Form1::SetText(Ctl control, int index, const std::string& text) {
  QWidget* widget = Control(control, index);
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(FromUtf8(text));
  else if (auto* button = qobject_cast<QPushButton*>(widget))
    button->setText(FromUtf8(text));
  aids_->TextShown(control, index, widget, text);
}

// The focus is checked before the control is hidden, because hiding it makes Qt move the focus on
// by itself and the test would then come too late.
void Form1::SetVisible(Ctl control, int index, bool visible) {
  QWidget* widget = Control(control, index);
  if (!widget) return;
  // A hidden control takes the focus with it: it goes back to the board.
  if (!visible && widget->hasFocus()) board_->setFocus(Qt::OtherFocusReason);
  widget->setVisible(visible);
  // The editor's OK comes and goes with the editor, where 難易度 is a button.
  if (control == Ctl::Command1)
    static_cast<ClickLabel*>(single_[static_cast<int>(Ctl::Label7)])->SetButton(visible);
}

// A cell number out of range draws nothing, yet the aids are still told of it.
void Form1::SetPicture(int cell, long long picture) {
  if (cell >= 0 && cell < kCells) image1_[cell]->SetImage(PictureList::コマ().Picture(picture));
  aids_->PictureShown(cell, picture);
}

void Form1::SetCellMarks(int cell, int marks) { aids_->SetCellMarks(cell, marks); }

// Returns only when the box is closed. The texts may carry CR LF line ends, which are reduced to
// plain line feeds for the box.
void Form1::Message(const std::string& text) {
  QString body = FromUtf8(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(Text(design::kCaption)), body, QMessageBox::Ok,
                  this);
  PlainButtons(box);
  box.exec();
}

void Form1::Announce(const std::string& text) { aids_->Announce(FromUtf8(text)); }

// Over whatever window is open (the overview), Return for yes.
bool Form1::Ask(const std::string& text, const std::string& yes, const std::string& no) {
  // With no modal window open, the question belongs to the main window.
  QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(Text(design::kCaption)),
                  FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::NoButton,
                  over);
  QPushButton* yesButton = box.addButton(FromUtf8(yes), QMessageBox::AcceptRole);
  QPushButton* noButton = box.addButton(FromUtf8(no), QMessageBox::RejectRole);
  box.setDefaultButton(yesButton);
  // Escape or closing the box counts as the no button, so the result is true only when yes was
  // pressed.
  box.setEscapeButton(noButton);
  // Has to follow the adding of the buttons, because it goes through those the box already has.
  PlainButtons(box);
  box.exec();
  return box.clickedButton() == yesButton;
}

void Form1::CopyText(const std::string& text) { QApplication::clipboard()->setText(FromUtf8(text)); }

// Gives an empty string when the clipboard holds no text.
std::string Form1::PasteText() { return QApplication::clipboard()->text().toStdString(); }

// RunOverview sets this pointer just before the overview runs and clears it afterwards, so at
// other times there is nothing to refresh.
void Form1::StandingsChanged() {
  if (overview) overview->Refresh();
}

void Form1::Beep() { QApplication::beep(); }

void Form1::OpenDialog(Dialog dialog) { RunDialog(dialog, this); }

// exit() only tells the event loop to end. Control comes back to the caller, whose remaining code
// still runs before the program leaves the loop.
void Form1::Quit() {
  hide();
  QCoreApplication::exit(0);
}

// Does not return. std::exit skips the destructors of objects on the stack, so work left to those
// is not done.
void Form1::Fatal(const std::string& report) {
  QString body = FromUtf8(report);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Also on standard error, on one line, for whoever started the game from
  // a terminal or a launcher's log.
  std::fprintf(stderr, "veltrix: %s\n",
               qPrintable(QString(body).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified()));
  // During start-up the window is not on screen yet; the box stands alone.
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(Text(design::kCaption)), body, QMessageBox::Ok,
                  isVisible() ? this : nullptr);
  PlainButtons(box);
  box.exec();
  std::exit(1);
}

// A key no control took while none has the focus (a menu just closed, a
// box gone): the board takes the focus back, and the key.
void Form1::keyPressEvent(QKeyEvent* event) {
  QWidget* focus = QApplication::focusWidget();
  // The bar lit by F10 has the keys: one it did not take does nothing.
  if (focus == menuBar() && menuBar()->activeAction()) return;
  if (!focus || focus == this || focus == menuBar()) {
    // The focus moves before the key is sent. If the board ignores the key, Qt passes it up
    // through the parents to this method again, which now finds the board focused and leaves the
    // key to QMainWindow instead of sending it round once more.
    board_->setFocus(Qt::OtherFocusReason);
    QCoreApplication::sendEvent(board_, event);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// Gives the state of the guide's check box, or the value passed in if the dialog was destroyed
// while it was open.
bool Form1::ShowGuide(bool framed) { return RunGuide(this, framed); }

void Form1::ShowOption(bool on) {
  // The action may not be there, hence the test. setChecked emits toggled but not triggered, so a
  // handler waiting for triggered is not run by this.
  if (メニュー枠表示) メニュー枠表示->setChecked(on);
}

// Brings the existing labels in line with the setting: the tick in the menu, the text colours from
// three design tables, and the ground under the cell letters, which get no new text colour here.
void Form1::ShowClearText(bool on) {
  if (メニュー文字表示) メニュー文字表示->setChecked(on);
  auto recolour = [on](QWidget* label, const LabelDesign& design) {
    if (!label) return;
    const QColor colour(QRgb(design::TextColor(design.color, on)));
    // At start the labels already have their colours.
    if (label->palette().color(QPalette::WindowText) == colour) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  };
  for (const LabelDesign& design : design::kLabels)
    recolour(single_[static_cast<int>(design.control)], design);
  for (const LabelDesign& design : design::kEditorFigureLabels)
    recolour(single_[static_cast<int>(design.control)], design);
  for (const LabelDesign& design : design::kResultLines)
    recolour(single_[static_cast<int>(design.control)], design);
  // An invalid colour takes the plate away again.
  for (ClickLabel* letter : label2_) letter->SetPlate(on ? QColor(QRgb(design::kLetterPlate)) : QColor());
}

// The title's three labels, given their places in the client area: the
// title takes the room of all three, and each its place in it.
void Form1::PlaceTitle() {
  // Expects the labels in client area coordinates. With left edges at 100, 130 and 170 the title
  // goes to 100 and the labels to 0, 30 and 70. A second call without resetting them would find
  // the union at 0, 0 and move the title there, which is why Relabel sets their design places
  // first.
  QRect all;
  for (Ctl part : {Ctl::Label3, Ctl::Label1, Ctl::Label4}) all |= single_[static_cast<int>(part)]->geometry();
  title_->setGeometry(all);
  for (Ctl part : {Ctl::Label3, Ctl::Label1, Ctl::Label4}) {
    QWidget* label = single_[static_cast<int>(part)];
    label->setGeometry(label->geometry().translated(-all.topLeft()));
  }
}

// Applies the current language to widgets that already exist, without rebuilding them, so
// connections and states such as ticks are kept.
void Form1::Relabel() {
  setWindowTitle(QString::fromUtf8(Text(design::kCaption)));
  for (const LabelDesign& design : design::kLabels) {
    Control(design.control)->setGeometry(TwipRect(design::PlaceIn(design, CurrentLanguage())));
    // Labels without a fixed text in the design keep what the game last wrote into them.
    if (design.text.some) SetText(design.control, 0, design.text.Read());
  }
  PlaceTitle();
  for (const design::ButtonDesign& design : design::kEditorButtons)
    SetText(design.control, 0, Text(design.text));
  for (const design::ButtonDesign& design : design::kEditorCodeButtons)
    SetText(design.control, 0, Text(design.text));
  for (std::size_t m = 0; m < std::size(design::kMenus); ++m) {
    const design::MenuDesign& menu = design::kMenus[m];
    QMenu* owner = this->*kMenuFields[m];
    owner->setTitle(QString::fromUtf8(Text(menu.caption)));
    // Actions are found by object name, which BuildMenus took from the design and which does not
    // change with the language. Separators have no caption and are passed over.
    for (QAction* action : owner->actions())
      for (int k = 0; k < menu.itemCount; ++k)
        if (menu.items[k].caption.some && action->objectName() == QString::fromUtf8(menu.items[k].name))
          action->setText(QString::fromUtf8(menu.items[k].caption.Read()));
  }
  aids_->Relabel();
}

// The close box ends the program at once, like the exit item.
void Form1::closeEvent(QCloseEvent* event) {
  // The explicit exit ends the event loop even if another window is still open, which Qt's own
  // quitting on the last closed window would wait for.
  event->accept();
  QCoreApplication::exit(0);
}

}  // namespace veltrix
