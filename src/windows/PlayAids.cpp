// SPDX-License-Identifier: MIT
#include "windows/PlayAids.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>

#include "play/AccessibleText.h"
#include "windows/Form1.h"
#include "windows/SelectionFrame.h"
#include "windows/Units.h"

namespace veltrix {

namespace {
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QSettings Store() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("veltrix"),
                   QStringLiteral("veltrix"));
}
}  // namespace

// --- the hint's search ----------------------------------------------------------

HintRunner::HintRunner(Form1& form) : form_(form) {}

HintRunner::~HintRunner() {
  if (worker_.joinable()) worker_.join();
}

void HintRunner::Start() {
  if (worker_.joinable()) return;  // one search at a time; the cursor says so
  const HintQuery asked = form_.game().HintPosition();
  if (!asked.valid) {
    form_.game().メニューヒント_Click();  // the editor: a beep
    return;
  }
  QApplication::setOverrideCursor(Qt::BusyCursor);
  worker_ = std::thread([this, asked] {
    const HintAnswer answer = FindHint(asked);
    QMetaObject::invokeMethod(
        this, [this, asked, answer] { Finish(asked, answer); }, Qt::QueuedConnection);
  });
}

void HintRunner::Finish(const HintQuery& asked, const HintAnswer& answer) {
  worker_.join();
  QApplication::restoreOverrideCursor();
  form_.game().ShowHint(asked, answer);
}

// --- settings -----------------------------------------------------------------------

bool DesktopSettings::ReadFlag(const std::string& key, bool fallback) {
  return Store().value(QString::fromStdString(key), fallback).toBool();
}

void DesktopSettings::WriteFlag(const std::string& key, bool value) {
  QSettings settings = Store();
  settings.setValue(QString::fromStdString(key), value);
  settings.sync();
}

// --- the window's additions -----------------------------------------------------

PlayAids::PlayAids(Form1& form) : form_(form), hints_(std::make_unique<HintRunner>(form)) {
  // Image1(0) at 720, 1800 twips; four cells of 960 a side.
  marks_ = new SelectionFrame(form_.ClientArea(), TwipRect(720, 1800, 4 * 960, 4 * 960));
  AddItems();
  AddKeys();
  if (QWidget* mark = form_.Control(Ctl::Image3)) mark->setAccessibleName(QStringLiteral("クリア済み"));
}

PlayAids::~PlayAids() = default;

void PlayAids::Attach(Game& game) {
  game.UseSettings(&settings_);
  form_.メニュー枠表示->setChecked(game.SelectionFrame == 1);
}

void PlayAids::AddItems() {
  auto item = [this](QMenu* menu, QAction* before, const char* name, const char* caption,
                     QList<QKeySequence> keys, void (Game::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), menu);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcuts(keys);
    menu->insertAction(before, action);
    if (handler)
      QObject::connect(action, &QAction::triggered, &form_, [this, handler] { (form_.game().*handler)(); });
    return action;
  };
  // The play commands above the separator before the exit item.
  QMenu* puzzle = form_.メニューパズル;
  QAction* separator = form_.区分線;
  puzzle->insertSeparator(separator)->setObjectName(QStringLiteral("区分線2"));
  form_.メニューヒント =
      item(puzzle, separator, "メニューヒント", "ヒント", {QKeySequence(Qt::CTRL | Qt::Key_H)}, nullptr);
  QObject::connect(form_.メニューヒント, &QAction::triggered, &form_, [this] { hints_->Start(); });
  form_.メニュー戻し =
      item(puzzle, separator, "メニュー戻し", "１手戻し",
           {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Backspace)}, &Game::メニュー戻し_Click);
  form_.メニュー進め =
      item(puzzle, separator, "メニュー進め", "１手進め",
           {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
           &Game::メニュー進め_Click);
  form_.メニューやり直し = item(puzzle, separator, "メニューやり直し", "やり直し",
                                {QKeySequence(Qt::CTRL | Qt::Key_R)}, &Game::メニューやり直し_Click);
  form_.メニュー枠表示 = item(form_.メニューオプション, nullptr, "メニュー枠表示", "選択を枠で示す", {},
                              &Game::メニュー枠表示_Click);
  form_.メニュー枠表示->setCheckable(true);
  // The item shows the game's value, whatever Qt's own toggle did.
  QObject::connect(form_.メニュー枠表示, &QAction::triggered, &form_,
                   [this] { form_.メニュー枠表示->setChecked(form_.game().SelectionFrame == 1); });
}

void PlayAids::AddKeys() {
  auto key = [this](QKeySequence sequence, auto call) {
    auto* shortcut = new QShortcut(sequence, &form_);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &form_, [this, call] { call(form_.game()); });
  };
  for (int i = 0; i < kCells; ++i) key(QKeySequence(Qt::Key_A + i), [i](Game& g) { g.Image1_Click(i); });
  key(QKeySequence(Qt::Key_Left), [](Game& g) { g.MoveCursor(-1, 0); });
  key(QKeySequence(Qt::Key_Right), [](Game& g) { g.MoveCursor(1, 0); });
  key(QKeySequence(Qt::Key_Up), [](Game& g) { g.MoveCursor(0, -1); });
  key(QKeySequence(Qt::Key_Down), [](Game& g) { g.MoveCursor(0, 1); });
  for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
    key(QKeySequence(k), [](Game& g) { g.CursorClick(); });
  key(QKeySequence(Qt::Key_PageUp), [](Game& g) { g.PageBack(); });
  key(QKeySequence(Qt::Key_PageDown), [](Game& g) { g.PageNext(); });
  // F10 opens the first menu, as desktop programs do.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &form_);
  QObject::connect(f10, &QShortcut::activated, &form_, [this] {
    QMenuBar* bar = form_.menuBar();
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(bar->actions().value(0));
  });
}

void PlayAids::SetCellMarks(int cell, int marks) {
  if (cell < 0 || cell >= kCells) return;
  marks_->SetMarks(cell, marks);
  NameCell(cell);
}

void PlayAids::PictureShown(int cell, long long picture) {
  if (cell < 0 || cell >= kCells) return;
  pictures_[cell] = picture;
  NameCell(cell);
}

void PlayAids::NameCell(int cell) {
  QWidget* picture = form_.Control(Ctl::Image1, cell);
  const QString name = FromUtf8(CellAccessibleName(cell, pictures_[cell], marks_->Marks(cell)));
  picture->setAccessibleName(name);
  // The letter over the cell is part of it: it says the same.
  form_.Control(Ctl::Label2, cell)->setAccessibleName(name);
}

void PlayAids::TextShown(Ctl control, int index, QWidget* widget, const std::string& text) {
  if (!widget || control == Ctl::Label2) return;
  widget->setAccessibleName(FromUtf8(ControlAccessibleName(control, index, text)));
}

}  // namespace veltrix
