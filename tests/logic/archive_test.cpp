// SPDX-License-Identifier: MIT
// The backup archive: what a zip tool reads of it, and every way an archive
// the player chose can be broken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestDir.h"
#include "shared/Texts.h"
#include "stages/Archive.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

using testing::TestDir;

// The CR LF line ends make any newline conversion show up as a byte difference. The order counts:
// the broken archives below are made by changing the headers and data of the first entry, so their
// reports name MENsample.txt.
const std::vector<ArchiveFile> kSet = {
    {"MENsample.txt", "1\r\n2\r\n0,1,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n2,0,0,2\r\n"},
    {"BESTsample.txt", "1\r\n99,99\r\n"},
    {"DATAsample.txt", "0\r\n99,99,0\r\n\"\"\r\n"},
};

// Gives back the raw status of std::system, so callers compare it with 0 only.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// This is the published check value of the CRC-32 that zip uses. A wrong polynomial, bit order or
// final inversion would give another number.
TEST(Archive, Crc32OfTheCheckString) { EXPECT_EQ(Crc32("123456789"), 0xcbf43926u); }

// Python's zipfile is the independent reader: it checks every CRC and
// gives back each file's bytes, CR LF and all, and its time.
TEST(Archive, AZipToolReadsTheFilesBackByteForByte) {
  TestDir dir;
  // Zip stores times in steps of two seconds, so the seconds here are even and survive the round
  // trip.
  dir.Write("backup.zip", WriteArchive(kSet, {2024, 5, 17, 13, 45, 30}));
  // A failed assert makes Python exit with a nonzero status, which is how its checks reach this
  // test. Compression type 0 means stored.
  ASSERT_EQ(Shell("cd " + dir.path() +
                  " && python3 -c \"import zipfile,sys; z=zipfile.ZipFile('backup.zip'); "
                  "assert z.testzip() is None; "
                  "assert [i.compress_type for i in z.infolist()] == [0,0,0]; "
                  "assert z.infolist()[0].date_time == (2024,5,17,13,45,30), z.infolist()[0].date_time; "
                  "z.extractall('out')\""),
            0);
  for (const ArchiveFile& f : kSet) EXPECT_EQ(dir.Read("out/" + f.name), f.bytes) << f.name;
}

TEST(Archive, ReadsBackWhatItWrites) {
  const std::string zip = WriteArchive(kSet, {});
  EXPECT_TRUE(LooksLikeArchive(zip));
  EXPECT_FALSE(LooksLikeArchive(kSet[0].bytes));
  const std::vector<ArchiveFile> back = ReadArchive(zip, "backup.zip");
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(back[k].name, kSet[k].name);
    EXPECT_EQ(back[k].bytes, kSet[k].bytes);
  }
  // An archive with no entries is valid and gives an empty list, unlike a string of no bytes,
  // which is refused.
  EXPECT_TRUE(ReadArchive(WriteArchive({}, {}), "empty.zip").empty());
}

// An archive another tool made: the files in a folder, a comment after the
// directory, stored; or compressed, which the game does not unpack.
TEST(Archive, TakesAnotherToolsStoredArchiveAndRefusesACompressedOne) {
  TestDir dir;
  for (const ArchiveFile& f : kSet) dir.Write(f.name, f.bytes);
  // The archive comment puts ten bytes after the end record, so the reader cannot expect that
  // record at a fixed distance from the end of the file.
  ASSERT_EQ(
      Shell("cd " + dir.path() +
            " && python3 -c \"import zipfile as Z\n"
            "for name, kind in (('stored.zip', Z.ZIP_STORED), ('deflated.zip', Z.ZIP_DEFLATED)):\n"
            "  z = Z.ZipFile(name, 'w', kind); z.comment = b'my records'; z.mkdir('veltrix')\n"
            "  for f in ('MENsample.txt', 'BESTsample.txt', 'DATAsample.txt'): z.write(f, 'veltrix/' + f)\n"
            "  z.close()\""),
      0);
  const std::vector<ArchiveFile> back = ReadArchive(dir.Read("stored.zip"), "stored.zip");
  // The folder is an entry of its own, but only the three files come back, with veltrix/ taken off
  // their names.
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(back[k].name, kSet[k].name);
    EXPECT_EQ(back[k].bytes, kSet[k].bytes);
  }
  try {
    ReadArchive(dir.Read("deflated.zip"), "deflated.zip");
    ADD_FAILURE() << "a compressed entry was read";
  } catch (const DataFileError& e) {
    EXPECT_STREQ(e.what(),
                 "deflated.zip を読めません（MENsample.txt は圧縮されています。"
                 "圧縮せずに書庫にするか、３つのファイルを選んで下さい）。");
  }
}

TEST(Archive, EveryBrokenArchiveIsReportedByTheNameThePlayerChose) {
  const std::string good = WriteArchive(kSet, {});
  // A local header is 30 fixed bytes followed by the name, here 13 characters, so the first file's
  // data starts at byte 43.
  const std::size_t firstData = 30 + kSet[0].name.size();
  const std::size_t central = good.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  auto changed = [&](std::size_t at, char to) {
    std::string z = good;
    z[at] = to;
    return z;
  };
  // The second file keeps its own bytes under the first one's name, so the name alone is the
  // duplicate.
  auto twice = [&] {
    std::vector<ArchiveFile> files = kSet;
    files[1].name = files[0].name;
    return WriteArchive(files, {});
  };
  // Each case breaks one thing, so that one check has to catch it. Changing data byte 3 from 2 to
  // X leaves every size right and only the CRC wrong. Cutting 5 bytes leaves the 22-byte end
  // record incomplete. Byte 8 of a directory header holds the flags, whose lowest bit means
  // encrypted.
  const struct {
    const char* what;
    std::string bytes;
    const char* report;
  } cases[] = {
      {"empty", "", "a.zip を読めません（zip 書庫ではないか、途中で切れています）。"},
      {"a text file", kSet[0].bytes, "a.zip を読めません（zip 書庫ではないか、途中で切れています）。"},
      {"cut before its end", good.substr(0, good.size() - 5),
       "a.zip を読めません（zip 書庫ではないか、途中で切れています）。"},
      {"a byte of a file changed", changed(firstData + 3, 'X'),
       "a.zip を読めません（zip 書庫の MENsample.txt が壊れています）。"},
      {"the directory's first header changed", changed(central, 'Q'),
       "a.zip を読めません（zip 書庫の目録が壊れています）。"},
      {"encrypted", changed(central + 8, 1), "a.zip を読めません（MENsample.txt は暗号化されています）。"},
      {"a file larger than a data file may be",
       [&] {
         std::string z = good;
         // Sizes are little-endian, so byte 3 is the highest. Both sizes change together, because
         // a stored file has them equal.
         z[central + 24 + 3] = 1;  // 16 MiB and more
         z[central + 20 + 3] = 1;
         return z;
       }(),
       "a.zip を読めません（MENsample.txt が大きすぎます。データファイルは 4194304 バイトまでです）。"},
      {"a file beyond the directory's start",
       [&] {
         std::string z = good;
         // The size goes from 42 to 240, well under the limit, but data from byte 43 would then
         // end at 283, past the directory's start.
         z[central + 24] = z[central + 20] = static_cast<char>(0xf0);
         return z;
       }(),
       "a.zip を読めません（zip 書庫の MENsample.txt が途中で切れています）。"},
      {"one name twice", twice(), "a.zip を読めません（MENsample.txt が２つあります）。"},
  };
  for (const auto& c : cases) {
    try {
      ReadArchive(c.bytes, "a.zip");
      // Without this a broken archive that is read without an exception would pass unnoticed.
      ADD_FAILURE() << c.what << ": read";
    } catch (const DataFileError& e) {
      EXPECT_STREQ(e.what(), c.report) << c.what;
    }
  }
  SetLanguage(Language::English);
  try {
    ReadArchive(twice(), "a.zip");
    ADD_FAILURE() << "one name twice: read";
  } catch (const DataFileError& e) {
    EXPECT_STREQ(e.what(), "Cannot read a.zip (MENsample.txt is in it twice).");
  }
  // The language is shared by the whole process, so it is put back for the tests that follow.
  SetLanguage(Language::Japanese);
}

}  // namespace
}  // namespace veltrix
