// SPDX-License-Identifier: MIT
#include "play/StageCode.h"

#include "shared/cells.h"

namespace veltrix {

std::string StageCode(const std::int32_t (&cells)[5][5]) {
  std::string code;
  for (int i = 0; i < kCells; ++i) {
    const std::int32_t c = cells[ColumnOf(i)][RowOf(i)];
    // One odd cell voids the whole code, since each cell must fit a single digit.
    if (c < kEmpty || c > kFaceUp) return "";
    code += static_cast<char>('0' + c);
  }
  return code;
}

bool ParseStageCode(std::string_view text, std::int32_t (&cells)[5][5]) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The last mark counts, and everything up to its end is dropped. Blanks were trimmed before
  // this, so one right after the mark still counts as a character and fails the checks below.
  if (const auto mark = text.rfind(kStageLinkMark); mark != std::string_view::npos)
    text.remove_prefix(mark + kStageLinkMark.size());
  if (text.size() != kCells) return false;
  for (char c : text)
    if (c < '0' || c > '2') return false;
  // Writing starts only after every digit has passed, so a refused text leaves no half-filled
  // layout.
  for (int i = 0; i < kCells; ++i) cells[ColumnOf(i)][RowOf(i)] = text[static_cast<std::size_t>(i)] - '0';
  return true;
}

}  // namespace veltrix
