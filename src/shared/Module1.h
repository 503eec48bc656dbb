// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// The three globals the main window and the dialogs share; nothing else
// passes between windows.
namespace Module1 {
inline std::int32_t StageCount = 0;
inline std::int32_t CurrentStage = 0;
inline std::int32_t PieceSet = 0;  // picture set 1..4
}  // namespace Module1
