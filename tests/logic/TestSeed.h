// SPDX-License-Identifier: MIT
#pragma once
#include <cstdlib>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

namespace veltrix::testing {

// The seed of a random test: VELTRIX_TEST_SEED when set, to replay a run,
// otherwise the test's own. Printed, so a failure can be replayed.
inline unsigned TestSeed(unsigned fallback) {
  unsigned seed = fallback;
  if (const char* given = std::getenv("VELTRIX_TEST_SEED"); given != nullptr && *given != '\0')
    seed = static_cast<unsigned>(std::strtoul(given, nullptr, 0));
  std::cout << "[   SEED   ] " << seed << " (VELTRIX_TEST_SEED=" << seed << " replays it)\n";
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

}  // namespace veltrix::testing
