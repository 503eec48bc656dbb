// SPDX-License-Identifier: MIT
#include "solver/HintBook.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>

#include "solver/Solver.h"

namespace veltrix {

namespace {
// Both directions use this one constant: FormatHintBook starts its output with it and
// ParseHintBook refuses bytes that begin otherwise, so a new entry layout needs a new header here
// to keep old books out.
constexpr std::string_view kHeader = "VELTRIX hints 1\n";
constexpr std::size_t kEntryBytes = 8;

// The one order of the book: the sort, the binary search and the parser's check all go through
// here, so a change to it also invalidates books already written.
bool Before(const BookEntry& a, Board board, int lastLanding) {
  return std::tie(a.board, a.lastLanding) < std::tie(board, lastLanding);
}

// Shifts rather than a memory copy, so the bytes are the same on every host: 0x01020304 goes out
// as 04 03 02 01.
void PutWord(std::string& out, std::uint32_t word) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((word >> (8 * k)) & 0xFFu);
}

// Plain char may be signed: without the cast a byte of 0xF0 could widen to a negative number and
// spoil the shifts and range checks.
unsigned ByteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// Does not check the length: the caller makes sure that four bytes follow `at`.
std::uint32_t WordAt(std::string_view bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t k = 0; k < 4; ++k) word |= static_cast<std::uint32_t>(ByteAt(bytes, at + k)) << (8 * k);
  return word;
}

// Two bits a cell, each 0..2: the code 3 is no layout.
bool IsLayout(Board b) { return (b & (b >> 1) & 0x55555555u) == 0; }

// The board after the jump from → to, if b has that jump.
bool JumpOn(Board b, int from, int to, Board& after) {
  Jump jumps[3];
  const int n = ListJumpsFrom(b, from, jumps);
  for (int k = 0; k < n; ++k) {
    if (jumps[k].to == to) {
      after = jumps[k].after;
      return true;
    }
  }
  // Here `after` is left as it was.
  return false;
}

// Both lines of one start, each position searched once.
std::vector<BookEntry> LinesOf(Board start) {
  std::vector<BookEntry> entries;
  std::vector<Jump> line;
  // Finds or adds the entry of a position. The pointer leads into `entries`, so it holds only
  // until the next call that adds one.
  auto answer = [&](Board b, int last) -> const BookEntry* {
    for (const BookEntry& e : entries)
      if (e.board == b && e.lastLanding == last) return &e;
    // The search alone, with no limit but the game's: the path does not
    // hang on the limit while the optimum fits it (see Solver.cpp).
    const Solution s = SolveFrom(b, last, kJumpLimit, 1);
    if (!s.solvable || s.path.empty()) return nullptr;
    // The first position asked for is the start, so its path is the line walked below.
    if (entries.empty()) line = s.path;
    entries.push_back({b, last, s.path.front().from, s.path.front().to, s.optimum});
    return &entries.back();
  };
  if (answer(start, -1) == nullptr) return entries;
  Board b = start;
  int last = -1;
  for (const Jump& j : line) {
    // Called for the entry it stores; asking before the jump leaves out the board after the last
    // one.
    answer(b, last);
    b = j.after, last = j.to;
  }
  // The player who follows the hints: each position's own first jump.
  b = start, last = -1;
  for (int made = 0; made < kJumpLimit; ++made) {
    const BookEntry* e = answer(b, last);
    // b may be both input and result, since JumpOn takes its board by value.
    if (e == nullptr || !JumpOn(b, e->from, e->to, b)) break;
    last = e->to;
    if (IsSolved(b)) break;
  }
  return entries;
}
}  // namespace

const BookEntry* LookUpHint(const HintBook& book, Board board, int lastLanding) {
  // The 0 is a dummy: the comparison reads the wanted position from its captures.
  const auto at = std::lower_bound(book.begin(), book.end(), 0,
                                   [&](const BookEntry& e, int) { return Before(e, board, lastLanding); });
  if (at == book.end() || at->board != board || at->lastLanding != lastLanding) return nullptr;
  return &*at;
}

HintBook MakeHintBook(const std::vector<Board>& starts, int threads) {
  std::vector<std::vector<BookEntry>> lines(starts.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter hands out each index once and each thread writes only its own element of
    // `lines`, so no lock is needed.
    for (std::size_t i; (i = next++) < starts.size();) lines[i] = LinesOf(starts[i]);
  };
  std::vector<std::thread> crew;
  // Counts from 1 because the calling thread works too: 4 threads start three more, 0 or less
  // none.
  for (int t = 1; t < std::max(threads, 1); ++t) crew.emplace_back(work);
  work();
  for (std::thread& t : crew) t.join();
  HintBook book;
  for (const std::vector<BookEntry>& entries : lines) book.insert(book.end(), entries.begin(), entries.end());
  // Sorting brings equal positions side by side, which std::unique needs.
  std::stable_sort(book.begin(), book.end(),
                   [](const BookEntry& a, const BookEntry& b) { return Before(a, b.board, b.lastLanding); });
  // Two stages' lines may meet: the search's answer there is the same.
  book.erase(std::unique(book.begin(), book.end(),
                         [](const BookEntry& a, const BookEntry& b) {
                           return a.board == b.board && a.lastLanding == b.lastLanding;
                         }),
             book.end());
  return book;
}

std::string FormatHintBook(const HintBook& book) {
  std::string out(kHeader);
  PutWord(out, static_cast<std::uint32_t>(book.size()));
  for (const BookEntry& e : book) {
    PutWord(out, e.board);
    out += static_cast<char>(e.lastLanding + 1);
    // Two cells of 0..15 share a byte: from 2 to 6 is 38, read back as 38 >> 4 = 2 and 38 & 15 =
    // 6.
    out += static_cast<char>(e.from * 16 + e.to);
    out += static_cast<char>(e.optimum.moves);
    out += static_cast<char>(e.optimum.jumps);
  }
  return out;
}

bool ParseHintBook(std::string_view bytes, HintBook& out) {
  if (bytes.size() < kHeader.size() + 4 || bytes.substr(0, kHeader.size()) != kHeader) return false;
  const std::uint32_t count = WordAt(bytes, kHeader.size());
  const std::size_t body = bytes.size() - kHeader.size() - 4;
  // Checked before the reserve, so that a false count cannot ask for memory the bytes do not back.
  if (body % kEntryBytes != 0 || body / kEntryBytes != count) return false;
  HintBook book;
  book.reserve(count);
  for (std::size_t at = kHeader.size() + 4; at < bytes.size(); at += kEntryBytes) {
    BookEntry e;
    e.board = WordAt(bytes, at);
    e.lastLanding = static_cast<std::int32_t>(ByteAt(bytes, at + 4)) - 1;
    e.from = static_cast<std::int32_t>(ByteAt(bytes, at + 5) >> 4);
    e.to = static_cast<std::int32_t>(ByteAt(bytes, at + 5) & 15u);
    e.optimum = {static_cast<std::int32_t>(ByteAt(bytes, at + 6)),
                 static_cast<std::int32_t>(ByteAt(bytes, at + 7))};
    Board after = 0;
    if (!IsLayout(e.board) || e.lastLanding > 15 || !JumpOn(e.board, e.from, e.to, after) ||
        e.optimum.jumps < 1 || e.optimum.jumps < e.optimum.moves)
      return false;
    // Strictly rising, so a repeated position is refused as well; LookUpHint relies on this order.
    if (!book.empty() && !Before(book.back(), e.board, e.lastLanding)) return false;
    book.push_back(e);
  }
  out = std::move(book);
  return true;
}

}  // namespace veltrix
