// SPDX-License-Identifier: MIT
#include "play/StageEntry.h"

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "shared/Texts.h"

namespace veltrix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The ASCII form of a full-width digit, sign, point or blank, as a Japanese
// input method types them; 0 for any other character.
char NarrowForm(char32_t c) {
  if (c >= U'\uFF10' && c <= U'\uFF19') return static_cast<char>('0' + (c - U'\uFF10'));
  switch (c) {
    case U'\uFF0B': return '+';
    case U'\uFF0D': return '-';
    case U'\uFF0E': return '.';
    case U'\u3000': return ' ';
    default: return 0;
  }
}

}  // namespace

std::string NarrowEntry(std::string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Every character mapped here is three bytes long in UTF-8; anything
    // else, valid or not, is copied byte for byte.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (i + 2 < text.size() && (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 &&
        (byte(2) & 0xC0) == 0x80) {
      const char32_t c =
          (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (char32_t{byte(2)} & 0x3F);
      if (const char ascii = NarrowForm(c)) {
        narrow += ascii;
        i += 3;
        continue;
      }
    }
    narrow += text[i++];
  }
  return narrow;
}

std::string StageSelectPrompt(std::int32_t stageCount) {
  return Text(Txt::Form2Prompt, {{"count", stageCount}});
}

std::optional<double> LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;

  // Find the extent of the number first: the parser below would also take
  // words such as "inf" and "nan", which are no numbers for a player.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0.0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }

  // strtod in the C locale, whatever the program's locale says of the
  // decimal point: libc++ has no floating-point from_chars. Only the extent
  // found above is passed, so it reads the number alone; the sign is
  // applied afterwards.
  static const locale_t cLocale = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  const std::string number(text.substr(mantissa, end - mantissa));
  char* last = nullptr;
  errno = 0;
  const double value = ::strtod_l(number.c_str(), &last, cLocale);
  if (errno == ERANGE) return std::nullopt;
  if (last != number.c_str() + number.size()) return 0.0;
  return negative ? -value : value;
}

double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<std::int32_t> StageFromEntry(std::string_view text, std::int32_t stageCount) {
  const std::optional<double> value = LeadingNumber(NarrowEntry(text));
  if (!value) return std::nullopt;
  // Compared as a double, so that a number beyond 32 bits cannot wrap into
  // the range.
  const double stage = RoundHalfEven(*value);
  if (stage < 1.0 || stage > static_cast<double>(stageCount)) return std::nullopt;
  return static_cast<std::int32_t>(stage);
}

}  // namespace veltrix
