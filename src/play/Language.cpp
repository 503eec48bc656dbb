// SPDX-License-Identifier: MIT
#include "play/Game.h"
#include "play/Settings.h"
#include "shared/Module1.h"
#include "shared/record.h"

namespace veltrix {

namespace {
Language Stored(const std::string& code, Language otherwise) {
  if (code == LanguageCode(Language::Japanese)) return Language::Japanese;
  if (code == LanguageCode(Language::English)) return Language::English;
  return otherwise;
}
}  // namespace

Language StartLanguage(SettingsStore* settings, const std::vector<std::string>& preferred) {
  const Language system = LanguageFor(preferred);
  return settings ? Stored(settings->ReadText(kLanguageKey, ""), system) : system;
}

void Game::ShowResultLine(Ctl line, Txt text) {
  ResultLine[static_cast<int>(line) - static_cast<int>(Ctl::Label22)] = text;
  screen_.SetText(line, Text(text));
  screen_.SetVisible(line, true);
  if (!results_.empty()) results_ += "\n";
  results_ += Text(text);
}

// Two languages: the item goes to the other one. Everything on the window
// is drawn again in it; the play goes on untouched.
void Game::メニュー言語_Click() {
  const Language next = CurrentLanguage() == Language::Japanese ? Language::English : Language::Japanese;
  SetLanguage(next);
  if (settings_) settings_->WriteText(kLanguageKey, LanguageCode(next));
  screen_.Relabel();
  if (EditorMode == 1) ShowEditorFigures();
  for (int k = 0; k < 3; ++k)
    if (ResultLine[k])
      screen_.SetText(static_cast<Ctl>(static_cast<int>(Ctl::Label22) + k), Text(*ResultLine[k]));
}

// The check box stands for the menu item: a change is the item's click.
void Game::メニュー遊び方_Click() {
  const bool framed = screen_.ShowGuide(SelectionFrame == 1);
  if (settings_) settings_->WriteFlag(kGuideSeenKey, true);
  if (framed != (SelectionFrame == 1)) メニュー枠表示_Click();
}

void Game::ShowGuideOnFirstStart() {
  if (!settings_ || settings_->ReadFlag(kGuideSeenKey, false) || lib.SolvedCount != 0) return;
  for (int s = 1; s <= Module1::StageCount; ++s)
    if (lib.Solved[s] != 0 || lib.YourMoves[s] != kNoRecord) return;
  メニュー遊び方_Click();
}

}  // namespace veltrix
