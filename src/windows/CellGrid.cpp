// SPDX-License-Identifier: MIT
#include "windows/CellGrid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "shared/Texts.h"
#include "windows/ClickLabel.h"
#include "windows/PixelPicture.h"

namespace veltrix {

CellGrid::CellGrid(QWidget* parent, const QRect& cells) : QWidget(parent) {
  setObjectName(QStringLiteral("CellGrid"));
  setGeometry(cells.adjusted(-kMargin, -kMargin, kMargin, kMargin));
  cells_ = QRect(kMargin, kMargin, cells.width(), cells.height());
  // A click on a cell gives the board the focus; the ring stays off then.
  setFocusPolicy(Qt::StrongFocus);
}

QRect CellGrid::CellRect(int cell) const {
  const int w = cells_.width() / 4, h = cells_.height() / 4;
  return {cells_.left() + (ColumnOf(cell) - 1) * w, cells_.top() + (RowOf(cell) - 1) * h, w, h};
}

// The cell's other accessible object stands for it (below, GridAccessible).
void RenewCell(CellGrid* board, int cell);

namespace {
void Tell(QWidget* grid, int cell, QAccessible::Event what) {
  QAccessibleEvent event(grid, what);
  event.setChild(cell);
  QAccessible::updateAccessibility(&event);
}
}  // namespace

void CellGrid::SetCellName(int cell, const QString& name) {
  if (cell < 0 || cell >= kCells || names_[cell] == name) return;
  names_[cell] = name;
  // The news a cell holds stays until the cursor leaves it.
  Tell(this, cell, QAccessible::NameChanged);
}

QString CellGrid::SpokenName(int cell) const {
  return cell == described_ ? description_ + QLatin1Char('\n') + names_[cell] : names_[cell];
}

void CellGrid::SetCursor(int cell) {
  if (cell < 0 || cell >= kCells || cell == cursor_) return;
  cursor_ = cell;
  if (hasFocus()) FocusCell();
}

void CellGrid::Announce(const QString& text) {
  // On the cell in focus, or on the board when the focus is elsewhere: a
  // screen reader speaks a description change of what has the focus.
  described_ = cursor_;
  description_ = text;
  Tell(this, cursor_, QAccessible::DescriptionChanged);
  Tell(this, cursor_, QAccessible::NameChanged);
  // Qt 6.4's bridge gives those two events the object, not its text, which
  // Orca cannot speak. A focus event it speaks whole, but not one of the
  // object it is on: the cell's other accessible object, which carries the
  // news, takes the focus (the one it leaves says its name alone).
  if (hasFocus()) {
    RenewCell(this, cursor_);
    Tell(this, cursor_, QAccessible::Focus);
  }
}

bool CellGrid::ShowsFocus() const { return hasFocus() && KeyboardInUse(this); }

void CellGrid::FocusCell() {
  if (described_ >= 0 && described_ != cursor_) Forget();
  Tell(this, cursor_, QAccessible::Focus);
}

void CellGrid::Forget() {
  const int cell = described_;
  described_ = -1;
  description_.clear();
  Tell(this, cell, QAccessible::DescriptionChanged);
  Tell(this, cell, QAccessible::NameChanged);
}

void CellGrid::keyPressEvent(QKeyEvent* event) {
  if (onKey && onKey(event->key(), event->modifiers()))
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

void CellGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && onTabIn)
    onTabIn();
  // Qt tells of the board's own focus after this handler: the cell's comes
  // after it, so that the cell is where the screen reader stays.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) FocusCell();
  });
  update();
}

void CellGrid::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // A box over the window takes the focus for a while: the news stays.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
      described_ >= 0)
    Forget();
  update();
}

// A ring round the cells, outside their frames: black between two lines of
// the window's ground, which is light.
void CellGrid::paintEvent(QPaintEvent*) {
  if (!ShowsFocus()) return;
  QPainter painter(this);
  const QRect ring = cells_.adjusted(-kMargin, -kMargin, kMargin, kMargin);
  painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), kRingWidth), Qt::black);
  painter.fillRect(QRect(ring.left(), ring.bottom() - kRingWidth + 1, ring.width(), kRingWidth), Qt::black);
  painter.fillRect(QRect(ring.left(), ring.top(), kRingWidth, ring.height()), Qt::black);
  painter.fillRect(QRect(ring.right() - kRingWidth + 1, ring.top(), kRingWidth, ring.height()), Qt::black);
}

namespace {

// --- the board as a screen reader sees it ---------------------------------------

class CellAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTableCellInterface {
 public:
  CellAccessible(CellGrid* board, int cell) : board_(board), cell_(cell) {}
  bool isValid() const override { return !board_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(board_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!board_) return {};
    // Once the cell's other object stands for it, this one says no news.
    if (t == QAccessible::Name) return retired_ ? board_->CellName(cell_) : board_->SpokenName(cell_);
    if (t == QAccessible::Description) return board_->Description(cell_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!board_) return {};
    const QRect r = board_->CellRect(cell_);
    return QRect(board_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  void SetRetired(bool retired) { retired_ = retired; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.focusable = true;
    if (board_ && board_->hasFocus() && board_->Cursor() == cell_) s.focused = true;
    if (board_ && !board_->isVisible()) s.invisible = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }
  // Press: what a click on the cell does.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && board_ && board_->onPress) board_->onPress(cell_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  // Its row and column in the board.
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return ColumnOf(cell_) - 1; }
  int rowIndex() const override { return RowOf(cell_) - 1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QPointer<CellGrid> board_;
  int cell_;
  bool retired_ = false;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(CellGrid* board) : QAccessibleWidget(board, QAccessible::Table) {
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kCells; ++i) {
        both_[k][i] = new CellAccessible(board, i);
        ids_[k][i] = QAccessible::registerAccessibleInterface(both_[k][i]);
        cells_[i] = both_[0][i];
      }
  }
  ~GridAccessible() override {
    for (const auto& ids : ids_)
      for (QAccessible::Id id : ids) QAccessible::deleteAccessibleInterface(id);
  }
  // The cell's other object stands for it from now on (CellGrid::Announce).
  void Renew(int cell) {
    cells_[cell]->SetRetired(true);
    cells_[cell] = cells_[cell] == both_[0][cell] ? both_[1][cell] : both_[0][cell];
    cells_[cell]->SetRetired(false);
  }
  CellGrid* board() const { return static_cast<CellGrid*>(widget()); }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QString::fromUtf8(Text(Txt::A11yBoard));
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return kCells; }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < kCells ? cells_[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < kCells; ++i)
      if (both_[0][i] == child || both_[1][i] == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = board()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < kCells; ++i)
      if (board()->CellRect(i).contains(at)) return cells_[i];
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return board()->hasFocus() ? cells_[board()->Cursor()] : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  // A table of four rows of four, nothing selected: the focus is the cursor.
  QAccessibleInterface* cellAt(int row, int column) const override {
    return row >= 0 && row < 4 && column >= 0 && column < 4 ? cells_[row * 4 + column] : nullptr;
  }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int columnCount() const override { return 4; }
  int rowCount() const override { return 4; }
  int selectedCellCount() const override { return 0; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // Two objects a cell, one of them standing for it at a time.
  CellAccessible* both_[2][kCells] = {};
  CellAccessible* cells_[kCells] = {};
  QAccessible::Id ids_[2][kCells] = {};
};

}  // namespace

void RenewCell(CellGrid* board, int cell) {
  if (auto* grid = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(board)))
    grid->Renew(cell);
}

namespace {

// A label used as a button is a push button, pressed as a click presses it;
// while it takes no clicks (難易度 in play) it is a plain text.
class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
  QAccessible::Role role() const override {
    return label()->IsButton() ? QAccessible::Button : QAccessible::StaticText;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = label()->accessibleName().isEmpty() ? label()->text() : label()->accessibleName();
      return label()->News().isEmpty() ? name : label()->News() + QLatin1Char('\n') + name;
    }
    if (t == QAccessible::Description) return label()->News();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = label()->IsButton();
    return s;
  }
  QStringList actionNames() const override {
    return label()->IsButton() ? QStringList{pressAction(), setFocusAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    if (!label()->IsButton()) return;
    if (name == pressAction())
      emit label()->clicked();
    else if (name == setFocusAction())
      label()->setFocus(Qt::OtherFocusReason);
  }
};

// The stage's title, "第", the number and "問", read as one text.
class TitleAccessible : public QAccessibleWidget {
 public:
  explicit TitleAccessible(QWidget* title) : QAccessibleWidget(title, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// A checkable item of a menu (選択を枠で示す): a check box in the menu, which
// Qt's own menu item does not tell the accessibility bus it is.
class CheckItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  CheckItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}
  bool isValid() const override { return menu_ && action_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    if (t == QAccessible::Name) return action_->text();
    if (t == QAccessible::Accelerator) return action_->shortcut().toString(QKeySequence::NativeText);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!menu_ || !action_) return {};
    const QRect r = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::CheckBox; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!menu_ || !action_) return s;
    s.checkable = true;
    s.checked = action_->isChecked();
    s.focusable = true;
    s.focused = menu_->activeAction() == action_.data();
    s.invisible = !menu_->isVisible();
    s.disabled = !action_->isEnabled();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
  void doAction(const QString& name) override {
    if (action_ && (name == toggleAction() || name == pressAction())) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

QAccessibleInterface* GameControls(const QString&, QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object); action && action->isCheckable())
    if (auto* menu = qobject_cast<QMenu*>(action->parent())) return new CheckItemAccessible(menu, action);
  if (auto* board = dynamic_cast<CellGrid*>(object)) return new GridAccessible(board);
  if (auto* label = dynamic_cast<ClickLabel*>(object)) return new LabelAccessible(label);
  if (auto* picture = dynamic_cast<PixelPicture*>(object))
    return new QAccessibleWidget(picture, QAccessible::Graphic);
  if (auto* widget = qobject_cast<QWidget*>(object);
      widget && widget->objectName() == QLatin1String("StageTitle"))
    return new TitleAccessible(widget);
  return nullptr;
}

// Keys show the focus indicator, the mouse hides it (the attribute Qt's
// styles read for their own focus frames).
class FocusVisible : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool key = event->type() == QEvent::KeyPress;
    const bool mouse = event->type() == QEvent::MouseButtonPress;
    if (!key && !mouse) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    QWidget* window = widget->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange) != key) {
      window->setAttribute(Qt::WA_KeyboardFocusChange, key);
      if (QWidget* focus = window->focusWidget()) focus->update();
    }
    return false;
  }
};

class ReturnPresses : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) button->click();
    return true;
  }
};

}  // namespace

void PressedByReturn(QWidget* button) { button->installEventFilter(new ReturnPresses(button)); }

void InstallAccessibility() {
  static bool installed = false;
  if (!installed) QAccessible::installFactory(GameControls);
  installed = true;
  // The application's child: it goes with the application (a test may make another).
  const QString name = QStringLiteral("veltrix-focus-visible");
  if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new FocusVisible(qApp);
  filter->setObjectName(name);
  qApp->installEventFilter(filter);
}

bool KeyboardInUse(const QWidget* widget) {
  return widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace veltrix
