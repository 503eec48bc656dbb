// SPDX-License-Identifier: MIT
#include "shared/Texts.h"

#include <atomic>

namespace veltrix {

namespace texts {
extern const char* const kTable[kLanguages][kTextCount];
}

namespace {
std::atomic<Language> current{Language::Japanese};
}

Language CurrentLanguage() { return current.load(std::memory_order_relaxed); }

void SetLanguage(Language language) { current.store(language, std::memory_order_relaxed); }

const char* Text(Txt key, Language language) {
  return texts::kTable[static_cast<int>(language)][static_cast<int>(key)];
}

const char* Text(Txt key) { return Text(key, CurrentLanguage()); }

std::string Text(Txt key, std::initializer_list<TextArg> args) {
  const std::string_view text = Text(key);
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    out += text.substr(at, open - at);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const TextArg* arg = nullptr;
    for (const TextArg& a : args)
      if (a.name == name) arg = &a;
    if (arg != nullptr)
      out += arg->value;
    else
      out += text.substr(open, close - open + 1);
    at = close + 1;
  }
  out += text.substr(at);
  return out;
}

std::string TextList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : Text(Txt::ListSeparator)) + item;
  return out;
}

Language LanguageFor(const std::vector<std::string>& preferred) {
  for (const std::string& tag : preferred) {
    // The language alone: "ja" of "ja-JP", "ja_JP.UTF-8" or "JA".
    std::string code;
    for (char c : tag) {
      if (c == '-' || c == '_' || c == '.' || c == '@') break;
      code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
  }
  return Language::English;
}

const char* LanguageCode(Language language) { return language == Language::Japanese ? "ja" : "en"; }

}  // namespace veltrix
