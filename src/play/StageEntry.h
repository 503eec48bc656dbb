// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix {

// The prompt of the stage-select dialog: "入力(0～ 30)" for 30 stages, the
// blank where a sign would stand (a count is never negative).
std::string StageSelectPrompt(std::int32_t stageCount);

// The value of the leading number of text (UTF-8): leading blanks skipped,
// then an optional sign, digits, an optional fraction and an optional
// exponent, up to the first character that cannot continue the number. A
// text without a leading number is worth 0. Empty when a double cannot hold
// the number (too large or too small in magnitude).
std::optional<double> LeadingNumber(std::string_view text);

// text (UTF-8) with full-width digits, signs (＋ －), point (．) and the
// ideographic space replaced by their ASCII forms; everything else is kept.
std::string NarrowEntry(std::string_view text);

// The nearest whole number; halves go to the even neighbour.
double RoundHalfEven(double value);

// The stage an entry of the stage-select dialog chooses, or empty when its
// rounded value lies outside 1..stageCount. Full-width digits, signs, point
// and blanks read as their ASCII forms.
std::optional<std::int32_t> StageFromEntry(std::string_view text, std::int32_t stageCount);

}  // namespace veltrix
