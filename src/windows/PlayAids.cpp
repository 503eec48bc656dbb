// SPDX-License-Identifier: MIT
#include "windows/PlayAids.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSettings>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <random>
#include <string_view>

#include "design/PlayMenuDesign.h"
#include "play/AccessibleText.h"
#include "shared/Keys.h"
#include "shared/Module1.h"
#include "windows/CellGrid.h"
#include "windows/ClickLabel.h"
#include "windows/Form1.h"
#include "windows/Searches.h"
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

HintRunner::HintRunner(Form1& form, DesktopSearches& searches) : form_(form), searches_(searches) {}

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
  searches_.HintStarted();
  worker_ = std::thread([this, asked, search = search_] {
    HintAnswer answer;
    try {
      answer = search(asked);
    } catch (...) {  // std::bad_alloc: no answer, which is not "no solution"
      answer = HintAnswer{};
      answer.why = HintAnswer::kNotSearched;
    }
    QMetaObject::invokeMethod(
        this, [this, asked, answer] { Finish(asked, answer); }, Qt::QueuedConnection);
  });
}

void HintRunner::Finish(const HintQuery& asked, const HintAnswer& answer) {
  worker_.join();
  searches_.HintEnded();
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

std::string DesktopSettings::ReadText(const std::string& key, const std::string& fallback) {
  return Store()
      .value(QString::fromStdString(key), QString::fromStdString(fallback))
      .toString()
      .toStdString();
}

void DesktopSettings::WriteText(const std::string& key, const std::string& value) {
  QSettings settings = Store();
  settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
  settings.sync();
}

// --- the window's additions -----------------------------------------------------

namespace {
// The menu bar's style, the application's, with the bar's keyboard mode on;
// the title lit in it is drawn as the title of an open menu, which the base
// style alone would leave plain. Else it draws as before.
class MenuBarKeys : public QProxyStyle {
 public:
  explicit MenuBarKeys(QObject* owner) : QProxyStyle(QApplication::style()->name()) { setParent(owner); }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
      QStyleOptionMenuItem lit(*item);
      lit.state |= State_Sunken;
      QProxyStyle::drawControl(element, &lit, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};
}  // namespace

PlayAids::PlayAids(Form1& form)
    : form_(form),
      searches_(std::make_unique<DesktopSearches>(form)),
      hints_(std::make_unique<HintRunner>(form, *searches_)) {
  // Image1(0) at 720, 1800 twips; four cells of 960 a side.
  marks_ = new SelectionFrame(form_.ClientArea(), TwipRect(720, 1800, 4 * 960, 4 * 960));
  AddItems();
  AddKeys();
  // An announcement stays with the button it was said on.
  focusNews_ = QObject::connect(qApp, &QApplication::focusChanged, &form_, [this](QWidget* old, QWidget*) {
    if (old && old == described_) described_->SetNews(QString());
  });
  if (QWidget* mark = form_.Control(Ctl::Image3))
    mark->setAccessibleName(QString::fromUtf8(Text(Txt::A11ySolved)));
}

PlayAids::~PlayAids() { QObject::disconnect(focusNews_); }

void PlayAids::Attach(Game& game) {
  game.UseSettings(&settings_);
  game.UseSearches(searches_.get());
  game.NewStageSeed = std::random_device()();
  form_.メニュー枠表示->setChecked(game.SelectionFrame == 1);
  form_.ShowClearText(Module1::ClearText == 1);
}

void PlayAids::AddItems() {
  // Each added item by its name: where Form1 keeps it, what it calls.
  struct Hook {
    const char* name;
    QAction* Form1::*member;
    void (Game::*handler)();
  };
  const Hook hooks[] = {
      {"メニュー一覧", &Form1::メニュー一覧, &Game::メニュー一覧_Click},
      {"メニュー新しい面", &Form1::メニュー新しい面, &Game::メニュー新しい面_Click},
      {"メニューヒント", &Form1::メニューヒント, nullptr},
      {"メニュー戻し", &Form1::メニュー戻し, &Game::メニュー戻し_Click},
      {"メニュー進め", &Form1::メニュー進め, &Game::メニュー進め_Click},
      {"メニューやり直し", &Form1::メニューやり直し, &Game::メニューやり直し_Click},
      {"メニュー枠表示", &Form1::メニュー枠表示, &Game::メニュー枠表示_Click},
      {"メニュー文字表示", &Form1::メニュー文字表示, &Game::メニュー文字表示_Click},
      {"メニュー言語", &Form1::メニュー言語, &Game::メニュー言語_Click},
  };
  for (const design::AddedMenuItem& added : design::kAddedMenuItems) {
    const QString menuName = QString::fromUtf8(added.menu);
    auto* menu = form_.menuBar()->findChild<QMenu*>(menuName);
    if (!menu) continue;
    QAction* before = nullptr;
    for (QAction* a : menu->actions())
      if (added.before && a->objectName() == QString::fromUtf8(added.before)) before = a;
    if (!added.caption.some) {
      menu->insertSeparator(before)->setObjectName(QString::fromUtf8(added.name));
      continue;
    }
    auto* action = new QAction(QString::fromUtf8(added.caption.Read()), menu);
    action->setObjectName(QString::fromUtf8(added.name));
    QList<QKeySequence> keys;
    for (const char* k : added.keys)
      if (k) keys << QKeySequence::fromString(QString::fromLatin1(k), QKeySequence::PortableText);
    action->setShortcuts(keys);
    action->setCheckable(added.checkable);
    menu->insertAction(before, action);
    for (const Hook& hook : hooks) {
      if (std::string_view(hook.name) != added.name) continue;
      form_.*hook.member = action;
      if (hook.handler) {
        const auto handler = hook.handler;
        QObject::connect(action, &QAction::triggered, &form_, [this, handler] { (form_.game().*handler)(); });
      }
    }
  }
  QObject::connect(form_.メニューヒント, &QAction::triggered, &form_, [this] { hints_->Start(); });
  // The item shows the game's value, whatever Qt's own toggle did.
  QObject::connect(form_.メニュー枠表示, &QAction::triggered, &form_,
                   [this] { form_.メニュー枠表示->setChecked(form_.game().SelectionFrame == 1); });
  QObject::connect(form_.メニュー文字表示, &QAction::triggered, &form_,
                   [this] { form_.メニュー文字表示->setChecked(Module1::ClearText == 1); });
}

void PlayAids::AddKeys() {
  auto key = [this](QKeySequence sequence, auto call) {
    auto* shortcut = new QShortcut(sequence, &form_);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &form_, [this, call] { call(form_.game()); });
  };
  // The keys of the board's controls (cells, cursor, 難易度) act on the board
  // alone: a focused button takes Space and Return itself, and a letter
  // typed elsewhere does nothing. BACK and NEXT's keys work anywhere.
  QHash<int, KeyBinding> onBoard;
  for (const KeyBinding& binding : kBoardKeys) {
    const KeyAction action = binding.action;
    const int cell = binding.cell;
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromLatin1(binding.key), QKeySequence::PortableText);
    const Ctl control = KeyActionOf(action).control;
    if (control == Ctl::Image1 || control == Ctl::Label7)
      onBoard.insert(sequence[0].toCombined(), binding);
    else
      key(sequence, [action, cell](Game& g) { g.Key(action, cell); });
  }
  CellGrid* board = form_.Grid();
  board->onKey = [this, onBoard](int k, Qt::KeyboardModifiers modifiers) {
    const auto found =
        onBoard.constFind(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(k)).toCombined());
    if (found == onBoard.cend()) return false;
    form_.game().Key(found->action, found->cell);
    return true;
  };
  board->onPress = [this](int cell) { form_.game().Image1_Click(cell); };
  // Reached by Tab, the board shows where its keys act.
  board->onTabIn = [this] {
    if (form_.game().CursorShown == 0) form_.game().MoveCursor(0, 0);
  };
  // F10 gives the menu bar the keys, as desktop programs do: the first
  // title lit, Down opens its menu, Left and Right go along the bar, Escape
  // (or F10 again) gives the focus back to where it was. That is the bar's
  // own keyboard mode, in which Escape from a menu of the bar leaves it: F10
  // opens the first menu and closes it so, before anything is drawn.
  QMenuBar* bar = form_.menuBar();
  bar->setStyle(new MenuBarKeys(bar));
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &form_);
  QObject::connect(f10, &QShortcut::activated, &form_, [bar] {
    if (bar->hasFocus()) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(bar, &escape);
      return;
    }
    QAction* first = bar->actions().value(0);
    if (!first || !first->menu()) return;
    bar->setActiveAction(first);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(first->menu(), &escape);
  });
}

void PlayAids::SetCellMarks(int cell, int marks) {
  if (cell < 0 || cell >= kCells) return;
  marks_->SetMarks(cell, marks);
  NameCell(cell);
  if (marks & kMarkCursor) form_.Grid()->SetCursor(cell);
}

void PlayAids::Announce(const QString& text) {
  CellGrid* board = form_.Grid();
  // A label used as a button has the focus (１手戻し, NEXT): it carries the
  // news; otherwise the board's cursor cell does.
  auto* button = qobject_cast<ClickLabel*>(QApplication::focusWidget());
  if (!button) {
    board->Announce(text);
    return;
  }
  button->SetNews(text);
  described_ = button;
}

void PlayAids::PictureShown(int cell, long long picture) {
  if (cell < 0 || cell >= kCells) return;
  pictures_[cell] = picture;
  NameCell(cell);
}

// The board's cell says it, once for its picture and letter together.
void PlayAids::NameCell(int cell) {
  form_.Grid()->SetCellName(cell, FromUtf8(CellAccessibleName(cell, pictures_[cell], marks_->Marks(cell))));
}

void PlayAids::TextShown(Ctl control, int index, QWidget* widget, const std::string& text) {
  if (!widget || control == Ctl::Label2) return;
  const QString name = FromUtf8(ControlAccessibleName(control, index, text));
  widget->setAccessibleName(name);
  // "第", the number and "問" are read as one, by the number's name.
  if (control == Ctl::Label1) widget->parentWidget()->setAccessibleName(name);
}

void PlayAids::Relabel() {
  for (const design::AddedMenuItem& added : design::kAddedMenuItems) {
    if (!added.caption.some) continue;
    if (auto* action = form_.menuBar()->findChild<QAction*>(QString::fromUtf8(added.name)))
      action->setText(QString::fromUtf8(added.caption.Read()));
  }
  if (QWidget* mark = form_.Control(Ctl::Image3))
    mark->setAccessibleName(QString::fromUtf8(Text(Txt::A11ySolved)));
  for (int cell = 0; cell < kCells; ++cell) NameCell(cell);
  // The labels the game writes: their names say what they count.
  const auto again = [this](Ctl control, int index) {
    if (auto* label = qobject_cast<QLabel*>(form_.Control(control, index)))
      TextShown(control, index, label, label->text().toStdString());
  };
  for (Ctl control : {Ctl::Label1, Ctl::Label8, Ctl::Label12, Ctl::Label13, Ctl::Label15, Ctl::Label16,
                      Ctl::Label20, Ctl::Label22, Ctl::Label23, Ctl::Label24})
    again(control, 0);
  for (int k = 0; k < kMoveListLabels; ++k) again(Ctl::Label17, k);
}

}  // namespace veltrix
