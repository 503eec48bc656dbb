// SPDX-License-Identifier: MIT
// A layout's index in the atlas: its 16 digits read as a number in base 3,
// cell 0 the highest digit, from the planar board a table lookup a byte.
#pragma once
#include <cstdint>

#include "solver/Planar.h"

namespace veltrix::planar {

// The base-3 weights of a byte of cells: cells 0..7 and 8..15.
struct IndexTables {
  std::uint32_t high[256], low[256];
};
inline const IndexTables& IndexT() {
  static const IndexTables t = [] {
    IndexTables r{};
    std::uint32_t pow3[16];
    pow3[15] = 1;
    for (int i = 14; i >= 0; --i) pow3[i] = pow3[i + 1] * 3;
    for (int m = 0; m < 256; ++m) {
      for (int i = 0; i < 8; ++i) {
        if (m & (1 << i)) {
          r.high[m] += pow3[i];
          r.low[m] += pow3[8 + i];
        }
      }
    }
    return r;
  }();
  return t;
}

// A cell's digit is 1 for a piece and 1 more when it is face-up.
inline std::uint32_t PlanarIndex(Planar p) {
  const IndexTables& t = IndexT();
  const std::uint32_t occ = p & 0xFFFFu, up = p >> 16;
  return t.high[occ & 0xFFu] + t.low[occ >> 8] + t.high[up & 0xFFu] + t.low[up >> 8];
}

}  // namespace veltrix::planar
