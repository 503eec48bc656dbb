// SPDX-License-Identifier: MIT
#include "shared/Texts.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace veltrix {

namespace texts {
// An entry may be null; Text() then looks in the loaded texts.
extern const char* const kTable[kLanguages][kTextCount];
}

namespace {
std::atomic<Language> current{Language::Japanese};
// The texts handed over by LoadTexts, and where each begins.
std::string loaded[kLanguages];
// These point into the buffer of loaded[l], so the two must change together. A new load also ends
// the pointers Text() returned from the old one.
std::vector<const char*> loadedAt[kLanguages];
}  // namespace

bool HasTexts(Language language) {
  const int l = static_cast<int>(language);
  // The first entry stands for the whole language.
  return texts::kTable[l][0] != nullptr || !loadedAt[l].empty();
}

void LoadTexts(Language language, std::string all) {
  // An empty string fails the count, so back() is not reached. On a mismatch the texts loaded
  // before stay in place.
  if (std::count(all.begin(), all.end(), '\x1e') != kTextCount || all.back() != '\x1e') return;  // not ours
  const int l = static_cast<int>(language);
  // Each separator becomes a terminator, which makes every text a C string in place.
  std::replace(all.begin(), all.end(), '\x1e', '\0');
  // Moved before the pointers are taken, since moving a short string can change where its
  // characters lie.
  loaded[l] = std::move(all);
  loadedAt[l].clear();
  // With "ab", NUL, "c", NUL the starts are 0 and 3; the next, 5, equals the size and ends the
  // loop.
  for (std::size_t begin = 0; begin < loaded[l].size(); begin = loaded[l].find('\0', begin) + 1)
    loadedAt[l].push_back(loaded[l].data() + begin);
}

Language CurrentLanguage() { return current.load(std::memory_order_relaxed); }

void SetLanguage(Language language) { current.store(language, std::memory_order_relaxed); }

const char* Text(Txt key, Language language) {
  const int l = static_cast<int>(language), k = static_cast<int>(key);
  // Built-in text first, then the loaded one, then Japanese. The recursion goes one level deep at
  // most, as Japanese falls through to "".
  if (const char* text = texts::kTable[l][k]) return text;
  if (!loadedAt[l].empty()) return loadedAt[l][k];
  if (language != Language::Japanese) return Text(key, Language::Japanese);
  return "";
}

const char* Text(Txt key) { return Text(key, CurrentLanguage()); }

std::string Text(Txt key, std::initializer_list<TextArg> args) {
  const std::string_view text = Text(key);
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    // Without an opening brace close becomes npos too, so one test covers both cases and the rest
    // is copied after the loop.
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    out += text.substr(at, open - at);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const TextArg* arg = nullptr;
    // The last argument of a given name wins.
    for (const TextArg& a : args)
      if (a.name == name) arg = &a;
    if (arg != nullptr)
      out += arg->value;
    else
      out += text.substr(open, close - open + 1);
    // Continues behind the placeholder, so braces inside a value are not expanded again.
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
      // Lowercases ASCII by hand, independent of the locale.
      code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (code == "ja") return Language::Japanese;
    if (code == "en") return Language::English;
  }
  // Tags such as "C.UTF-8", cut to "c", match neither language and end here.
  return Language::English;
}

std::vector<std::string> EnvironmentLanguages() {
  std::vector<std::string> languages;
  const char* list = std::getenv("LANGUAGE");
  if (list && *list) {
    std::string tag;
    for (const char* c = list;; ++c) {
      // The terminator also closes the last tag. Empty tags are dropped: "fr::ja" gives "fr" and
      // "ja".
      if (*c == ':' || *c == '\0') {
        if (!tag.empty()) languages.push_back(tag);
        tag.clear();
        if (*c == '\0') break;
      } else {
        tag += *c;
      }
    }
    return languages;
  }
  // A variable set to an empty value counts as unset, and the next one is tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return {value};
  return languages;
}

const char* LanguageCode(Language language) { return language == Language::Japanese ? "ja" : "en"; }

}  // namespace veltrix
