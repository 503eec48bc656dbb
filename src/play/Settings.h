// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "shared/Texts.h"

namespace veltrix {

// Where the player's options last between starts. Each front end keeps them
// where its platform does (a settings file, the browser's storage).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool ReadFlag(const std::string& key, bool fallback) = 0;
  virtual void WriteFlag(const std::string& key, bool value) = 0;
  virtual std::string ReadText(const std::string& key, const std::string& fallback) = 0;
  virtual void WriteText(const std::string& key, const std::string& value) = 0;
};

// The key of 選択を枠で示す.
inline constexpr const char* kSelectionFrameKey = "SelectionFrame";
// The key of 文字をはっきり表示.
inline constexpr const char* kClearTextKey = "ClearText";
// Set once the guide has been closed: it opens by itself no more.
inline constexpr const char* kGuideSeenKey = "GuideSeen";
// The key of the language the player chose ("ja" or "en").
inline constexpr const char* kLanguageKey = "Language";

// The language at start: the one the player chose in the menu where it is
// kept (settings may be null), else the first of `preferred` (the system's
// or the browser's list, best first) that the game speaks.
Language StartLanguage(SettingsStore* settings, const std::vector<std::string>& preferred);

}  // namespace veltrix
