// SPDX-License-Identifier: MIT
#include "stages/Library.h"

#include "shared/Texts.h"
#include "stages/FileSystem.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace veltrix {

namespace {

// What an item is, written out only when a report names it: a file that
// reads clean needs none of them, and writing one for every item read was
// most of the time a file took.
class ItemName {
 public:
  using Arg = std::pair<const char*, int>;
  // Stores the key and up to three arguments without building any text. Only the pointer to each
  // argument's name is copied, so that string must outlive the object, as a literal does. Not
  // being explicit, the constructor lets callers pass a bare Txt where an ItemName is wanted.
  ItemName(Txt key, std::initializer_list<Arg> args = {})
      : key_(key), count_(std::min(args.size(), std::size_t{3})) {
    std::copy_n(args.begin(), count_, args_.begin());
  }
  // Builds the text on demand. A braced argument list has its length fixed in the source, so each
  // possible count needs its own call.
  std::string operator()() const {
    const auto arg = [this](std::size_t k) { return TextArg(args_[k].first, args_[k].second); };
    switch (count_) {
      case 0: return Text(key_);
      case 1: return Text(key_, {arg(0)});
      case 2: return Text(key_, {arg(0), arg(1)});
      default: return Text(key_, {arg(0), arg(1), arg(2)});
    }
  }

 private:
  Txt key_;
  std::size_t count_;
  std::array<Arg, 3> args_{};
};

// Items of the shared text form: separated by commas and line ends alike
// (CR LF, LF or CR), strings between double quotes. Blank lines are passed
// over. Every read says what it expects, so a failure can name it.
class ItemReader {
 public:
  // The reader keeps a view of the text, not a copy: the caller's buffer must stay alive and
  // unchanged while items are read. The name is owned.
  ItemReader(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}

  // Reads the next item as a 32-bit integer. Blanks around it are ignored, and because Next strips
  // quotes, "5" between quotes reads as 5 too.
  std::int32_t Int(const ItemName& what) {
    const std::string_view item = Next(what);
    const std::string_view digits = Trim(item);
    std::int64_t value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    // from_chars takes a leading minus but not a plus, so the plus is stepped over here.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole item must be consumed: 3x stops at the x and fails here. A number too long even
    // for 64 bits still has all its digits consumed, so it passes this test and gets the range
    // report below.
    if (digits.empty() || end != last || ec == std::errc::invalid_argument)
      Fail(Text(Txt::FileExpectInteger, {{"what", what()}}), item);
    // Parsing into 64 bits lets 2147483648 be read and then refused by comparison instead of
    // wrapping.
    if (ec == std::errc::result_out_of_range || value < INT32_MIN || value > INT32_MAX)
      Fail(Text(Txt::FileExpectInt32, {{"what", what()}}), item);
    return static_cast<std::int32_t>(value);
  }

  // A bare item with a double quote in it could not be written back: the
  // saved file would no longer load.
  std::string String(const ItemName& what) {
    // A bare item comes back with its blanks, since nothing trims it here. The result is copied
    // out, so it does not depend on the text buffer.
    const std::string_view item = Next(what);
    if (!quoted_ && item.find('"') != std::string_view::npos)
      Fail(Text(Txt::FileExpectQuoted, {{"what", what()}}), item);
    return std::string(item);
  }

  // Reports a value that was read but cannot be used.
  [[noreturn]] void Reject(const std::string& why) const { throw DataFileError(Where() + why); }

  // "<file> の 3 行目 2 項目：", where the last item read stands.
  std::string Where() const {
    // Uses the position saved when the item began. Next has already consumed the separator by now,
    // so line_ may stand on the following line.
    return Text(Txt::FileWhere, {{"file", name_}, {"line", itemLine_}, {"item", itemNumber_}});
  }

 private:
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }
  static bool LineEnd(char c) { return c == '\r' || c == '\n'; }

  // Must be called with pos_ on a CR or LF. CR LF counts as one line end; counting both characters
  // would make every later line number too high.
  void SkipLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
    itemInLine_ = 0;
  }

  std::string_view Next(const ItemName& what) {
    if (afterComma_) {
      // Skipping line ends here would hide a missing item: with 1, at the end of a line and 2 on
      // the next, the item after the comma is empty and not 2.
      afterComma_ = false;  // an item follows a comma even at a line end
    } else {
      while (pos_ < text_.size() && LineEnd(text_[pos_])) SkipLineEnd();
    }
    if (pos_ >= text_.size()) {
      if (text_.empty()) throw DataFileError(Text(Txt::FileEmpty, {{"file", name_}, {"what", what()}}));
      const int last = LineEnd(text_.back()) ? line_ - 1 : line_;
      throw DataFileError(Text(Txt::FileEnded, {{"file", name_}, {"line", last}, {"what", what()}}));
    }
    // Saved before the separator is consumed, because SkipLineEnd advances line_ and resets
    // itemInLine_. Failures below also report through these two.
    itemLine_ = line_;
    itemNumber_ = ++itemInLine_;
    quoted_ = false;
    std::string_view item;
    std::size_t start = pos_;
    while (start < text_.size() && (text_[start] == ' ' || text_[start] == '\t')) ++start;
    // A quote opens a string only as the first character after blanks. Elsewhere it is part of a
    // bare item, which String then refuses.
    if (start < text_.size() && text_[start] == '"') {
      const std::size_t close = text_.find('"', start + 1);
      // A string may not run over a line end. Without this test a forgotten closing quote would
      // swallow the following lines up to the next quote.
      const std::size_t eol = text_.find_first_of("\r\n", start + 1);
      if (close == std::string_view::npos || (eol != std::string_view::npos && eol < close))
        Fail(Text(Txt::FileExpectClosed, {{"what", what()}}), text_.substr(start, 20));
      item = text_.substr(start + 1, close - start - 1);
      quoted_ = true;
      pos_ = close + 1;
      while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
      // Only blanks may stand between the closing quote and the separator or the end of the text.
      if (pos_ < text_.size() && text_[pos_] != ',' && !LineEnd(text_[pos_]))
        Fail(Text(Txt::FileExpectAfterText), text_.substr(pos_, 20));
    } else {
      std::size_t end = pos_;
      while (end < text_.size() && text_[end] != ',' && !LineEnd(text_[end])) ++end;
      item = text_.substr(pos_, end - pos_);
      pos_ = end;
    }
    if (pos_ < text_.size()) {
      // Remembering the comma makes the next call demand an item, even if the text ends right
      // here.
      if (text_[pos_] == ',') {
        ++pos_;
        afterComma_ = true;
      } else {
        SkipLineEnd();
      }
    }
    return item;
  }

  // Throws with the position, what was expected and a short extract of what stood there. The
  // extract ends at 24 bytes or the first line end, and a byte outside printable ASCII shows as a
  // question mark, so a multi-byte character gives several.
  [[noreturn]] void Fail(const std::string& expected, std::string_view found) const {
    std::string shown;
    for (char c : found.substr(0, 24)) {
      if (LineEnd(c)) break;
      shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    // An empty item, or one cut off at once by a line end, gets wording of its own, as there is
    // nothing to show.
    if (shown.empty())
      throw DataFileError(Text(Txt::FileFoundEmpty, {{"where", Where()}, {"expected", expected}}));
    throw DataFileError(Text(Txt::FileFound, {{"where", Where()}, {"expected", expected}, {"shown", shown}}));
  }

  std::string_view text_;
  std::string name_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int itemLine_ = 1;
  // Items begun on the current line; SkipLineEnd sets it back to 0, so numbering restarts at 1 on
  // each line.
  int itemInLine_ = 0;
  int itemNumber_ = 0;
  bool afterComma_ = false;
  bool quoted_ = false;
};

ItemName Cell(int s, int x, int y) { return {Txt::FileItemCell, {{"stage", s}, {"x", x}, {"y", y}}}; }

// Both the stage file and the best-record file open with the stage count.
std::int32_t ReadStageCount(ItemReader& in) {
  // This range check is what lets the readers below index the per-stage tables by 1..count, as
  // those have kMaxStages + 1 slots. A count of 0 is accepted.
  const std::int32_t count = in.Int(Txt::FileItemStageCount);
  if (count < 0 || count > kMaxStages) in.Reject(Text(Txt::FileStageCountRange, {{"count", count}}));
  return count;
}

// Fills the tables while reading, so a throw part way leaves the stages read so far and the new
// stageCount in place. Difficulties and cell codes are stored unchecked; OutOfRangeStageValues
// does the checking.
void ReadStageFile(ItemReader& in, Library& lib, std::int32_t& stageCount) {
  stageCount = ReadStageCount(in);
  for (int s = 1; s <= stageCount; ++s) {
    lib.Difficulty[s] = in.Int({Txt::FileItemDifficulty, {{"stage", s}}});
    // The file holds a stage row by row, so y is the outer loop although the table is indexed x
    // first.
    for (int y = 1; y <= 4; ++y)
      for (int x = 1; x <= 4; ++x) lib.StageCells[s][x][y] = in.Int(Cell(s, x, y));
  }
}

// Sets stageCount anew. Called after ReadStageFile with the same variable, its count replaces the
// stage file's and governs how much of the player file is read.
void ReadBestFile(ItemReader& in, Library& lib, std::int32_t& stageCount) {
  stageCount = ReadStageCount(in);
  for (int s = 1; s <= stageCount; ++s) {
    lib.BestMoves[s] = in.Int({Txt::FileItemBestMoves, {{"stage", s}}});
    lib.BestJumps[s] = in.Int({Txt::FileItemBestJumps, {{"stage", s}}});
  }
}

// The player file opens with the solved count, not a stage count, so stageCount must already come
// from another file and be at most kMaxStages.
void ReadPlayerFile(ItemReader& in, Library& lib, std::int32_t stageCount) {
  lib.SolvedCount = in.Int(Txt::FileItemSolvedCount);
  for (int s = 1; s <= stageCount; ++s) {
    lib.YourMoves[s] = in.Int({Txt::FileItemYourMoves, {{"stage", s}}});
    // Checked before the value bounds the loop over move lines, which would otherwise write past
    // YourNotation. Zero or a negative count passes and simply reads no lines.
    if (lib.YourMoves[s] > kMaxSteps)
      in.Reject(Text(Txt::FileYourMovesRange, {{"stage", s}, {"moves", lib.YourMoves[s]}}));
    lib.YourJumps[s] = in.Int({Txt::FileItemYourJumps, {{"stage", s}}});
    lib.Solved[s] = in.Int({Txt::FileItemSolved, {{"stage", s}}});
    for (int j = 1; j <= lib.YourMoves[s]; ++j)
      lib.YourNotation[s][j] = in.String({Txt::FileItemMoveLine, {{"stage", s}, {"line", j}}});
  }
}

// Joins the items with commas and ends the line with CR LF on every platform: 1, 0, 2, 0 becomes
// 1,0,2,0.
void Line(std::string& out, std::initializer_list<std::int32_t> items) {
  bool first = true;
  for (std::int32_t item : items) {
    if (!first) out += ',';
    out += std::to_string(item);
    first = false;
  }
  out += "\r\n";
}

}  // namespace

// One stageCount runs through all three readers, so their order matters. Reports carry the bare
// file names here, where LoadLibrary gives full paths.
void ParseLibrary(std::string_view stageText, std::string_view bestText, std::string_view playerText,
                  Library& lib, std::int32_t& stageCount) {
  ItemReader stages(stageText, kStageFile);
  ReadStageFile(stages, lib, stageCount);
  ItemReader best(bestText, kBestFile);
  ReadBestFile(best, lib, stageCount);
  ItemReader player(playerText, kPlayerFile);
  ReadPlayerFile(player, lib, stageCount);
}

void ParseStageFile(std::string_view stageText, Library& lib, std::int32_t& stageCount) {
  ItemReader stages(stageText, kStageFile);
  ReadStageFile(stages, lib, stageCount);
}

void ParseBestFile(std::string_view bestText, Library& lib, std::int32_t& stageCount) {
  ItemReader best(bestText, kBestFile);
  ReadBestFile(best, lib, stageCount);
}

// Reads the file into no Library, only collecting reports. Where() describes the last item read,
// so each value is judged before the next one is read.
std::vector<std::string> OutOfRangeStageValues(std::string_view stageText, const std::string& name) {
  std::vector<std::string> found;
  ItemReader in(stageText, name);
  const std::int32_t count = ReadStageCount(in);
  for (int s = 1; s <= count; ++s) {
    const std::int32_t difficulty = in.Int({Txt::FileItemDifficulty, {{"stage", s}}});
    if (difficulty < 1 || difficulty > 5)
      found.push_back(in.Where() + Text(Txt::FileDifficultyRange, {{"stage", s}, {"value", difficulty}}));
    for (int y = 1; y <= 4; ++y)
      for (int x = 1; x <= 4; ++x) {
        const std::int32_t code = in.Int(Cell(s, x, y));
        if (code < 0 || code > 2)
          found.push_back(in.Where() +
                          Text(Txt::FileCellRange, {{"stage", s}, {"x", x}, {"y", y}, {"value", code}}));
      }
  }
  return found;
}

void LoadLibrary(const std::string& dir, Library& lib, std::int32_t& stageCount) {
  // A save killed among its renames is finished first. Each file is read
  // whole before the next is opened; a report names the full path of the
  // file it is about.
  FinishInterruptedSaves(dir);
  // The text must be a named local that outlives the reader, which only views it.
  auto parse = [&](const char* name, auto&& read) {
    const std::string path = dir + name;
    const std::string text = ReadWholeFile(path);
    ItemReader in(text, path);
    read(in);
  };
  parse(kStageFile, [&](ItemReader& in) { ReadStageFile(in, lib, stageCount); });
  parse(kBestFile, [&](ItemReader& in) { ReadBestFile(in, lib, stageCount); });
  parse(kPlayerFile, [&](ItemReader& in) { ReadPlayerFile(in, lib, stageCount); });
}

// All three texts are complete before SaveFilesTogether is entered, so formatting never overlaps
// with writing.
void SaveLibrary(const std::string& dir, const Library& lib, std::int32_t stageCount) {
  SaveFilesTogether({{dir + kStageFile, FormatStageFile(lib, stageCount)},
                     {dir + kPlayerFile, FormatPlayerFile(lib, stageCount)},
                     {dir + kBestFile, FormatBestFile(lib, stageCount)}});
}

// The mirror of ReadStageFile: per stage one line of difficulty, then four lines for y 1..4, each
// listing x 1..4. The two must change together.
std::string FormatStageFile(const Library& lib, std::int32_t stageCount) {
  std::string out;
  Line(out, {stageCount});
  for (int s = 1; s <= stageCount; ++s) {
    Line(out, {lib.Difficulty[s]});
    for (int y = 1; y <= 4; ++y)
      Line(out, {lib.StageCells[s][1][y], lib.StageCells[s][2][y], lib.StageCells[s][3][y],
                 lib.StageCells[s][4][y]});
  }
  return out;
}

std::string FormatBestFile(const Library& lib, std::int32_t stageCount) {
  std::string out;
  Line(out, {stageCount});
  for (int s = 1; s <= stageCount; ++s) Line(out, {lib.BestMoves[s], lib.BestJumps[s]});
  return out;
}

// Move lines are quoted so that a comma or leading blank in one survives reading back.
std::string FormatPlayerFile(const Library& lib, std::int32_t stageCount) {
  std::string out;
  Line(out, {lib.SolvedCount});
  for (int s = 1; s <= stageCount; ++s) {
    Line(out, {lib.YourMoves[s], lib.YourJumps[s], lib.Solved[s]});
    // The second condition keeps j inside YourNotation whatever YourMoves holds.
    for (int j = 1; j <= lib.YourMoves[s] && j <= kMaxSteps; ++j)
      out += '"' + lib.YourNotation[s][j] + "\"\r\n";
  }
  return out;
}

}  // namespace veltrix
