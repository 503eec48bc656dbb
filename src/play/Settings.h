// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace veltrix {

// Where the player's options last between starts. Each front end keeps them
// where its platform does (a settings file, the browser's storage).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool ReadFlag(const std::string& key, bool fallback) = 0;
  virtual void WriteFlag(const std::string& key, bool value) = 0;
};

// The key of 選択を枠で示す.
inline constexpr const char* kSelectionFrameKey = "SelectionFrame";

}  // namespace veltrix
