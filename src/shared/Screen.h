#pragma once
#include <string>

namespace veltrix {

// The controls of the main window that the game writes to. Label2, Label17
// and Image1 are arrays; the others take index 0.
enum class Ctl {
  Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
  Label10, Label11, Label12, Label13, Label14, Label15, Label16, Label17,
  Label18, Label19, Label20, Label21, Label22, Label23, Label24,
  Image1, Image3, Command1, Command2,
};

enum class Dialog { StageSelect, Rules, PieceSet, Version };

// Everything the game logic may do to the window. The logic never reads a
// control back; all state lives in the game. Texts are UTF-8.
class Screen {
 public:
  virtual ~Screen() = default;

  virtual void SetText(Ctl control, int index, const std::string& text) = 0;
  virtual void SetVisible(Ctl control, int index, bool visible) = 0;
  // Image1(cell) shows picture n of the picture list (1..20); any other n
  // shows a blank cell.
  virtual void SetPicture(int cell, long long picture) = 0;

  // A modal message with caption "VELTRIX" and only an OK button; returns
  // when the player has closed it.
  virtual void Message(const std::string& text) = 0;
  virtual void Beep() = 0;
  // Runs the dialog modally; it talks back only through Module1.
  virtual void OpenDialog(Dialog dialog) = 0;
  // Ends the program at once, with nothing saved or asked.
  virtual void Quit() = 0;
  // Shows an error report and ends the program with status 1. Must not
  // return normally (a test screen throws).
  [[noreturn]] virtual void Fatal(const std::string& report) = 0;

  void SetText(Ctl control, const std::string& text) { SetText(control, 0, text); }
  void SetVisible(Ctl control, bool visible) { SetVisible(control, 0, visible); }
};

}  // namespace veltrix
