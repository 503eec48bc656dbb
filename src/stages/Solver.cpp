#include "Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

namespace veltrix {
namespace {

constexpr Board kLowBits = 0x55555555u;

// For each cell, the three directions in which a piece can jump at all (the
// cell two steps away lies on the board), in the game's scan order: the
// cells one, two and three steps away, the last -1 when off the board.
struct Ray {
  std::int8_t c1, c2, c3;
};

struct Tables {
  Ray rays[kCells][3];
  std::uint16_t combRank[1 << 16];  // rank of a mask among masks of its size
  std::uint8_t gather8[256][256];   // bits of v under mask m, packed low
  std::uint32_t binom[17][17];
};

void BuildTables(Tables& t) {
  for (int cell = 0; cell < kCells; ++cell) {
    const int x = ColumnOf(cell), y = RowOf(cell);
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !OnBoard(x + 2 * dx, y + 2 * dy)) continue;
        Ray& r = t.rays[cell][n++];
        r.c1 = static_cast<std::int8_t>(CellIndexOf(x + dx, y + dy));
        r.c2 = static_cast<std::int8_t>(CellIndexOf(x + 2 * dx, y + 2 * dy));
        r.c3 = OnBoard(x + 3 * dx, y + 3 * dy)
                   ? static_cast<std::int8_t>(CellIndexOf(x + 3 * dx, y + 3 * dy))
                   : std::int8_t{-1};
      }
    }
  }
  for (int n = 0; n <= 16; ++n) {
    t.binom[n][0] = 1;
    for (int k = 1; k <= n; ++k) t.binom[n][k] = t.binom[n - 1][k - 1] + (k <= n - 1 ? t.binom[n - 1][k] : 0);
  }
  // Colex rank: the i-th set bit (from 1) at position p adds C(p, i).
  for (std::uint32_t mask = 0; mask < (1u << 16); ++mask) {
    std::uint32_t rank = 0;
    int i = 0;
    for (int p = 0; p < 16; ++p) {
      if (mask & (1u << p)) {
        ++i;
        if (p >= i) rank += t.binom[p][i];
      }
    }
    t.combRank[mask] = static_cast<std::uint16_t>(rank);
  }
  for (int m = 0; m < 256; ++m) {
    for (int v = 0; v < 256; ++v) {
      int out = 0, k = 0;
      for (int p = 0; p < 8; ++p) {
        if (m & (1 << p)) {
          if (v & (1 << p)) out |= 1 << k;
          ++k;
        }
      }
      t.gather8[m][v] = static_cast<std::uint8_t>(out);
    }
  }
}

const Tables& T() {
  static const Tables* const tables = [] {
    auto* t = new Tables();
    BuildTables(*t);
    return t;
  }();
  return *tables;
}

// Packs the even bits of x into the low 16 bits.
inline std::uint32_t PackEven(std::uint32_t x) {
  x &= kLowBits;
  x = (x | (x >> 1)) & 0x33333333u;
  x = (x | (x >> 2)) & 0x0F0F0F0Fu;
  x = (x | (x >> 4)) & 0x00FF00FFu;
  x = (x | (x >> 8)) & 0x0000FFFFu;
  return x;
}
inline std::uint32_t Occupied(Board b) { return PackEven(b | (b >> 1)); }
inline std::uint32_t FaceUp(Board b) { return PackEven(b >> 1); }

// Dense numbering of the boards with a fixed number of pieces: the set of
// occupied cells, then the faces of the pieces in cell order.
class Ranker {
 public:
  explicit Ranker(int pieces) : t_(T()), pieces_(pieces) {}
  std::uint64_t Size() const { return std::uint64_t{t_.binom[16][pieces_]} << pieces_; }
  std::uint32_t operator()(Board b) const {
    const std::uint32_t occ = Occupied(b), up = FaceUp(b);
    const std::uint32_t lo = occ & 0xFFu, hi = occ >> 8;
    const std::uint32_t faces = t_.gather8[lo][up & 0xFFu] |
                                (std::uint32_t{t_.gather8[hi][up >> 8]} << std::popcount(lo));
    return (std::uint32_t{t_.combRank[occ]} << pieces_) | faces;
  }

 private:
  const Tables& t_;
  int pieces_;
};

class Bits {
 public:
  explicit Bits(std::uint64_t n) : words_((n + 63) / 64, 0) {}
  bool Test(std::uint64_t i) const { return (words_[i >> 6] >> (i & 63)) & 1u; }
  void Set(std::uint64_t i) { words_[i >> 6] |= std::uint64_t{1} << (i & 63); }
  void Clear(std::uint64_t i) { words_[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }

 private:
  std::vector<std::uint64_t> words_;
};

// Calls f(from, to, after) for each jump of the piece on `cell`.
template <class F>
inline void ForEachJump(Board b, int cell, F&& f) {
  const Board piece = (b >> (2 * cell)) & 3u;
  const Board lifted = b & ~(3u << (2 * cell));
  for (const Ray& r : T().rays[cell]) {
    if (CodeAt(b, r.c1) == 0) continue;
    if (CodeAt(b, r.c2) == 0) {
      f(cell, r.c2, (lifted | (piece << (2 * r.c2))) ^ (3u << (2 * r.c1)));
    } else if (r.c3 >= 0 && CodeAt(b, r.c3) == 0) {
      f(cell, r.c3,
        (lifted | (piece << (2 * r.c3))) ^ (3u << (2 * r.c1)) ^ (3u << (2 * r.c2)));
    }
  }
}

template <class F>
inline void ForEachPieceJump(Board b, F&& f) {
  for (std::uint32_t occ = Occupied(b); occ != 0; occ &= occ - 1) {
    ForEachJump(b, std::countr_zero(occ), f);
  }
}

int FromCell(Board before, Board after) {
  return std::countr_zero(Occupied(before) & ~Occupied(after));
}

// Fewest jumps from start to a solved board, on boards alone, or -1 when no
// solved board lies within `limit` jumps. Jumps can always be undone (the
// piece jumps straight back over the same pieces), so a solved layout with
// any jump at all is solved again after two.
int FewestJumps(Board start, int limit, std::uint64_t& boards) {
  boards = 1;
  bool anyJump = false;
  ForEachPieceJump(start, [&](int, int, Board) { anyJump = true; });
  if (!anyJump) return -1;
  if (IsSolved(start)) return limit >= 2 ? 2 : -1;
  const Ranker rank(PieceCount(start));
  Bits seen(rank.Size());
  seen.Set(rank(start));
  std::vector<Board> layer{start}, next;
  for (int depth = 1; depth <= limit && !layer.empty(); ++depth) {
    next.clear();
    for (Board b : layer) {
      bool found = false;
      ForEachPieceJump(b, [&](int, int, Board after) {
        const std::uint32_t r = rank(after);
        if (seen.Test(r)) return;
        seen.Set(r);
        if (IsSolved(after)) found = true;
        next.push_back(after);
      });
      if (found) {
        boards += next.size();
        return depth;
      }
    }
    boards += next.size();
    layer.swap(next);
  }
  return -1;
}

// A state of the optimal search and how it was reached: the board, the cell
// the last jump landed on, and the index of the state it came from.
struct Node {
  Board board;
  std::uint32_t link;  // parent << 4 | landing cell
};

constexpr std::uint16_t kUnset = 0xFFFF;

void FillPath(Solution& s, std::vector<Jump> path) {
  std::reverse(path.begin(), path.end());
  s.path = std::move(path);
  s.notation = MoveList(s.path);
  s.optimum.jumps = static_cast<std::int32_t>(s.path.size());
}

// Lexicographic Dijkstra on (MOVEs, JUMPs) over (board, last landing cell),
// without the jump limit; the caller checks the JUMPs. Buckets: one list per
// JUMP count in the current MOVE level and in the next. Every jump adds one
// JUMP, so each level is processed in rising JUMPs and pushes into the next
// level come in rising order too: the first push of a state there is its
// best, and later ones are dropped.
bool OptimalSearch(Board start, int rootLast, Solution& out) {
  const Ranker rank(PieceCount(start));
  const std::uint64_t boardCount = rank.Size();
  Bits visited(boardCount * 16), queuedNext(boardCount * 16);
  // The first (smallest) label popped for each board. A state of the same
  // board with a label one MOVE worse and no fewer JUMPs, or two MOVEs worse,
  // can do nothing that board's first state could not do as well: that
  // state only pays one MOVE more to start the same jumps.
  std::vector<std::uint16_t> boardMoves(boardCount, kUnset), boardJumps(boardCount, kUnset);
  auto dominated = [&](std::uint32_t r, std::uint32_t m, std::uint32_t j) {
    const std::uint32_t bm = boardMoves[r];
    if (bm == kUnset) return false;
    return m >= bm + 2 || (m == bm + 1 && j >= boardJumps[r]);
  };

  std::vector<Node> closed;
  std::vector<std::vector<Node>> cur, next;
  auto expand = [&](std::uint32_t index, std::uint32_t m, std::uint32_t j, int last) {
    const Board b = closed[index].board;
    ForEachPieceJump(b, [&](int from, int to, Board after) {
      const std::uint32_t r = rank(after);
      const std::uint64_t state = std::uint64_t{r} * 16 + static_cast<std::uint64_t>(to);
      if (visited.Test(state)) return;
      const bool same = from == last;
      if (dominated(r, m + (same ? 0 : 1), j + 1)) return;
      std::vector<std::vector<Node>>& lists = same ? cur : next;
      if (!same) {
        if (queuedNext.Test(state)) return;
        queuedNext.Set(state);
      }
      if (lists.size() <= j + 1) lists.resize(j + 2);
      lists[j + 1].push_back(Node{after, (index << 4) | static_cast<std::uint32_t>(to)});
    });
  };

  closed.push_back(Node{start, 0});
  // The start gets no board label: its board counts as solved only when a
  // jump leads back to it.
  if (rootLast >= 0) visited.Set(std::uint64_t{rank(start)} * 16 + static_cast<std::uint64_t>(rootLast));
  expand(0, 0, 0, rootLast);
  for (std::uint32_t m = 0;; ++m) {
    for (std::size_t j = 0; j < cur.size(); ++j) {
      for (std::size_t i = 0; i < cur[j].size(); ++i) {
        const Node node = cur[j][i];
        const int last = static_cast<int>(node.link & 15u);
        const std::uint32_t r = rank(node.board);
        const std::uint64_t state = std::uint64_t{r} * 16 + static_cast<std::uint64_t>(last);
        if (visited.Test(state)) continue;
        visited.Set(state);
        const auto jj = static_cast<std::uint32_t>(j);
        if (dominated(r, m, jj)) continue;
        if (boardMoves[r] == kUnset && m < kUnset && jj < kUnset) {
          boardMoves[r] = static_cast<std::uint16_t>(m);
          boardJumps[r] = static_cast<std::uint16_t>(jj);
        }
        const auto index = static_cast<std::uint32_t>(closed.size());
        closed.push_back(node);
        if (IsSolved(node.board)) {
          std::vector<Jump> path;
          for (std::uint32_t k = index; k != 0;) {
            const Node& n = closed[k];
            const std::uint32_t parent = n.link >> 4;
            path.push_back(Jump{FromCell(closed[parent].board, n.board),
                                static_cast<int>(n.link & 15u), n.board});
            k = parent;
          }
          out.statesSearched = closed.size();
          out.optimum.moves = static_cast<std::int32_t>(m);
          FillPath(out, std::move(path));
          return true;
        }
        expand(index, m, jj, last);
      }
      std::vector<Node>().swap(cur[j]);
    }
    for (const std::vector<Node>& list : next) {
      for (const Node& n : list) {
        queuedNext.Clear(std::uint64_t{rank(n.board)} * 16 + (n.link & 15u));
      }
    }
    cur.swap(next);
    next.clear();
    bool empty = true;
    for (const auto& list : cur) empty = empty && list.empty();
    if (empty) {
      out.statesSearched = closed.size();
      return false;
    }
  }
}

// Exact search under the jump limit, for the rare layout whose optimum
// without a limit needs more jumps than allowed: one layer per JUMP count,
// keeping a label only when no label with as few JUMPs has as few MOVEs.
bool LimitedSearch(Board start, int rootLast, int limit, Solution& out) {
  struct Label {
    Board board;
    std::int8_t last;  // 16: none
    std::uint8_t moves;
    std::uint32_t parent;
  };
  auto key = [](Board b, int last) { return (std::uint64_t{b} << 5) | static_cast<std::uint64_t>(last); };
  std::unordered_map<std::uint64_t, int> best;
  std::vector<std::vector<Label>> layers(1);
  const int rootKey = rootLast >= 0 ? rootLast : 16;
  layers[0].push_back(Label{start, static_cast<std::int8_t>(rootKey), 0, 0});
  best[key(start, rootKey)] = 0;
  int goalMoves = 1 << 30, goalLayer = -1;
  std::uint32_t goalIndex = 0;
  std::uint64_t expanded = 0;
  for (int j = 0; j < limit && !layers[static_cast<std::size_t>(j)].empty(); ++j) {
    std::unordered_map<std::uint64_t, std::uint32_t> inLayer;
    std::vector<Label> next;
    const std::vector<Label>& layer = layers[static_cast<std::size_t>(j)];
    for (std::uint32_t li = 0; li < layer.size(); ++li) {
      const Label l = layer[li];
      if (l.moves >= goalMoves) continue;
      ++expanded;
      ForEachPieceJump(l.board, [&](int from, int to, Board after) {
        const int m = l.moves + (from == l.last ? 0 : 1);
        if (m >= goalMoves || m > 255) return;
        const std::uint64_t k = key(after, to);
        auto it = best.find(k);
        if (it != best.end() && it->second <= m) return;
        best[k] = m;
        const Label nl{after, static_cast<std::int8_t>(to), static_cast<std::uint8_t>(m), li};
        auto at = inLayer.find(k);
        if (at != inLayer.end()) {
          next[at->second] = nl;
        } else {
          inLayer[k] = static_cast<std::uint32_t>(next.size());
          next.push_back(nl);
        }
      });
    }
    for (std::uint32_t i = 0; i < next.size(); ++i) {
      if (IsSolved(next[i].board) && next[i].moves < goalMoves) {
        goalMoves = next[i].moves;
        goalLayer = j + 1;
        goalIndex = i;
      }
    }
    layers.push_back(std::move(next));
  }
  out.statesSearched = expanded;
  if (goalLayer < 0) return false;
  std::vector<Jump> path;
  std::uint32_t index = goalIndex;
  for (int j = goalLayer; j > 0; --j) {
    const Label& l = layers[static_cast<std::size_t>(j)][index];
    const Label& p = layers[static_cast<std::size_t>(j - 1)][l.parent];
    path.push_back(Jump{FromCell(p.board, l.board), l.last, l.board});
    index = l.parent;
  }
  out.optimum.moves = goalMoves;
  FillPath(out, std::move(path));
  return true;
}

const char kLetters[] = "ABCDEFGHIJKLMNOP";

}  // namespace

int PieceCount(Board b) { return std::popcount(Occupied(b)); }
int FaceDownCount(Board b) { return std::popcount(b & kLowBits); }

bool BoardFromCells(const std::int32_t (&cells)[5][5], Board& out) {
  Board b = 0;
  for (int i = 0; i < kCells; ++i) {
    const std::int32_t code = cells[ColumnOf(i)][RowOf(i)];
    if (code < 0 || code > 2) return false;
    b = WithCode(b, i, code);
  }
  out = b;
  return true;
}

void BoardToCells(Board b, std::int32_t (&cells)[5][5]) {
  for (int i = 0; i < kCells; ++i) cells[ColumnOf(i)][RowOf(i)] = CodeAt(b, i);
}

bool ParseLayout(std::string_view text, Board& out) {
  if (text.size() != kCells) return false;
  Board b = 0;
  for (int i = 0; i < kCells; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c < '0' || c > '2') return false;
    b = WithCode(b, i, c - '0');
  }
  out = b;
  return true;
}

std::string FormatLayout(Board b) {
  std::string s(kCells, '0');
  for (int i = 0; i < kCells; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + CodeAt(b, i));
  return s;
}

int ListJumpsFrom(Board b, int cell, Jump (&out)[3]) {
  int n = 0;
  if (CodeAt(b, cell) == 0) return 0;
  ForEachJump(b, cell, [&](int from, int to, Board after) { out[n++] = Jump{from, to, after}; });
  return n;
}

std::vector<Jump> ListJumps(Board b) {
  std::vector<Jump> jumps;
  ForEachPieceJump(b, [&](int from, int to, Board after) { jumps.push_back(Jump{from, to, after}); });
  return jumps;
}

Board Transform(Board b, int symmetry) {
  Board out = 0;
  for (int i = 0; i < kCells; ++i) {
    int x = ColumnOf(i) - 1, y = RowOf(i) - 1;
    if (symmetry & 1) x = 3 - x;
    if (symmetry & 2) y = 3 - y;
    if (symmetry & 4) std::swap(x, y);
    out = WithCode(out, x + 4 * y, CodeAt(b, i));
  }
  return out;
}

Board Canonical(Board b) {
  Board best = b;
  for (int s = 1; s < 8; ++s) best = std::min(best, Transform(b, s));
  return best;
}

std::vector<std::string> MoveList(const std::vector<Jump>& path) {
  std::vector<std::string> moves;
  for (std::size_t k = 0; k < path.size(); ++k) {
    if (k > 0 && path[k].from == path[k - 1].to) {
      moves.back() += kLetters[path[k].to];
    } else {
      moves.push_back({kLetters[path[k].from], '-', kLetters[path[k].to]});
    }
  }
  return moves;
}

Solution SolveFrom(Board start, int lastLanding, int jumpLimit) {
  Solution s;
  s.fewestJumps = FewestJumps(start, jumpLimit, s.boardsSearched);
  if (s.fewestJumps < 0) return s;
  Solution found;
  if (OptimalSearch(start, lastLanding, found) && found.optimum.jumps <= jumpLimit) {
    found.fewestJumps = s.fewestJumps;
    found.boardsSearched = s.boardsSearched;
    found.solvable = true;
    return found;
  }
  const std::uint64_t optimalStates = found.statesSearched;
  found = Solution{};
  found.solvable = LimitedSearch(start, lastLanding, jumpLimit, found);
  found.fewestJumps = s.fewestJumps;
  found.boardsSearched = s.boardsSearched;
  found.statesSearched += optimalStates;
  return found;
}

Solution Solve(Board start, int jumpLimit) { return SolveFrom(start, -1, jumpLimit); }

double DifficultyScore(Record optimum, int firstJumps, int optimalFirstJumps) {
  const double open = firstJumps > 0 ? 1.0 - static_cast<double>(optimalFirstJumps) / firstJumps : 0.0;
  return 10.0 * optimum.moves + optimum.jumps + 10.0 * open;
}

StageMeasure MeasureStage(Board layout) {
  StageMeasure m;
  m.best = Solve(layout);
  if (!m.best.solvable) return m;
  for (const Jump& first : ListJumps(layout)) {
    ++m.firstJumps;
    Record total{kNoRecord, kNoRecord};
    if (IsSolved(first.after)) {
      m.solvedByFirstJump = true;
      total = Record{1, 1};
    } else {
      const Solution rest = SolveFrom(first.after, first.to, kJumpLimit - 1);
      if (!rest.solvable) continue;
      total = Record{1 + rest.optimum.moves, 1 + rest.optimum.jumps};
    }
    if (Ties(total, m.best.optimum)) ++m.optimalFirstJumps;
  }
  m.score = DifficultyScore(m.best.optimum, m.firstJumps, m.optimalFirstJumps);
  return m;
}

}  // namespace veltrix
