#pragma once
#include <cstdint>
#include <string>

#include "Library.h"
#include "Screen.h"
#include "cells.h"

namespace veltrix {

// The game the main window holds: the stage library, the play on the board
// and every routine of play, records, editor and commands. It writes to the
// window only through Screen. The routines take no arguments and talk
// through the fields, so every value stays visible to tests by its name.
class Game {
 public:
  // dir: where the three data files live, ending in "/".
  Game(Screen& screen, std::string dir);

  // --- events -------------------------------------------------------------
  void Form_Load();                 // start-up, before the window is shown
  void Image1_Click(int index);     // a board cell (or its letter)
  void Label5_Click();              // BACK
  void Label6_Click();              // NEXT
  void Label7_Click();              // 難易度 (editor only)
  void Label18_Click();             // １手戻し
  void Label19_Click();             // やり直し
  void Command1_Click();            // editor OK
  void Command2_Click();            // editor DEL
  void メニュー最初_Click();
  void メニュー続き_Click();
  void メニュー面選択_Click();
  void メニュー終了_Click();
  void メニューエディタ_Click();
  void メニュー駒変更_Click();
  void メニュールール_Click();
  void メニューバージョン_Click();

  // --- stage start and display -------------------------------------------
  void StartStage();
  void ResetPlay();
  void ShowStageNumber();
  void ShowDifficulty();
  void ShowSolvedMark();
  void ShowBestRecord();
  void ShowYourRecord();
  void ShowCellLetters();
  void ShowJumpCount();

  // --- selecting and jumping ---------------------------------------------
  void SelectPiece();
  void PushSnapshot();
  void FindJumpTargets();
  void ProbeNeighbour();
  void ProbeLanding();
  void DeselectPiece();
  void AcceptTarget();
  void ExecuteJump();
  void FlipRow();
  void FlipColumn();
  void FlipDiagonal();
  void FlipCell();
  void CheckSolved();
  void JumpLimitTest();

  // --- notation and records ----------------------------------------------
  void BuildNotation();
  void StartNotationEntry(int step);
  void ExtendNotation(int step);
  void RecordSolve();
  void UpdateBestRecord();
  void UpdateYourRecord();
  void CountSolved();

  // --- data files -----------------------------------------------------------
  void LoadStageFiles();
  void SaveStageFile();
  void SaveBestFile();
  void SavePlayerFile();
  void SaveLibraryFiles();

  // --- stage editor ---------------------------------------------------------
  void EditorToggleCell();
  void ShowPlayControls();

  // --- state ------------------------------------------------------------------
  Library lib;

  std::int32_t History[kMaxSteps + 1][5][5] = {};
  std::int32_t JumpCount = 0;
  std::int32_t MoveCount = 0;
  std::string Notation[kMaxSteps + 1];
  std::int32_t JumpLog[kMaxSteps + 1][2] = {};
  std::int32_t PieceSelected = 0;
  std::int32_t TargetCell[4] = {};
  std::string CellLetter[kCells];
  std::int32_t EditorMode = 0;

  // working state of the move logic
  std::int32_t CellIndex = 0, CellX = 0, CellY = 0;
  std::int32_t SelCell = 0, SelX = 0, SelY = 0;
  std::int32_t DestCell = 0, DestX = 0, DestY = 0;
  std::int32_t DirX = 0, DirY = 0;
  std::int32_t TargetCount = 0;
  std::int32_t ProbeHit = 0;
  std::int32_t ScanX = 0, ScanY = 0;
  std::int32_t SolvedNow = 0;
  std::int32_t TargetDirX[4] = {};
  std::int32_t TargetDirY[4] = {};

  const std::string& Dir() const { return dir_; }

 private:
  void DrawCell(int index, std::int32_t code);
  void DrawBoard(int step);
  void RefuseSelection(const char* message);
  void EndEditorWithoutSaving();
  void Save(const char* name, const std::string& content);

  Screen& screen_;
  std::string dir_;
};

// Messages, word for word.
inline constexpr const char* kMsgCannotJump =
    "この駒は他の駒を飛び越せません\r\n\r\n飛び越せる駒を選んで下さい";
inline constexpr const char* kMsgBadLanding =
    "この駒はそこには行けません\r\n\r\n他の駒を飛び越して下さい";
inline constexpr const char* kMsgJumpLimit = "いい加減にして\r\n\r\nやり直して下さい！";
inline constexpr const char* kMsgEditorFull = "これ以上面を作れません";
inline constexpr const char* kTextCleared = "クリア　おめでとう！";
inline constexpr const char* kTextBest = "Best solution!";
inline constexpr const char* kTextYourRecord = "あなたの記録更新！";

}  // namespace veltrix
