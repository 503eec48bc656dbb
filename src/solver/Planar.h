// SPDX-License-Identifier: MIT
#pragma once
// The boards as the searches see them: planar bits, dense ranks, the jumps
// of a piece without branches. Shared by the solver and the atlas; the game
// never includes it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "solver/Board.h"

namespace veltrix::planar {

constexpr Board kLowBits = 0x55555555u;

// For each cell, the three directions in which a piece can jump at all (the
// cell two steps away lies on the board), in the game's scan order: the
// cells one, two and three steps away (the last -1 when off the board) and
// their bits (0 for none).
struct Ray {
  std::int8_t c1, c2, c3;
  std::uint32_t m1, m2, m3;
};

constexpr std::array<std::array<Ray, 3>, kCells> MakeRays() {
  std::array<std::array<Ray, 3>, kCells> rays{};
  for (int cell = 0; cell < kCells; ++cell) {
    const int x = ColumnOf(cell), y = RowOf(cell);
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !OnBoard(x + 2 * dx, y + 2 * dy)) continue;
        Ray& r = rays[static_cast<std::size_t>(cell)][static_cast<std::size_t>(n++)];
        r.c1 = static_cast<std::int8_t>(CellIndexOf(x + dx, y + dy));
        r.c2 = static_cast<std::int8_t>(CellIndexOf(x + 2 * dx, y + 2 * dy));
        r.c3 = OnBoard(x + 3 * dx, y + 3 * dy) ? static_cast<std::int8_t>(CellIndexOf(x + 3 * dx, y + 3 * dy))
                                               : std::int8_t{-1};
        r.m1 = 1u << r.c1;
        r.m2 = 1u << r.c2;
        r.m3 = r.c3 >= 0 ? 1u << r.c3 : 0u;
      }
    }
  }
  return rays;
}
constexpr auto kRays = MakeRays();

struct Tables {
  std::uint16_t combRank[1 << 16];  // rank of a mask among masks of its size
  std::uint8_t gather8[256][256];   // bits of v under mask m, packed low
  std::uint8_t scatter8[256][256];  // the low bits of v spread over mask m
  std::uint32_t binom[17][17];
  std::uint32_t combBegin[17];      // where the masks of each size start
  std::uint16_t combMask[1 << 16];  // the masks by size, then by rank
};

inline void BuildTables(Tables& t) {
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
      int spread = 0;
      k = 0;
      for (int p = 0; p < 8; ++p) {
        if (m & (1 << p)) {
          if (v & (1 << k)) spread |= 1 << p;
          ++k;
        }
      }
      t.scatter8[m][v] = static_cast<std::uint8_t>(spread);
    }
  }
  std::uint32_t begin = 0;
  for (int n = 0; n <= 16; ++n) {
    t.combBegin[n] = begin;
    begin += t.binom[16][n];
  }
  for (std::uint32_t mask = 0; mask < (1u << 16); ++mask) {
    t.combMask[t.combBegin[std::popcount(mask)] + t.combRank[mask]] = static_cast<std::uint16_t>(mask);
  }
}

inline const Tables& T() {
  static const Tables* const tables = [] {
    auto* t = new Tables();
    BuildTables(*t);
    return t;
  }();
  return *tables;
}

// Without -mpopcnt std::popcount is a library call; this stays inline.
inline int Bits32(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((x * 0x01010101u) >> 24);
}

// The pieces of an 8-bit row of cells, and of 16 cells: a table read beats
// the shifts of Bits32 in the searches' innermost loops.
constexpr std::array<std::uint8_t, 256> MakeBits8() {
  std::array<std::uint8_t, 256> bits{};
  for (int v = 0; v < 256; ++v)
    bits[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::popcount(static_cast<unsigned>(v)));
  return bits;
}
constexpr auto kBits8 = MakeBits8();
inline int Bits16(std::uint32_t x) { return kBits8[x & 0xFFu] + kBits8[(x >> 8) & 0xFFu]; }

// Packs the even bits of x into the low 16 bits.
inline std::uint32_t PackEven(std::uint32_t x) {
  x &= kLowBits;
  x = (x | (x >> 1)) & 0x33333333u;
  x = (x | (x >> 2)) & 0x0F0F0F0Fu;
  x = (x | (x >> 4)) & 0x00FF00FFu;
  x = (x | (x >> 8)) & 0x0000FFFFu;
  return x;
}
// Inside the searches a board is planar: the occupied cells in the low 16
// bits, the face-up pieces in the high 16. Jumps and ranks are cheaper so.
using Planar = std::uint32_t;
inline Planar ToPlanar(Board b) { return PackEven(b | (b >> 1)) | (PackEven(b >> 1) << 16); }
inline Board FromPlanar(Planar p) {
  Board b = 0;
  for (int i = 0; i < kCells; ++i) {
    if ((p >> i) & 1u) b = WithCode(b, i, ((p >> (16 + i)) & 1u) ? 2 : 1);
  }
  return b;
}
inline std::uint32_t Occupied(Planar p) { return p & 0xFFFFu; }
inline bool Solved(Planar p) { return (p & 0xFFFFu) == (p >> 16); }

// Dense numbering of the boards with a fixed number of pieces: the set of
// occupied cells, then the faces of the pieces in cell order.
class Ranker {
 public:
  explicit Ranker(int pieces) : t_(T()), pieces_(pieces) {}
  std::uint64_t Size() const { return std::uint64_t{t_.binom[16][pieces_]} << pieces_; }
  // The board of a rank: the inverse of operator().
  Planar Unrank(std::uint32_t rank) const {
    const std::uint32_t occ = t_.combMask[t_.combBegin[pieces_] + (rank >> pieces_)];
    const std::uint32_t faces = rank & ((1u << pieces_) - 1u);
    const std::uint32_t lo = occ & 0xFFu, hi = occ >> 8;
    const std::uint32_t up =
        t_.scatter8[lo][faces & 0xFFu] | (std::uint32_t{t_.scatter8[hi][(faces >> kBits8[lo]) & 0xFFu]} << 8);
    return occ | (up << 16);
  }
  std::uint32_t operator()(Planar p) const {
    const std::uint32_t occ = p & 0xFFFFu, up = p >> 16;
    const std::uint32_t lo = occ & 0xFFu, hi = occ >> 8;
    const std::uint32_t faces =
        t_.gather8[lo][up & 0xFFu] | (std::uint32_t{t_.gather8[hi][up >> 8]} << kBits8[lo]);
    return (std::uint32_t{t_.combRank[occ]} << pieces_) | faces;
  }

 private:
  const Tables& t_;
  int pieces_;
};

// A table that cannot be had. The page's hint module builds the search
// without exceptions (every call that might unwind would go through
// JavaScript, and nothing in the worker catches one): there the worker
// ends, and the page says the hint failed.
[[noreturn]] inline void OutOfMemory() {
#if __cpp_exceptions
  throw std::bad_alloc();
#else
  std::abort();
#endif
}

// Zeroed memory for the dense tables. Big tables are touched at random, so
// on Linux they come as fresh anonymous pages asked to be huge pages: a
// search then takes a few dozen page faults instead of thousands.
template <class T>
class ZeroArray {
 public:
  explicit ZeroArray(std::uint64_t n) : bytes_(std::max<std::uint64_t>(n, 1) * sizeof(T)) {
#ifdef __linux__
    if (bytes_ >= kHuge) {
      bytes_ = (bytes_ + kHuge - 1) / kHuge * kHuge;
      void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) OutOfMemory();
      madvise(p, bytes_, MADV_HUGEPAGE);
      p_ = static_cast<T*>(p);
      mapped_ = true;
      return;
    }
#endif
    p_ = static_cast<T*>(std::calloc(bytes_, 1));
    if (p_ == nullptr) OutOfMemory();
  }
  ~ZeroArray() {
#ifdef __linux__
    if (mapped_) {
      munmap(p_, bytes_);
      return;
    }
#endif
    std::free(p_);
  }
  ZeroArray(const ZeroArray&) = delete;
  ZeroArray& operator=(const ZeroArray&) = delete;
  T& operator[](std::uint64_t i) { return p_[i]; }
  const T& operator[](std::uint64_t i) const { return p_[i]; }

 private:
  static constexpr std::uint64_t kHuge = std::uint64_t{2} << 20;
  std::uint64_t bytes_;
  T* p_ = nullptr;
  bool mapped_ = false;
};

class Bits {
 public:
  explicit Bits(std::uint64_t n) : words_((n + 63) / 64) {}
  bool Test(std::uint64_t i) const { return (words_[i >> 6] >> (i & 63)) & 1u; }
  void Set(std::uint64_t i) { words_[i >> 6] |= std::uint64_t{1} << (i & 63); }
  void Clear(std::uint64_t i) { words_[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
  void Prefetch(std::uint64_t i) const { __builtin_prefetch(&words_[i >> 6]); }

 private:
  ZeroArray<std::uint64_t> words_;
};

// Calls f(from, to, after) for each jump of the piece on `cell`.
template <class F>
inline void ForEachJump(Planar p, int cell, F&& f) {
  const std::uint32_t occ = p & 0xFFFFu, bit = 1u << cell;
  // Lift the piece off its cell; it lands with the same face.
  const Planar lifted = p & ~(bit | (bit << 16));
  const std::uint32_t face = (p >> 16) & bit;
  for (const Ray& r : kRays[static_cast<std::size_t>(cell)]) {
    if ((occ & r.m1) == 0) continue;
    std::uint32_t land, flips;
    if ((occ & r.m2) == 0) {
      land = r.m2;
      flips = r.m1;
    } else if (r.m3 != 0 && (occ & r.m3) == 0) {
      land = r.m3;
      flips = r.m1 | r.m2;
    } else {
      continue;
    }
    const int to = std::countr_zero(land);
    f(cell, to, (lifted | land | ((face ? land : 0u) << 16)) ^ (flips << 16));
  }
}

template <class F>
inline void ForEachPieceJump(Planar p, F&& f) {
  for (std::uint32_t occ = Occupied(p); occ != 0; occ &= occ - 1) {
    ForEachJump(p, std::countr_zero(occ), f);
  }
}

inline int FromCell(Planar before, Planar after) {
  return std::countr_zero(Occupied(before) & ~Occupied(after));
}

}  // namespace veltrix::planar
