// SPDX-License-Identifier: MIT
#pragma once
#include <cstdlib>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

namespace veltrix::testing {

// What a seed gives back: the whole run, or where a kill's moment decides
// too (a process killed at random) only the delays the run chose.
enum class Replays { Run, DelaysOnly };

// The seed of a random test: VELTRIX_TEST_SEED when set, to replay a run,
// otherwise the test's own. Printed, so a failure can be replayed.
inline unsigned TestSeed(unsigned fallback, Replays replays = Replays::Run) {
  unsigned seed = fallback;
  if (const char* given = std::getenv("VELTRIX_TEST_SEED"); given != nullptr && *given != '\0')
    seed = static_cast<unsigned>(std::strtoul(given, nullptr, 0));
  std::cout << "[   SEED   ] " << seed << " (VELTRIX_TEST_SEED=" << seed
            << (replays == Replays::Run ? " replays it)\n"
                                        : " repeats its delays; where each kill lands is the machine's)\n");
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

}  // namespace veltrix::testing
