// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// The three globals the main window and the dialogs share; nothing else
// passes between windows.
namespace Module1 {
inline std::int32_t StageCount = 0;
inline std::int32_t CurrentStage = 0;
inline std::int32_t PieceSet = 0;  // picture set 1..4
// The difficulty the new-stage dialog chose, 1..5; 0 when it was closed.
inline std::int32_t NewStageStars = 0;
// 1 while 文字をはっきり表示 is on: the dialogs draw their texts so too.
inline std::int32_t ClearText = 0;
}  // namespace Module1
