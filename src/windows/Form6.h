// SPDX-License-Identifier: MIT
#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "play/Overview.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace veltrix {

class Game;

// One stage of the overview: its number and stars, its start drawn small
// in the piece set in use, its standing. A button: a screen reader reads
// its entry, Space or Return plays it.
class StageCard : public QAbstractButton {
  Q_OBJECT

 public:
  explicit StageCard(QWidget* parent);
  void Show(const OverviewEntry& entry);
  const OverviewEntry& Entry() const { return entry_; }
  void SetChosen(bool chosen);
  // The arrows, Home and End move among the cards; Delete and Ctrl+C act
  // on this one. Set by the overview.
  std::function<void(QKeyEvent*)> onKey;
  std::function<void()> onFocus;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  OverviewEntry entry_;
  bool chosen_ = false;
};

// The overview of the library: the counts, every stage as a card, and the
// buttons for the stage chosen. It shows what the game holds and changes
// nothing of it but through the game (OverviewChoose, OverviewDelete,
// CopyStageCode); Refresh shows the standings again as the searches find
// them.
class Form6 : public QDialog {
  Q_OBJECT

 public:
  Form6(Game& game, QWidget* parent);
  void Refresh();
  int Chosen() const { return chosen_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void ShowChosen();  // the chosen card in view, with the focus
  void Choose(int s);
  void Move(QKeyEvent* event);
  void Play();
  void Copy();
  void Delete();

  Game& game_;
  QLabel* solved_ = nullptr;
  QLabel* optimal_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* grid_ = nullptr;
  std::vector<StageCard*> cards_;
  std::array<QPushButton*, 4> buttons_{};  // play, copy, delete, close
  int chosen_ = 1;
};

}  // namespace veltrix
