// SPDX-License-Identifier: MIT
// The catalogue's texts as the code asks for them: placeholders filled,
// lists joined, the language chosen from a player's preferences, and a
// file report read in each language about the same place.
#include <gtest/gtest.h>

#include <memory>

#include "LibraryText.h"
#include "shared/Texts.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

// The language set for one test, Japanese again after it.
struct InLanguage {
  explicit InLanguage(Language language) { SetLanguage(language); }
  ~InLanguage() { SetLanguage(Language::Japanese); }
};

TEST(Texts, PlaceholdersAndListsInEachLanguage) {
  {
    InLanguage ja(Language::Japanese);
    EXPECT_EQ(Text(Txt::Form2Prompt, {{"count", 30}}), "入力(0～ 30)");
    EXPECT_EQ(Text(Txt::A11yCell, {{"cell", "B"}, {"state", "表"}, {"marks", "（選択中）"}}),
              "B：表（選択中）");
    EXPECT_EQ(TextList({"1", "5", "7"}), "1、5、7");
    // A value missing leaves its placeholder, so the fault shows.
    EXPECT_EQ(Text(Txt::A11yCounted, {{"what", "ジャンプ数"}}), "ジャンプ数：{value}");
  }
  InLanguage en(Language::English);
  EXPECT_EQ(Text(Txt::Form2Prompt, {{"count", 30}}), "Stage number, 1 to 30:");
  EXPECT_EQ(TextList({"1", "5", "7"}), "1, 5, 7");
  EXPECT_EQ(TextList({"MENsample.txt"}), "MENsample.txt");
  // A value holding braces is not read again as a placeholder.
  EXPECT_EQ(Text(Txt::A11yCounted, {{"what", "{value}"}, {"value", "3"}}), "{value}: 3");
  EXPECT_STREQ(Text(Txt::ResultCleared, Language::Japanese), "クリア　おめでとう！");
}

TEST(Texts, LanguageFollowsTheFirstPreferenceTheGameSpeaks) {
  struct Case {
    std::vector<std::string> preferred;
    Language language;
  } cases[] = {
      {{"ja-JP"}, Language::Japanese},
      {{"ja_JP.UTF-8"}, Language::Japanese},
      {{"JA"}, Language::Japanese},
      {{"en-GB", "ja"}, Language::English},
      {{"fr-FR", "ja-JP", "en"}, Language::Japanese},
      {{"de", "fr"}, Language::English},
      {{"C"}, Language::English},
      {{"jam"}, Language::English},
      {{}, Language::English},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFor(c.preferred), c.language) << ::testing::PrintToString(c.preferred);
}

// The same broken item reported in both languages: the file, the line and
// the item are the same, only the words differ.
TEST(Texts, AFileReportNamesTheSamePlaceInEachLanguage) {
  const std::string stages = testing::Crlf({"1", "3", "0,0,0,0", "0,x,0,0", "0,0,0,0", "0,0,0,0"});
  const std::string best = testing::Crlf({"1", "99,99"});
  const std::string player = testing::Crlf({"0"}) + testing::FreshPlayerBlock();
  auto report = [&](Language language) {
    InLanguage in(language);
    auto lib = std::make_unique<Library>();
    std::int32_t count = 0;
    try {
      ParseLibrary(stages, best, player, *lib, count);
    } catch (const DataFileError& e) {
      return std::string(e.what());
    }
    return std::string("no report");
  };
  EXPECT_EQ(
      report(Language::Japanese),
      "MENsample.txt の 4 行目 2 項目：1 面の 2 列 2 行のマス（整数）があるはずのところに「x」があります。");
  EXPECT_EQ(
      report(Language::English),
      "MENsample.txt, line 4, item 2: the cell in column 2, row 2 of stage 1 (a whole number) belongs here, "
      "but it reads \"x\".");
}

}  // namespace
}  // namespace veltrix
