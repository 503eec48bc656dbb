// SPDX-License-Identifier: MIT
// The hint book: its bytes, the lines it is made of, and the hint that
// reads it before it searches. That the shipped book is what the stage
// tool makes from data/ today is e2e_hint_book's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayoutOf.h"
#include "play/Hint.h"
#include "solver/HintBook.h"
#include "solver/Solver.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

using testing::Layout;

void ExpectSame(const HintBook& got, const HintBook& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].board, want[i].board) << i;
    EXPECT_EQ(got[i].lastLanding, want[i].lastLanding) << i;
    EXPECT_EQ(got[i].from, want[i].from) << i;
    EXPECT_EQ(got[i].to, want[i].to) << i;
    EXPECT_EQ(got[i].optimum.moves, want[i].optimum.moves) << i;
    EXPECT_EQ(got[i].optimum.jumps, want[i].optimum.jumps) << i;
  }
}

HintQuery Position(Board b, int last, int jumpsLeft) {
  HintQuery q;
  q.valid = q.readable = true;
  q.stage = 1;
  q.board = q.start = b;
  q.lastLanding = last;
  q.jumpsLeft = jumpsLeft;
  return q;
}

// Two small stages: each line walked from its start, every position with
// the search's own answer there, and the book the bytes say.
TEST(HintBook, HoldsEveryPositionOfTheLinesWithTheSearchsAnswer) {
  const std::vector<Board> starts = {Layout("1120210000000000"), Layout("2121100000000000"),
                                     Layout("1200000000000000")};  // the last has no solution
  const HintBook book = MakeHintBook(starts, 2);
  std::size_t positions = 0;
  for (Board start : {starts[0], starts[1]}) {
    Board b = start;
    int last = -1;
    const Solution line = Solve(start);
    positions += line.path.size();
    for (const Jump& j : line.path) {
      const BookEntry* e = LookUpHint(book, b, last);
      ASSERT_NE(e, nullptr) << FormatLayout(b) << " after landing on " << last;
      const Solution here = SolveFrom(b, last, kJumpLimit);
      EXPECT_EQ(e->from, here.path.front().from);
      EXPECT_EQ(e->to, here.path.front().to);
      EXPECT_EQ(e->optimum.moves, here.optimum.moves);
      EXPECT_EQ(e->optimum.jumps, here.optimum.jumps);
      b = j.after, last = j.to;
    }
    EXPECT_EQ(LookUpHint(book, b, last), nullptr) << "the solved board is no position to hint";
  }
  EXPECT_EQ(book.size(), positions);
  // One thread or several: the same book.
  ExpectSame(MakeHintBook(starts, 1), book);

  HintBook read;
  ASSERT_TRUE(ParseHintBook(FormatHintBook(book), read));
  ExpectSame(read, book);
}

TEST(HintBook, BytesThatAreNoBookAreRefused) {
  const Board b = Layout("1120210000000000");
  const Solution s = Solve(b);
  const HintBook book = {{b, -1, s.path[0].from, s.path[0].to, s.optimum},
                         {b, 4, s.path[0].from, s.path[0].to, s.optimum}};
  const std::string good = FormatHintBook(book);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"empty", ""},
                             {"another header", "VELTRIX table 1\n" + good.substr(16)},
                             {"one byte short", good.substr(0, good.size() - 1)},
                             {"one entry more than counted", good + good.substr(20, 8)}};
  auto at = [&](const char* what, std::size_t offset, char byte) {
    std::string bytes = good;
    bytes[offset] = byte;
    cases.push_back({what, bytes});
  };
  at("a count the bytes do not hold", 16, 3);
  at("out of order", 24, 6);  // the first entry's last landing past the second's
  at("a board that is no layout", 20, static_cast<char>(0xFF));
  at("a last landing past cell 15", 24, 17);
  at("a jump the board does not have", 25, static_cast<char>(s.path[0].from * 16 + s.path[0].from));
  at("no JUMP", 27, 0);
  at("fewer JUMPs than MOVEs", 27, static_cast<char>(s.optimum.moves - 1));
  HintBook read;
  ASSERT_TRUE(ParseHintBook(good, read));
  for (const Case& c : cases) {
    HintBook out = read;
    EXPECT_FALSE(ParseHintBook(c.bytes, out)) << c.what;
    EXPECT_EQ(out.size(), 2u) << c.what << ": left untouched";
  }
}

// A book that answers another legal jump than the search shows which
// hints it answers: the position's, whatever the stage, while the jumps
// left allow its optimum; everything else is the search's.
TEST(HintBook, TheHintReadsItForItsPositionsAloneAndSearchesTheRest) {
  const Board b = Layout("1120210000000000");
  const Solution s = SolveFrom(b, -1, kJumpLimit);
  ASSERT_TRUE(s.solvable);
  Jump other{};
  for (const Jump& j : ListJumps(b))
    if (j.from != s.path[0].from || j.to != s.path[0].to) other = j;
  ASSERT_NE(other.after, 0u) << "the fixture needs a second jump";
  const std::string planted = FormatHintBook({{b, -1, other.from, other.to, s.optimum}});

  HintQuery edited = Position(b, -1, kJumpLimit);
  edited.board = WithCode(b, 15, 2);  // one turtle more: a stage drawn from it
  HintQuery anotherStage = Position(b, -1, kJumpLimit);
  anotherStage.stage = 31;
  struct Case {
    const char* what;
    HintQuery asked;
    bool fromBook;
  };
  const Case cases[] = {
      {"on the book", Position(b, -1, kJumpLimit), true},
      {"on the book, asked from another stage", anotherStage, true},
      {"just the optimum's jumps left", Position(b, -1, s.optimum.jumps), true},
      {"too few jumps left for the optimum", Position(b, -1, s.optimum.jumps - 1), false},
      {"another last landing", Position(b, 0, kJumpLimit), false},
      {"the board edited", edited, false},
  };
  for (const Case& c : cases) {
    const HintAnswer got = FindHint(c.asked, planted);
    const HintAnswer searched = SearchHint(c.asked);
    if (c.fromBook) {
      EXPECT_TRUE(got.solvable) << c.what;
      EXPECT_EQ(got.from, other.from) << c.what;
      EXPECT_EQ(got.to, other.to) << c.what;
    } else {
      EXPECT_EQ(got.solvable, searched.solvable) << c.what;
      EXPECT_EQ(got.from, searched.from) << c.what;
      EXPECT_EQ(got.to, searched.to) << c.what;
      EXPECT_EQ(got.why, searched.why) << c.what;
    }
  }
  // Bytes that are no book: the search answers.
  const HintAnswer none = FindHint(Position(b, -1, kJumpLimit), "VELTRIX hints 1\n");
  EXPECT_EQ(none.from, s.path[0].from);
  EXPECT_EQ(none.to, s.path[0].to);
}

// The book compiled in is a book, with each shipped stage's start at the
// optimum the library records.
TEST(HintBook, TheShippedBookHoldsEveryShippedStart) {
  HintBook book;
  ASSERT_TRUE(ParseHintBook(ShippedHintBook(), book));
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  LoadLibrary(VELTRIX_DATA_DIR, *lib, count);
  ASSERT_EQ(count, 30);
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    ASSERT_TRUE(BoardFromCells(lib->StageCells[s], b));
    const BookEntry* e = LookUpHint(book, b, -1);
    ASSERT_NE(e, nullptr) << "stage " << s;
    EXPECT_EQ(e->optimum.moves, lib->BestMoves[s]) << "stage " << s;
    EXPECT_EQ(e->optimum.jumps, lib->BestJumps[s]) << "stage " << s;
  }
}

}  // namespace
}  // namespace veltrix
