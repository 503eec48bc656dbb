// SPDX-License-Identifier: MIT
#include "windows/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "windows/ClickLabel.h"
#include "windows/DialogParts.h"
#include "windows/Dialogs.h"
#include "windows/Fonts.h"
#include "windows/GameText.h"
#include "windows/Pictures.h"
#include "windows/PixelPicture.h"
#include "windows/Units.h"

namespace veltrix {

namespace {

constexpr QRgb kDefaultText = 0x000000;

struct LabelDesign {
  Ctl control;
  int left, top, width, height;  // twips
  const char* text;              // at start, UTF-8
  double pointSize;
  bool italic;
  QRgb color;
  bool button;  // a label used as a button: opaque grey with a frame
  bool centred;
  bool shown;  // at start
};

// Where and how each label of the main window stands; what it shows is said
// at its Ctl in shared/Screen.h. The single labels, in the designer's order,
// which is also the order they lie in, each above those before it.
constexpr LabelDesign kLabels[] = {
    {Ctl::Label3, 840, 720, 615, 615, "第", 27.75, false, kDefaultText, false, true, true},
    {Ctl::Label1, 1320, 720, 975, 615, "", 24, false, kDefaultText, false, true, false},
    {Ctl::Label4, 2280, 720, 615, 615, "問", 27.75, false, kDefaultText, false, true, true},
    {Ctl::Label5, 1680, 1320, 855, 375, "BACK", 12, true, 0xC04000, true, true, true},
    {Ctl::Label6, 2760, 1320, 855, 375, "NEXT", 12, true, 0xC04000, true, true, true},
    {Ctl::Label9, 6600, 720, 975, 375, "MOVE", 15.75, true, 0x0000FF, false, true, true},
    {Ctl::Label10, 7800, 720, 975, 375, "JUMP", 15.75, true, 0xC000C0, false, true, true},
    {Ctl::Label11, 5400, 1080, 975, 375, "BEST", 15.75, true, 0xC00000, false, true, true},
    {Ctl::Label12, 6600, 1080, 975, 375, "", 15.75, true, 0xC00000, false, true, true},
    {Ctl::Label13, 7800, 1080, 975, 375, "", 15.75, true, 0xC00000, false, true, true},
    {Ctl::Label14, 5400, 1440, 975, 375, "YOU", 15.75, true, 0xFF8000, false, true, true},
    {Ctl::Label15, 6600, 1440, 975, 375, "", 15.75, true, 0xFF8000, false, true, true},
    {Ctl::Label16, 7800, 1440, 975, 375, "", 15.75, true, 0xFF8000, false, true, true},
    {Ctl::Label7, 720, 5760, 975, 255, "難易度", 14.25, true, kDefaultText, false, true, true},
    {Ctl::Label8, 1680, 5760, 1935, 375, "", 18, false, 0xFF0000, false, false, true},
    {Ctl::Label20, 840, 6480, 735, 615, "", 24, true, 0xFF8000, false, true, true},
    {Ctl::Label21, 720, 7080, 975, 375, "JUMP", 15.75, true, 0xC000C0, false, true, true},
    {Ctl::Label18, 2040, 6360, 1215, 375, "１手戻し", 14.25, true, kDefaultText, true, true, true},
    {Ctl::Label19, 2040, 6840, 1215, 375, "やり直し", 14.25, true, kDefaultText, true, true, true},
};

// Drawn after the move list, so they lie above its lower rows.
constexpr LabelDesign kResultLines[] = {
    {Ctl::Label22, 4800, 5640, 4575, 495, "", 24, false, 0xFF0000, false, true, true},
    {Ctl::Label23, 4800, 6240, 4575, 495, "", 24, false, 0x00C000, false, true, true},
    {Ctl::Label24, 4800, 6840, 4575, 495, "", 24, false, 0x0000FF, false, true, true},
};

// The designer's names, for finding a control from outside (tests, tools).
QString NameOf(Ctl control) {
  static const char* const kNames[] = {
      "Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "Label6",   "Label7",
      "Label8",  "Label9",  "Label10", "Label11", "Label12", "Label13",  "Label14",
      "Label15", "Label16", "Label17", "Label18", "Label19", "Label20",  "Label21",
      "Label22", "Label23", "Label24", "Image1",  "Image3",  "Command1", "Command2",
  };
  static_assert(std::size(kNames) == static_cast<size_t>(Ctl::Command2) + 1);
  return QString::fromLatin1(kNames[static_cast<int>(control)]);
}

ClickLabel* MakeLabel(QWidget* parent, const LabelDesign& design) {
  auto* label = new ClickLabel(parent, design.button);
  label->setObjectName(NameOf(design.control));
  label->setGeometry(TwipRect(design.left, design.top, design.width, design.height));
  label->setFont(GameFont(design.pointSize, design.italic));
  label->setText(QString::fromUtf8(design.text));
  label->setAlignment(Qt::AlignTop | (design.centred ? Qt::AlignHCenter : Qt::AlignLeft));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(design.color));
  if (design.button) {
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    label->setAutoFillBackground(true);
  }
  label->setPalette(palette);
  label->setVisible(design.shown);
  return label;
}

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

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Form1::Form1(const std::string& dataDir, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("VELTRIX"));
  setWindowIcon(WindowIcon());

  client_ = new QWidget(this);
  client_->setFixedSize(Px(9660), Px(7995));
  QPalette palette = client_->palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0xC0));
  client_->setPalette(palette);
  client_->setAutoFillBackground(true);
  setCentralWidget(client_);
  // The layout is fixed, so is the window.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  BuildControls();
  BuildMenus();

  game_ = std::make_unique<Game>(*this, dataDir);
  game_->Form_Load();

  PlaceOnScreen();
}

Form1::~Form1() = default;

void Form1::BuildControls() {
  for (const LabelDesign& design : kLabels)
    single_[static_cast<int>(design.control)] = MakeLabel(client_, design);

  for (int k = 0; k < kMoveListLabels; ++k) {
    const LabelDesign design{Ctl::Label17,
                             k % 2 == 0 ? 5400 : 7320,
                             2160 + 360 * (k / 2),
                             1815,
                             375,
                             "",
                             15.75,
                             true,
                             kDefaultText,
                             false,
                             false,
                             false};
    label17_[k] = MakeLabel(client_, design);
  }
  for (const LabelDesign& design : kResultLines)
    single_[static_cast<int>(design.control)] = MakeLabel(client_, design);

  for (int i = 0; i < kCells; ++i) {
    const int left = 720 + 960 * (ColumnOf(i) - 1);
    const int top = 1800 + 960 * (RowOf(i) - 1);
    auto* cell = new PixelPicture(client_, true);
    cell->setObjectName(NameOf(Ctl::Image1));
    cell->setGeometry(TwipRect(left, top, 960, 960));
    cell->SetImage(PictureList::コマ().Picture(PictureFor(1, kEmpty)));
    connect(cell, &PixelPicture::clicked, this, [this, i] { game_->Image1_Click(i); });
    image1_[i] = cell;

    // The letter stands over the cell's corner and is part of the cell.
    const LabelDesign design{Ctl::Label2, left,  top,          375,   375,  "",
                             15.75,       false, kDefaultText, false, true, true};
    label2_[i] = MakeLabel(client_, design);
    label2_[i]->raise();
    connect(label2_[i], &ClickLabel::clicked, this, [this, i] { game_->Image1_Click(i); });
  }

  auto* mark = new PixelPicture(client_, false);
  mark->setObjectName(NameOf(Ctl::Image3));
  mark->setGeometry(TwipRect(3720, 5880, 480, 480));
  mark->SetImage(SolvedMarkImage());
  mark->hide();
  single_[static_cast<int>(Ctl::Image3)] = mark;

  auto makeButton = [this](Ctl control, int top, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), client_);
    button->setObjectName(NameOf(control));
    button->setGeometry(TwipRect(3720, top, 855, 495));
    button->setFont(GameFont(14.25));
    button->setAutoDefault(false);
    button->hide();
    return button;
  };
  QPushButton* ok = makeButton(Ctl::Command1, 480, "OK");
  QPushButton* del = makeButton(Ctl::Command2, 1080, "DEL");
  connect(ok, &QPushButton::clicked, this, [this] { game_->Command1_Click(); });
  connect(del, &QPushButton::clicked, this, [this] { game_->Command2_Click(); });
  single_[static_cast<int>(Ctl::Command1)] = ok;
  single_[static_cast<int>(Ctl::Command2)] = del;

  auto onClick = [this](Ctl control, void (Game::*handler)()) {
    connect(static_cast<ClickLabel*>(single_[static_cast<int>(control)]), &ClickLabel::clicked, this,
            [this, handler] { (game_.get()->*handler)(); });
  };
  onClick(Ctl::Label5, &Game::Label5_Click);
  onClick(Ctl::Label6, &Game::Label6_Click);
  onClick(Ctl::Label7, &Game::Label7_Click);
  onClick(Ctl::Label18, &Game::Label18_Click);
  onClick(Ctl::Label19, &Game::Label19_Click);
  UseGameStyle(client_);
}

void Form1::BuildMenus() {
  auto menu = [this](const char* name, const char* caption) {
    QMenu* result = menuBar()->addMenu(QString::fromUtf8(caption));
    result->setObjectName(QString::fromUtf8(name));
    return result;
  };
  auto item = [this](QMenu* owner, const char* name, const char* caption, void (Game::*handler)()) {
    QAction* action = owner->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromUtf8(name));
    connect(action, &QAction::triggered, this, [this, handler] { (game_.get()->*handler)(); });
    return action;
  };

  メニューパズル = menu("メニューパズル", "パズル");
  メニュー最初 = item(メニューパズル, "メニュー最初", "最初の面から始める", &Game::メニュー最初_Click);
  メニュー続き = item(メニューパズル, "メニュー続き", "続きの面から始める", &Game::メニュー続き_Click);
  メニュー面選択 = item(メニューパズル, "メニュー面選択", "面を選択する", &Game::メニュー面選択_Click);
  区分線 = メニューパズル->addSeparator();
  区分線->setObjectName(QStringLiteral("区分線"));
  メニュー終了 = item(メニューパズル, "メニュー終了", "ＶＥＬＴＲＩＸ　の終了", &Game::メニュー終了_Click);

  メニューオプション = menu("メニューオプション", "オプション");
  メニューエディタ =
      item(メニューオプション, "メニューエディタ", "面エディタ", &Game::メニューエディタ_Click);
  メニュー駒変更 = item(メニューオプション, "メニュー駒変更", "駒の変更", &Game::メニュー駒変更_Click);

  メニューヘルプ = menu("メニューヘルプ", "ヘルプ");
  メニュールール = item(メニューヘルプ, "メニュールール", "ルールの説明", &Game::メニュールール_Click);
  メニューバージョン =
      item(メニューヘルプ, "メニューバージョン", "バージョン情報", &Game::メニューバージョン_Click);
}

// The layout puts the client area, not the frame, at 315, 915.
void Form1::PlaceOnScreen() {
  const int width = Px(9660);
  int menuHeight = menuBar()->heightForWidth(width);
  if (menuHeight < 0) menuHeight = menuBar()->sizeHint().height();
  setGeometry(Px(315), Px(915) - menuHeight, width, Px(7995) + menuHeight);
}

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

void Form1::SetText(Ctl control, int index, const std::string& text) {
  QWidget* widget = Control(control, index);
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(FromUtf8(text));
  else if (auto* button = qobject_cast<QPushButton*>(widget))
    button->setText(FromUtf8(text));
}

void Form1::SetVisible(Ctl control, int index, bool visible) {
  if (QWidget* widget = Control(control, index)) widget->setVisible(visible);
}

void Form1::SetPicture(int cell, long long picture) {
  if (cell >= 0 && cell < kCells) image1_[cell]->SetImage(PictureList::コマ().Picture(picture));
}

void Form1::Message(const std::string& text) {
  QString body = FromUtf8(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("VELTRIX"), body, QMessageBox::Ok, this);
  PlainButtons(box);
  box.exec();
}

void Form1::Beep() { QApplication::beep(); }

void Form1::OpenDialog(Dialog dialog) { RunDialog(dialog, this); }

void Form1::Quit() {
  hide();
  QCoreApplication::exit(0);
}

void Form1::Fatal(const std::string& report) {
  QString body = FromUtf8(report);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Also on standard error, on one line, for whoever started the game from
  // a terminal or a launcher's log.
  std::fprintf(stderr, "veltrix: %s\n",
               qPrintable(QString(body).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified()));
  // During start-up the window is not on screen yet; the box stands alone.
  QMessageBox box(QMessageBox::Critical, QStringLiteral("VELTRIX"), body, QMessageBox::Ok,
                  isVisible() ? this : nullptr);
  PlainButtons(box);
  box.exec();
  std::exit(1);
}

// The close box ends the program at once, like the exit item.
void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::exit(0);
}

}  // namespace veltrix
