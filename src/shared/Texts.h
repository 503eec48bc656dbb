// SPDX-License-Identifier: MIT
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "shared/TextKeys.h"

// Every text a player meets, in the language chosen. The catalogue is
// po/ja.po (Japanese, the first language) and po/en.po; the build turns it
// into the table behind Text(). A text is looked up whole by its key, never
// built from pieces: what varies goes in through {placeholders}.

namespace veltrix {

enum class Language { Japanese, English };
inline constexpr int kLanguages = 2;

// The language Text() answers in; Japanese until a front end sets another.
Language CurrentLanguage();
void SetLanguage(Language language);

// Whether the texts of a language are there: always, but in the browser
// edition, whose page fetches each language's texts when it first needs
// them and hands them over with LoadTexts (every text, in the keys' order,
// each ended by U+001E). Until then a text of that language is Japanese's,
// or "".
bool HasTexts(Language language);
void LoadTexts(Language language, std::string texts);

// The text of `key`, UTF-8, exactly as the catalogue holds it (line breaks
// included); in the current language unless one is named.
const char* Text(Txt key);
const char* Text(Txt key, Language language);

// One value for a placeholder: Text(Txt::X, {{"stage", 5}, {"file", path}}).
struct TextArg {
  TextArg(std::string_view name, std::string value) : name(name), value(std::move(value)) {}
  TextArg(std::string_view name, const char* value) : name(name), value(value) {}
  TextArg(std::string_view name, long long value) : name(name), value(std::to_string(value)) {}
  TextArg(std::string_view name, int value) : name(name), value(std::to_string(value)) {}
  std::string_view name;
  std::string value;
};

// The text with each {name} replaced by its value; a placeholder without a
// value stays as it is.
std::string Text(Txt key, std::initializer_list<TextArg> args);

// Items joined as the language lists them ("1、5、7", "1, 5, 7").
std::string TextList(const std::vector<std::string>& items);

// The language for a player's list of preferred languages, best first, in
// BCP 47 or POSIX form ("ja-JP", "en_GB.UTF-8", "fr"): the first one the
// game speaks; English when it speaks none of them.
Language LanguageFor(const std::vector<std::string>& preferred);

// The preferred languages the environment names, as Qt's
// QLocale::uiLanguages() reads them: the list in LANGUAGE ("fr:ja"), else
// the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::vector<std::string> EnvironmentLanguages();

// "ja" or "en": for <html lang> and the settings.
const char* LanguageCode(Language language);

}  // namespace veltrix
