// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/StageEntry.h"

namespace veltrix {
namespace {

TEST(StageSelectPrompt, PutsOneBlankBeforeTheCount) {
  EXPECT_EQ(StageSelectPrompt(30), "入力(0～ 30)");
  EXPECT_EQ(StageSelectPrompt(0), "入力(0～ 0)");
  EXPECT_EQ(StageSelectPrompt(100), "入力(0～ 100)");
}

struct EntryCase {
  const char* text;
  std::int32_t stageCount;
  std::optional<std::int32_t> stage;  // empty: refused
};

TEST(StageFromEntry, ReadsTheLeadingNumberAndRoundsHalvesToEven) {
  const EntryCase cases[] = {
      {"7", 30, 7},
      {"30", 30, 30},
      {"31", 30, std::nullopt},  // one above the count
      {"0", 30, std::nullopt},   // the prompt's lower end is no stage
      {"2.5", 30, 2},
      {"3.5", 30, 4},
      {"1.5", 30, 2},
      {"0.5", 30, std::nullopt},
      {"1.49", 30, 1},
      {"2.51", 30, 3},
      {"12abc", 30, 12},
      {"  5", 30, 5},
      {"\t5", 30, 5},
      {"5  ", 30, 5},
      {"abc", 30, std::nullopt},
      {"", 30, std::nullopt},
      {"-3", 30, std::nullopt},
      {"+4", 30, 4},
      {"1e1", 30, 10},
      {"1E1", 30, 10},
      {"1e", 30, 1},  // an exponent without digits is not taken
      {"1e+x", 30, 1},
      {"25e-1", 30, 2},
      {".5e1", 30, 5},
      {"3.", 30, 3},
      {"1.2.3", 30, 1},
      {"4 5", 30, 4},  // reading stops at the blank
      {"- 5", 30, std::nullopt},
      {"inf", 30, std::nullopt},
      {"nan", 30, std::nullopt},
      {"0x10", 30, std::nullopt},  // reads as 0
      // Beyond 32 bits: 2^32 + 7 must not wrap round to stage 7.
      {"4294967303", 30, std::nullopt},
      {"-4294967289", 30, std::nullopt},
      {"1e400", 30, std::nullopt},  // beyond a double
      {"1e-400", 30, std::nullopt},
      {"7", 7, 7},
      {"100", 100, 100},
      // An empty library refuses everything.
      {"1", 0, std::nullopt},
      {"0", 0, std::nullopt},
      {"0.5", 0, std::nullopt},
      {"", 0, std::nullopt},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(StageFromEntry(c.text, c.stageCount), c.stage)
        << "entry \"" << c.text << "\" with " << c.stageCount << " stages";
  }
}

// What a Japanese input method types: full-width digits, signs, point and
// the ideographic space read as their ASCII forms, and nothing else does.
TEST(StageFromEntry, ReadsFullWidthDigitsSignsPointAndBlanks) {
  const EntryCase cases[] = {
      {"３", 30, 3},
      {"１２", 30, 12},
      {"３０", 30, 30},
      {"３１", 30, std::nullopt},
      {"０", 30, std::nullopt},
      {"１2", 30, 12},  // full-width and ASCII mixed
      {"＋４", 30, 4},
      {"－３", 30, std::nullopt},
      {"２．５", 30, 2},
      {"３．５", 30, 4},
      {"\u3000\u3000５", 30, 5},
      {"\u3000 \t７", 30, 7},
      {"５\u3000６", 30, 5},  // reading stops at the blank
      {"１２ステージ", 30, 12},
      {"１ｅ１", 30, 1},           // a full-width letter is no exponent
      {"１，５", 30, 1},           // nor is a full-width comma a point
      {"ー３", 30, std::nullopt},  // the long vowel mark is no minus
      {"９", 9, 9},
      {"１", 0, std::nullopt},
      // Broken UTF-8 around a full-width digit is kept, not read as a number.
      {"\xEF\xBC", 30, std::nullopt},
      {"\xEF\xBC\x93", 30, 3},
      {"\xEF\x93", 30, std::nullopt},
  };
  for (const EntryCase& c : cases) {
    EXPECT_EQ(StageFromEntry(c.text, c.stageCount), c.stage)
        << "entry \"" << c.text << "\" with " << c.stageCount << " stages";
  }
}

TEST(NarrowEntry, KeepsEveryOtherCharacter) {
  EXPECT_EQ(NarrowEntry("０１２３４５６７８９＋－．\u3000"), "0123456789+-. ");
  EXPECT_EQ(NarrowEntry("面１０を選ぶ"), "面10を選ぶ");
  EXPECT_EQ(NarrowEntry("ｅ，＊～"), "ｅ，＊～");
  EXPECT_EQ(NarrowEntry("\xE3\x80"), "\xE3\x80");
  EXPECT_EQ(NarrowEntry(""), "");
}

}  // namespace
}  // namespace veltrix
