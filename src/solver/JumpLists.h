// SPDX-License-Identifier: MIT
#pragma once
// Which jumps a board allows depends on its occupied cells alone, and a
// search of one layout meets few sets of occupied cells (at most 12870, for
// eight pieces) over and over. So the jumps of every set are listed once, in
// the order ForEachJump and ForEachPieceJump make them (pieces in cell
// order, each in ray order), and a search reads them instead of trying three
// rays on every piece: on a full board most rays have nowhere to land.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "solver/Planar.h"

namespace veltrix::planar {

struct ListedJump {
  std::uint8_t from, to;
  std::uint16_t flips;  // the cells jumped over
};

// The board after jump j, faces included: the piece lands with its face.
inline Planar Apply(Planar p, ListedJump j) {
  const std::uint32_t bit = 1u << j.from, land = 1u << j.to;
  const std::uint32_t face = (p >> (16 + j.from)) & 1u;
  return ((p & ~(bit | (bit << 16))) | land | ((face << j.to) << 16)) ^ (std::uint32_t{j.flips} << 16);
}

// The jumps of every set of occupied cells with one number of pieces, found
// by the set's rank among those sets (Tables::combRank).
class JumpLists {
 public:
  explicit JumpLists(int pieces) {
    const Tables& t = T();
    const std::uint32_t sets = t.binom[16][pieces];
    begins_.resize(std::size_t{sets} * (kCells + 1));
    for (std::uint32_t k = 0; k < sets; ++k) {
      const std::uint32_t occ = t.combMask[t.combBegin[pieces] + k];
      for (int cell = 0; cell < kCells; ++cell) {
        begins_[std::size_t{k} * (kCells + 1) + static_cast<std::size_t>(cell)] =
            static_cast<std::uint32_t>(jumps_.size());
        if ((occ >> cell & 1u) == 0) continue;
        ForEachJump(occ, cell, [&](int, int to, Planar after) {
          jumps_.push_back(ListedJump{static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(to),
                                      static_cast<std::uint16_t>(after >> 16)});
        });
      }
      begins_[std::size_t{k} * (kCells + 1) + kCells] = static_cast<std::uint32_t>(jumps_.size());
    }
  }

  // The jumps of the set of rank k: those of the piece on `cell` lie in
  // [Begin(k, cell), Begin(k, cell + 1)), all of them in [Begin(k, 0),
  // Begin(k, 16)).
  const std::uint32_t* Begins(std::uint32_t k) const { return &begins_[std::size_t{k} * (kCells + 1)]; }
  const ListedJump* Jumps() const { return jumps_.data(); }

 private:
  std::vector<std::uint32_t> begins_;
  std::vector<ListedJump> jumps_;
};

// The lists of one piece count, made on first use and kept for the process,
// never destroyed (a search's helper may still read them as it ends): any
// thread may ask.
inline const JumpLists& JumpListsOf(int pieces) {
  static auto* const made = new std::array<std::once_flag, kCells + 1>;
  static auto* const lists = new std::array<std::unique_ptr<JumpLists>, kCells + 1>;
  const auto n = static_cast<std::size_t>(pieces);
  std::call_once((*made)[n], [&] { (*lists)[n] = std::make_unique<JumpLists>(pieces); });
  return *(*lists)[n];
}

}  // namespace veltrix::planar
