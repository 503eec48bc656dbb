// SPDX-License-Identifier: MIT
#include "stages/PlayerFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "stages/FileSystem.h"
#include "stages/Library.h"
#include "stages/Upgrade.h"

namespace veltrix {

namespace {

// Gives a player's directory a full set of data files, lifts that set to the shipped library, and
// tells by name which files belong to it. UpdatePlayerFiles takes the lock and finishes
// interrupted saves before it looks at any file. It then copies the whole shipped set, or has
// SeedMissingFiles fill the gaps before UpgradeToShipped, which has to load all three files. The
// text arrays share the index order of this list: stages, best-known records, player's records.
constexpr const char* kDataFiles[] = {kStageFile, kBestFile, kPlayerFile};

bool Exists(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a link whose target is gone still counts as a file that is
  // there and is not seeded over.
  return ::lstat(path.c_str(), &st) == 0;
}

bool Readable(const std::string& path, std::string& text) {
  if (!Exists(path)) return false;
  text = ReadWholeFile(path);
  return true;
}

// Makes the files the player lacks fit the player's stage file
// (FitMissingFiles), and writes them only when the three then load.
bool SeedMissingFiles(const std::string& dir, const std::string (&shippedText)[3], const Library& shipped,
                      std::int32_t shippedCount) {
  std::string text[3];  // MEN, BEST, DATA
  bool have[3];
  for (int f = 0; f < 3; ++f) have[f] = Readable(dir + kDataFiles[f], text[f]);
  if (have[0] && have[1] && have[2]) return false;
  // On false, text may be partly filled, but nothing has reached the disk.
  if (!FitMissingFiles(text, have, shippedText[0], shipped, shippedCount)) return false;
  std::vector<FileToSave> files;
  // Stage, player, best: the same order as in the joint saves below.
  for (int f : {0, 2, 1})
    if (!have[f]) files.push_back({dir + kDataFiles[f], text[f]});
  SaveFilesTogether(files);
  return true;
}

// "MENsample-1.0-1a2b3c4d.txt", or with "-2" and on where that is taken.
std::string KeptName(const std::string& dir, const std::string& name, const std::string& tag) {
  // The last four characters are ".txt"; a name without that ending would lose part of its stem.
  const std::string stem = name.substr(0, name.size() - 4);
  // Each file looks for its own free number, so one upgrade may keep one file with "-2" and
  // another without.
  for (int n = 1;; ++n) {
    const std::string kept = stem + "-" + tag + (n > 1 ? "-" + std::to_string(n) : "") + ".txt";
    if (!Exists(dir + kept)) return kept;
  }
}

// Brings the player's library up to the shipped one when it came from
// another.
void UpgradeToShipped(const std::string& dir, const ShippedLibrary& now, const Library& shipped,
                      PlayerFilesUpdate& update) {
  std::string recordText;
  // A missing or refused record leaves the fingerprint empty, which stands for an unknown origin
  // from here on.
  const ShippedLibrary was =
      Readable(dir + kShippedFile, recordText) ? ParseShippedFile(recordText) : ShippedLibrary();
  // Content decides, not the version: a new version that ships the same three texts changes
  // nothing, and the record keeps the older version.
  if (was.fingerprint == now.fingerprint) return;
  std::string text[3];  // MEN, BEST, DATA
  auto player = std::make_unique<Library>();
  std::int32_t playerCount = 0;
  try {
    for (int f = 0; f < 3; ++f) text[f] = ReadWholeFile(dir + kDataFiles[f]);
    ParseLibrary(text[0], text[1], text[2], *player, playerCount);
  } catch (const DataFileError&) {
    // The shipped record stays as it was, so the next start tries the upgrade again.
    return;  // a library that does not load is the player's to mend; the start reports it
  }
  auto out = std::make_unique<Library>();
  std::int32_t outCount = 0;
  std::string notice = UpgradeLibrary(*player, playerCount, was.fingerprint.empty() ? -1 : was.stageCount,
                                      shipped, now.stageCount, *out, outCount);
  update.wrote = true;
  // The result equals the player's files, so only the record of their origin needs writing.
  if (notice.empty()) {
    SaveFileAtomically(dir + kShippedFile, FormatShippedFile(now));
    return;
  }
  // Version 1.0 with a fingerprint starting 1a2b3c4d gives "1.0-1a2b3c4d"; an empty version gives
  // "1a2b3c4d". InPlayerSet must accept every character used here.
  const std::string tag = was.fingerprint.empty()
                              ? std::string("old")
                              : (was.version.empty() ? "" : was.version + "-") + was.fingerprint.substr(0, 8);
  std::vector<FileToSave> files;
  std::vector<std::string> kept;
  for (int f = 0; f < 3; ++f) {
    kept.push_back(KeptName(dir, kDataFiles[f], tag));
    // The text as it was read, not formatted anew, so the kept file matches the player's old one.
    files.push_back({dir + kept.back(), text[f]});
  }
  files.push_back({dir + kStageFile, FormatStageFile(*out, outCount)});
  files.push_back({dir + kPlayerFile, FormatPlayerFile(*out, outCount)});
  files.push_back({dir + kBestFile, FormatBestFile(*out, outCount)});
  files.push_back({dir + kShippedFile, FormatShippedFile(now)});
  // Kept copies, new files and record go in one save. Were the record written alone first, a
  // failure after it would make the next start take the old files for upgraded ones.
  SaveFilesTogether(files);
  update.notice = notice;
  update.kept = kept;
}

}  // namespace

PlayerFilesUpdate UpdatePlayerFiles(const std::string& dir, const std::string (&shippedText)[3],
                                    const std::string& version) {
  PlayerFilesUpdate update;
  DirectoryLock lock(dir);
  FinishInterruptedSaves(dir);
  auto shippedLib = std::make_unique<Library>();
  ShippedLibrary now;
  now.version = version;
  // Taken from the raw texts, so it does not need them to load.
  now.fingerprint = LibraryFingerprint(shippedText[0], shippedText[1], shippedText[2]);
  try {
    ParseLibrary(shippedText[0], shippedText[1], shippedText[2], *shippedLib, now.stageCount);
  } catch (const DataFileError&) {
    // Nothing can be fitted to a library that does not load, so files already there stay
    // untouched. No shipped record is written either.
    for (int f = 0; f < 3; ++f)
      if (!Exists(dir + kDataFiles[f])) {
        SaveFileAtomically(dir + kDataFiles[f], shippedText[f]);
        update.wrote = true;
      }
    return update;
  }

  bool none = true;
  // kShippedFile is not counted: a record left without the three files is simply replaced.
  for (const char* name : kDataFiles) none = none && !Exists(dir + name);
  if (none) {
    SaveFilesTogether({{dir + kStageFile, shippedText[0]},
                       {dir + kPlayerFile, shippedText[2]},
                       {dir + kBestFile, shippedText[1]},
                       {dir + kShippedFile, FormatShippedFile(now)}});
    update.wrote = true;
    return update;
  }
  // Must come before the upgrade, which gives up when a file is missing. The upgrade only ever
  // sets wrote to true, so this result is not lost.
  update.wrote = SeedMissingFiles(dir, shippedText, *shippedLib, now.stageCount);
  UpgradeToShipped(dir, now, *shippedLib, update);
  return update;
}

bool InPlayerSet(std::string_view name) {
  if (name == kShippedFile) return true;
  for (std::string_view file : kDataFiles) {
    if (name == file) return true;
    // The stem, a dash, the version's tag (only what ParseShippedFile lets
    // a version hold), ".txt".
    const std::string_view stem = file.substr(0, file.size() - 4);
    // The 5 is the dash and ".txt", and the tag needs at least one character: for the 9-letter
    // stem "MENsample", "MENsample-.txt" has 14 and is refused. "MENsample.txt.new-…" fails
    // because a dot, not a dash, follows the stem.
    if (name.size() <= stem.size() + 5 || name.substr(0, stem.size()) != stem || name[stem.size()] != '-' ||
        name.substr(name.size() - 4) != ".txt")
      continue;
    const std::string_view tag = name.substr(stem.size() + 1, name.size() - stem.size() - 5);
    // The tag's shape is not checked, so "old" and "1.0-1a2b3c4d-2" both pass. The cast is needed
    // because isalnum is undefined for negative char values.
    if (std::all_of(tag.begin(), tag.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == '_';
        }))
      return true;
  }
  return false;
}

}  // namespace veltrix
