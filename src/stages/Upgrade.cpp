// SPDX-License-Identifier: MIT
#include "stages/Upgrade.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "shared/Texts.h"
#include "shared/record.h"
#include "stages/Merge.h"

namespace veltrix {

// Moves a player's records onto a newly shipped library, builds the texts a player lacks, and
// turns the record of the shipped library into text and back. The fingerprint covers raw bytes, so
// even a changed line ending makes another library, and the end byte keeps "ab", "c" apart from
// "a", "bc". UpgradeLibrary lays down the shipped stages first, gives them the matching records,
// then appends the player's other stages while there is room. Stages count from 1, and results go
// back to the caller as text or a filled Library.
std::string LibraryFingerprint(std::string_view stageText, std::string_view bestText,
                               std::string_view playerText) {
  // FNV-1a over the three texts, each ended by a byte no text holds.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::string_view text : {stageText, bestText, playerText}) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xffu) * 1099511628211ull;
  }
  // Sixteen digits and the ending zero; ParseShippedFile accepts exactly 16 lowercase hex digits.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::string FormatShippedFile(const ShippedLibrary& shipped) {
  return shipped.fingerprint + "\r\n" + shipped.version + "\r\n" + std::to_string(shipped.stageCount) +
         "\r\n";
}

ShippedLibrary ParseShippedFile(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    // A line counts only once its newline is seen, so a record cut off inside the third line has
    // two lines and is refused.
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  ShippedLibrary shipped;
  if (lines.size() < 3 || lines[0].size() != 16 ||
      lines[0].find_first_not_of("0123456789abcdef") != std::string::npos)
    return shipped;
  const std::string& count = lines[2];
  // Digits only and at most three of them, checked before stoi, so that it cannot throw.
  if (count.empty() || count.size() > 3 || count.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(count) > kMaxStages)
    return shipped;
  // The version names files: only what is safe in a file name.
  for (char c : lines[1])
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != '_')
      return shipped;
  // Filled only after every check has passed: a refused record comes back with an empty
  // fingerprint, never half read. An empty version is allowed.
  shipped.fingerprint = lines[0];
  shipped.version = lines[1];
  shipped.stageCount = std::stoi(count);
  return shipped;
}

// Leaves lib.SolvedCount alone; the caller has to set it once all stages are done.
void FreshPlayerRecord(Library& lib, int s) {
  lib.YourMoves[s] = kNoRecord;
  lib.YourJumps[s] = kNoRecord;
  lib.Solved[s] = 0;
  for (int j = 0; j <= kMaxSteps; ++j) lib.YourNotation[s][j].clear();
}

// Works on text in place, stages first, since the other two are fitted to them. On false some
// entries may already be filled, so the caller must not save them.
bool FitMissingFiles(std::string (&text)[3], const bool (&have)[3], const std::string& shippedStageText,
                     const Library& shipped, std::int32_t shippedCount) {
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  try {
    if (!have[0]) {
      // Records without their stages fit only the shipped ones.
      if (have[1]) {
        ParseBestFile(text[1], *lib, count);
        // Best-known records for 30 stages are refused when 31 are shipped.
        if (count != shippedCount) return false;
      }
      text[0] = shippedStageText;
    }
    ParseStageFile(text[0], *lib, count);
    if (!have[1]) {
      for (int s = 1; s <= count; ++s) {
        // The count is tested first, so shipped is not asked for a stage beyond its own. Only the
        // same number is compared: a shipped stage standing elsewhere gets no best-known record
        // here.
        const bool shippedStage = s <= shippedCount && SameLayout(*lib, s, shipped, s);
        lib->BestMoves[s] = shippedStage ? shipped.BestMoves[s] : kNoRecord;
        lib->BestJumps[s] = shippedStage ? shipped.BestJumps[s] : kNoRecord;
      }
      // ParseLibrary below needs a best-known text to load the player's file, so this one serves
      // first and is formatted again after the comparison.
      text[1] = FormatBestFile(*lib, count);
      if (have[2]) {
        // The player's own record is a known solution too: the best-known
        // record is never worse.
        auto played = std::make_unique<Library>();
        std::int32_t playedCount = 0;
        ParseLibrary(text[0], text[1], text[2], *played, playedCount);
        for (int s = 1; s <= count; ++s) {
          const Record yours{played->YourMoves[s], played->YourJumps[s]};
          // A move holds at least one jump, so 4 moves with 3 jumps, or 0 moves, is no real
          // solution and must not become the best-known record.
          const bool playable = yours.moves >= 1 && yours.jumps >= yours.moves;
          if (playable && Beats(yours, {lib->BestMoves[s], lib->BestJumps[s]})) {
            lib->BestMoves[s] = yours.moves;
            lib->BestJumps[s] = yours.jumps;
          }
        }
        text[1] = FormatBestFile(*lib, count);
      }
    } else {
      ParseBestFile(text[1], *lib, count);
    }
    if (!have[2]) {
      for (int s = 1; s <= count; ++s) FreshPlayerRecord(*lib, s);
      lib->SolvedCount = 0;
      text[2] = FormatPlayerFile(*lib, count);
    }
    auto check = std::make_unique<Library>();
    // Loads the finished texts into an empty library, so that a set that does not fit together is
    // refused before it is saved.
    ParseLibrary(text[0], text[1], text[2], *check, count);
  } catch (const DataFileError&) {
    return false;  // the start reports what does not load; nothing is written over it
  }
  return true;
}

namespace {

// A line of the notice about the stages given: "新しい面：第 1、5、7 問".
std::string Line(Txt text, const std::vector<int>& stages) {
  std::vector<std::string> numbers;
  for (int s : stages) numbers.push_back(std::to_string(s));
  // The break comes first, so lines can be appended in turn and the notice does not end in one.
  return "\r\n" + Text(text, {{"stages", TextList(numbers)}});
}

}  // namespace

std::string UpgradeLibrary(const Library& player, std::int32_t playerCount, std::int32_t oldShippedCount,
                           const Library& shipped, std::int32_t shippedCount, Library& out,
                           std::int32_t& outCount) {
  // With an unknown origin every player's stage may match a shipped one. Otherwise the count is
  // capped by what the player has: 30 recorded but 28 present gives 28.
  const int oldShipped = oldShippedCount < 0 ? playerCount : std::min(oldShippedCount, playerCount);
  std::vector<bool> used(static_cast<std::size_t>(playerCount) + 1, false);
  std::vector<int> changed, added, moved, lost;
  for (int i = 1; i <= shippedCount; ++i) {
    CopyStage(shipped, i, out, i);
    FreshPlayerRecord(out, i);
    int match = 0;
    // The same number is tried first, so a stage that did not move keeps its record even when an
    // earlier one has the same layout.
    if (i <= oldShipped && SameLayout(player, i, shipped, i)) match = i;
    for (int j = 1; j <= oldShipped && match == 0; ++j)
      if (!used[static_cast<std::size_t>(j)] && SameLayout(player, j, shipped, i)) match = j;
    // Say the old library was A, B and the new one is X, A, B. Stage 1 finds no match and is
    // listed as changed, since 1 is within the old two; A and B match old 1 and 2 and are listed
    // as moved, at 2 and 3.
    if (match == 0) {
      // Where the old library is not known, the old stage is kept as the player's.
      (oldShippedCount >= 0 && i <= oldShipped ? changed : added).push_back(i);
      continue;
    }
    used[static_cast<std::size_t>(match)] = true;
    out.YourMoves[i] = player.YourMoves[match];
    out.YourJumps[i] = player.YourJumps[match];
    out.Solved[i] = player.Solved[match];
    for (int j = 0; j <= kMaxSteps; ++j) out.YourNotation[i][j] = player.YourNotation[match][j];
    // The player's best-known record is taken over only where it beats the one in out, so the
    // upgrade cannot worsen it.
    if (Beats({player.BestMoves[match], player.BestJumps[match]}, {out.BestMoves[i], out.BestJumps[i]})) {
      out.BestMoves[i] = player.BestMoves[match];
      out.BestJumps[i] = player.BestJumps[match];
    }
    if (match != i) moved.push_back(i);
  }
  outCount = shippedCount;
  std::vector<int> own;
  // With 30 old shipped stages, 32 player's stages and 35 shipped now, stages 31 and 32 are the
  // player's own and become 36 and 37.
  for (int j = 1; j <= playerCount; ++j) {
    // Known old shipped stages that found no match were changed: their
    // records stay in the files kept beside the library.
    if (used[static_cast<std::size_t>(j)] || (oldShippedCount >= 0 && j <= oldShipped)) continue;
    if (outCount == kMaxStages) {
      // This is the stage's old number, as it has no new one; own holds new numbers.
      lost.push_back(j);
      continue;
    }
    CopyStage(player, j, out, ++outCount);
    own.push_back(outCount);
  }
  // Counted afresh, because changed stages lost their records and others were appended.
  out.SolvedCount = SolvedStages(out, outCount);

  // Compared as file text, so differences that would not be written do not count. The empty string
  // returned tells UpgradeToShipped to leave the three files alone.
  const bool same = outCount == playerCount &&
                    FormatStageFile(out, outCount) == FormatStageFile(player, playerCount) &&
                    FormatBestFile(out, outCount) == FormatBestFile(player, playerCount) &&
                    FormatPlayerFile(out, outCount) == FormatPlayerFile(player, playerCount);
  if (same) return {};
  std::string notice = Text(Txt::UpgradeReplaced);
  if (!changed.empty()) notice += Line(Txt::UpgradeChanged, changed);
  if (!added.empty()) notice += Line(Txt::UpgradeAdded, added);
  if (!moved.empty()) notice += Line(Txt::UpgradeMoved, moved);
  // Where the old library is not known, neither is who drew the stages kept.
  const bool known = oldShippedCount >= 0;
  if (!own.empty()) notice += Line(known ? Txt::UpgradeOwn : Txt::UpgradeKept, own);
  if (!lost.empty()) notice += Line(known ? Txt::UpgradeLost : Txt::UpgradeKeptLost, lost);
  // Every shipped stage matched at its own number and none was appended or lost, yet the texts
  // differ, for example by a better shipped record.
  if (changed.empty() && added.empty() && moved.empty() && own.empty() && lost.empty())
    notice += "\r\n" + std::string(Text(Txt::UpgradeSameLayouts));
  return notice;
}

}  // namespace veltrix
