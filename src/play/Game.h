// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/Hint.h"
#include "play/Overview.h"
#include "play/Search.h"
#include "play/Settings.h"
#include "shared/Keys.h"
#include "shared/Screen.h"
#include "shared/Texts.h"
#include "shared/cells.h"
#include "stages/Library.h"
#include "stages/Merge.h"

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
  void Form_Load();              // start-up, before the window is shown
  void Image1_Click(int index);  // a board cell (or its letter)
  void Label5_Click();           // BACK
  void Label6_Click();           // NEXT
  void Label7_Click();           // 難易度 (editor only)
  void Label18_Click();          // １手戻し
  void Label19_Click();          // やり直し
  void Command1_Click();         // editor OK
  void Command2_Click();         // editor DEL
  void メニュー最初_Click();
  void メニュー続き_Click();
  void メニュー面選択_Click();
  void メニュー終了_Click();
  void メニューエディタ_Click();
  void メニュー駒変更_Click();
  void メニュールール_Click();
  void メニューバージョン_Click();

  // --- stage start and display -------------------------------------------
  // Shows stage CurrentStage and resets the play on it; every change of
  // stage and every restart goes through here.
  void StartStage();
  // Clears the play state (History from step 1 on, JumpLog, TargetCell,
  // the counts) and empties the move list and result lines.
  void ResetPlay();
  void ShowStageNumber();  // Label1, one blank in the place of a sign
  void ShowDifficulty();   // Label8, at most five stars
  void ShowSolvedMark();   // Image3 shown when Solved is exactly 1
  void ShowBestRecord();   // Label12/13, each hidden while it reads 99
  void ShowYourRecord();   // Label15/16 and the first 30 moves in Label17
  void ShowCellLetters();
  void ShowJumpCount();  // Label20

  // --- selecting and jumping ---------------------------------------------
  // Marks the clicked piece (CellIndex, CellX, CellY) selected on a new step.
  void SelectPiece();
  // Copies the board of step JumpCount to the next step and moves onto it.
  void PushSnapshot();
  // Fills TargetCell(1..TargetCount) with the landing cells of the selected
  // piece in scan order and sets PieceSelected, or refuses the piece with a
  // message.
  void FindJumpTargets();
  // ProbeHit = 1 when (ScanX, ScanY) is on the board and holds a piece.
  void ProbeNeighbour();
  // From the neighbour in direction (DirX, DirY): the first empty cell behind
  // one or two pieces becomes a target; ProbeHit says whether one was found.
  void ProbeLanding();
  void DeselectPiece();
  // Takes the clicked empty cell as the landing cell if it is a target
  // (ProbeHit = 1, DestCell and the direction set), else refuses it.
  void AcceptTarget();
  // Moves the piece, turns over the pieces between, logs the jump and, on a
  // solved board, records the solution.
  void ExecuteJump();
  void FlipRow();
  void FlipColumn();
  void FlipDiagonal();
  void FlipCell();     // turns over the piece at (ScanX, ScanY): 3 - code
  void CheckSolved();  // SolvedNow = 1 when no piece lies face-down
  // After the 99th jump: a message, then the stage restarts.
  void JumpLimitTest();

  // --- notation and records ----------------------------------------------
  // JumpLog(1..JumpCount) as MoveCount moves in Notation: a run of jumps by
  // one piece is one move, "A-CK".
  void BuildNotation();
  void StartNotationEntry(int step);
  void ExtendNotation(int step);
  // Marks the stage solved, shows the result lines and keeps each record the
  // solution beats, saving its file.
  void RecordSolve();
  void UpdateBestRecord();
  void UpdateYourRecord();
  void CountSolved();  // SolvedCount = the stages whose flag is exactly 1

  // --- data files -----------------------------------------------------------
  // Each ends the program with a report (Screen::Fatal) when it fails. A
  // save merges what another copy of the game saved meanwhile into the
  // tables (SaveMergedLibrary) and shows the current stage's records again
  // if they changed.
  void LoadStageFiles();
  // The files the solve's new records changed (FilesToSave), as one set:
  // RecordSolve calls it once, after both comparisons.
  void SaveRecordFiles();
  // All three files, all or nothing (the editor's OK).
  void SaveLibraryFiles();

  // --- stage editor ---------------------------------------------------------
  void EditorToggleCell();  // the clicked cell: empty <-> face-down
  void ShowPlayControls();  // back from the editor: play controls shown

  // --- hint, redo, keyboard and the selection frame (play/Hint.cpp,
  // play/Redo.cpp, play/Keyboard.cpp) ---------------------------------------
  // The position a hint is searched from; `valid` is false in the editor.
  HintQuery HintPosition() const;
  // Shows a hint found for `asked` (FindHint, on any thread): selects its
  // piece as a click would and marks its landing cell, or says that there is
  // none. Does nothing when the position is no longer the one asked about.
  void ShowHint(const HintQuery& asked, const HintAnswer& answer);
  void メニューヒント_Click();    // ヒント: searches here, then ShowHint
  void メニュー戻し_Click();      // １手戻し from the menu or a key
  void メニュー進め_Click();      // １手進め: the last step undone, again
  void メニューやり直し_Click();  // やり直し from the menu or a key
  void メニュー枠表示_Click();    // 選択を枠で示す on or off, remembered
  void メニュー文字表示_Click();  // 文字をはっきり表示 on or off (Module1::ClearText), remembered
  void メニュー言語_Click();      // 言語 / Language: the other language, at once, remembered
  void メニュー遊び方_Click();    // 遊び方: the guide, its frame option in place
  // The guide, by itself, at a start that finds no record of the player (a
  // fresh library: no stage solved, no record of the player's) and no sign
  // in the settings that it was ever closed. After start-up.
  void ShowGuideOnFirstStart();
  // A board key (shared/Keys.h): what a click on its control does; in the
  // editor a key whose control is hidden only beeps. cell: ClickCell's.
  void Key(KeyAction action, int cell = 0);
  void StepDifficulty();  // 難易度 from its key: the editor's next difficulty
  // The keyboard cursor: the first arrow shows it, the next ones move it
  // (dx, dy -1..1; it stops at the edges). CursorClick clicks its cell.
  void MoveCursor(int dx, int dy);
  void CursorClick();
  // Where the option is kept between starts; read at once. May be null.
  void UseSettings(SettingsStore* settings);
  // Sends every cell's marks (Screen::SetCellMarks) as the fields give them.
  void ShowCellMarks();
  // Remembers the step Label18_Click is about to take back, for redo.
  void NoteUndoneStep();
  // The result lines of a solve after a hint: no record is kept or saved.
  void ShowHintedSolve();
  // Result line Label22, Label23 or Label24 shows `text`, in the language
  // in force then and after every change of language.
  void ShowResultLine(Ctl line, Txt text);

  // --- the overview, stage codes, new stages and the editor's figures
  // (play/Overview.cpp, play/StageCodes.cpp, play/Editor.cpp) -----------------
  // Where the searches run; until one is given, the game asks none (the
  // editor's OK then adds as it always did).
  void UseSearches(SearchRunner* runner);
  // An answer to a job this game asked, on the window's thread. One that
  // could not be searched is told to the player who waits for it, and its
  // layout may be asked again.
  void SearchDone(const SearchJob& job, const SearchAnswer& answer);
  // 面の一覧: the overview; a stage chosen there (OverviewChoose) starts.
  void メニュー一覧_Click();
  // 新しい面: the difficulty asked, then a new stage picked, added, started.
  void メニュー新しい面_Click();
  // The overview's stage s, and the counts above its grid.
  OverviewEntry OverviewOf(int s) const;
  int SolvedStageCount() const;
  int OptimalStageCount() const;  // solved at the optimum, as far as known
  // Asks the searches the standings need (the optimum of each solved stage
  // whose record could be optimal and whose optimum is not known yet).
  void WantStandings();
  void OverviewChoose(int s);  // the overview closes; stage s starts
  void OverviewDelete(int s);  // a stage of the player's, after asking, with its records
  void CopyStageCode(int s);   // its code to the clipboard
  // A stage by its code (--stage, the page's #stage=): started when the
  // library has it up to symmetry, else added after asking, with its
  // proven optimum as its best-known record and the stars it earns. A bad
  // code or an unsolvable stage is refused with a message.
  void OpenStageCode(const std::string& text);
  // The editor's コピー and 貼り付け (Command3, Command4).
  void Command3_Click();
  void Command4_Click();
  // The editor's figures of its drawing (Label25..Label28), asked of the
  // searches when not known.
  void ShowEditorFigures();

  // A step taken back: a selection (to < 0) or a jump from `from` to `to`.
  struct UndoneStep {
    std::int32_t from, to;
    std::int32_t shown;  // JumpCountShown before the undo
  };

  // --- state: the play on the board -------------------------------------------
  // History[k][x][y]: the board at step k (x, y 1..4); step 0 is the layout,
  // steps beyond JumpCount hold -1 after a reset.
  std::int32_t History[kMaxSteps + 1][5][5] = {};
  std::int32_t JumpCount = 0;        // the step on the board; Label20 shows it
  std::int32_t JumpCountShown = -1;  // what Label20 reads, -1 while empty
  // JumpLog[k]: the cell index the piece left at step k and where it landed.
  std::int32_t JumpLog[kMaxSteps + 1][2] = {};
  std::int32_t MoveCount = 0;           // the moves in Notation
  std::string Notation[kMaxSteps + 1];  // [1..MoveCount]: the solution's move list
  std::int32_t PieceSelected = 0;       // 1 while a piece is selected
  std::int32_t TargetCell[4] = {};      // [1..3]: landing cells of the selected piece
  std::string CellLetter[kCells];       // "A".."P", the names of cells 0..15
  std::optional<Txt> ResultLine[3];     // what Label22..Label24 show; none while empty

  // --- state: the library, the records and their files -------------------------
  Library lib;  // the stage library tables and the player's records
  // The stages this copy read at start-up or wrote at its last save; those
  // beyond are its own new ones, which a save appends after another copy's.
  std::int32_t SyncedCount = 0;
  unsigned FilesToSave = 0;  // SaveFiles bits the records of this solve changed

  // --- state: the editor ----------------------------------------------------------
  std::int32_t EditorMode = 0;  // 1 while the stage editor is open

  // --- state: the aids: hint, redo, keyboard, selection frame --------------------
  std::int32_t HintUsed = 0;          // 1 once a hint was shown in this play
  std::int32_t HintCell = -1;         // the marked landing cell of the hint, until the next click
  std::vector<UndoneStep> RedoSteps;  // undone steps, the last undone at the back
  std::int32_t CursorCell = 0;        // the keyboard cursor's cell
  std::int32_t CursorShown = 0;       // 1 once an arrow key was pressed
  std::int32_t SelectionFrame = 0;    // 1: the selection and landing cells are framed

  // --- working state of the move logic: the routines pass values through these
  std::int32_t CellIndex = 0, CellX = 0, CellY = 0;  // the clicked (or scanned) cell
  std::int32_t SelCell = 0, SelX = 0, SelY = 0;      // the selected piece
  std::int32_t DestCell = 0, DestX = 0, DestY = 0;   // the accepted landing cell
  std::int32_t DirX = 0, DirY = 0;                   // direction of the jump, -1..1 each
  std::int32_t TargetCount = 0;                      // entries of TargetCell in use
  std::int32_t TargetDirX[4] = {};                   // [1..3]: direction of each target
  std::int32_t TargetDirY[4] = {};
  std::int32_t ProbeHit = 0;          // answer of the last probe, 0 or 1
  std::int32_t ScanX = 0, ScanY = 0;  // the cell a probe or flip looks at
  std::int32_t SolvedNow = 0;         // 1 when the last jump solved the stage

  // Stages 1..ShippedCount came with the game and are never deleted: the
  // data directory's kShippedFile says how many, else what the front end
  // set before start-up.
  std::int32_t ShippedCount = kMaxStages;
  // The layouts asked of the searches and what they found (a plain list:
  // the page's module stays small).
  struct AskedLayout {
    std::uint32_t board;
    bool answered;
    StageFigures figures;
  };
  std::vector<AskedLayout> AskedLayouts;
  const StageFigures* FiguresKnown(std::uint32_t board) const;  // null while not known
  std::int32_t OverviewChoice = 0;                              // the stage the overview chose, 0 for none
  std::uint64_t NewStageSeed = 1;    // the next new stage's seed; the front end sets it
  std::int32_t PendingNewStars = 0;  // a new stage of these stars is being picked
  std::int32_t PendingOK = 0;        // the editor's OK waits for its drawing's figures
  std::int32_t PendingCode = 0;      // a code waits for its figures, PendingCodeBoard
  std::uint32_t PendingCodeBoard = 0;

 private:
  void DrawCell(int index, std::int32_t code);
  void DrawBoard(int step);
  void RefuseSelection(const char* message);
  void EndEditorWithoutSaving();
  void AnnounceJump();
  // Runs SaveMergedLibrary; returns where this copy's new stage s now is.
  int SaveMerged(unsigned files, int s, const std::string& tail, const StageRemoval* removal = nullptr);
  void AskFigures(std::uint32_t board, SearchJob::Purpose purpose);
  void SearchFailed(const SearchJob& job);
  // The editor's OK once its drawing's figures are known.
  void FinishEditorOK();
  // The code's stage once its figures are known.
  void FinishStageCode(std::uint32_t board, const StageFigures& figures);
  // Appends a layout with its figures as a stage of the library and starts
  // it; refused with the editor's message when the library is full.
  void AddFoundStage(const std::int32_t (&cells)[5][5], const StageFigures& figures);
  // The library's stage that is `board` up to symmetry, 0 for none.
  int StageHolding(std::uint32_t board) const;
  // A code's stage the library holds is started, a new one refused when the
  // library is full: true when that settled the code.
  bool CodeSettledByLibrary(std::uint32_t board);

  Screen& screen_;
  std::string dir_;
  SettingsStore* settings_ = nullptr;
  SearchRunner* searches_ = nullptr;
  bool replaying_ = false;  // a redo is clicking: its jump keeps the other undone steps
  bool hinting_ = false;    // the hint selects its piece; its own announcement says so
  std::string results_;     // the result lines this solve showed, for AnnounceJump
};

// The editor's figures and code, and its コピー and 貼り付け: shown in the
// editor only.
inline constexpr Ctl kEditorFigureControls[] = {Ctl::Label25, Ctl::Label26,  Ctl::Label27,
                                                Ctl::Label28, Ctl::Command3, Ctl::Command4};

}  // namespace veltrix
