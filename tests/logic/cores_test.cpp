// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <optional>

#include "solver/Cores.h"

namespace veltrix {
namespace {

TEST(Cores, QuotaTextsOfBothCgroupVersions) {
  struct Case {
    const char* text;
    std::optional<int> cores;
  };
  const Case cases[] = {{"max 100000\n", std::nullopt},  // v2, no quota
                        {"200000 100000\n", 2},          // v2, two cores
                        {"150000 100000\n", 2},          // a core and a half: both are kept busy
                        {"50000 100000", 1},             // half a core still runs one thread
                        {"-1 100000", std::nullopt},     // v1's quota and period, no quota
                        {"400000\n 100000\n", 4},        // v1, as read from its two files
                        {"", std::nullopt},              // no such file
                        {"100000", std::nullopt},        // a period missing
                        {"100000 0", std::nullopt},      // a period of nothing
                        {"abc 100000", std::nullopt},    // neither
                        {"100000 100000 junk", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(CoresOfQuota(c.text), c.cores) << '"' << c.text << '"';
}

// What taskset does to the process, done to this thread: the count follows
// the affinity mask, not the machine's processors.
TEST(Cores, FollowTheAffinityMask) {
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  const int before = UsableCores();
  if (CPU_COUNT(&mask) < 2) GTEST_SKIP() << "one processor only";
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu) {
    if (CPU_ISSET(cpu, &mask)) CPU_SET(cpu, &two), ++n;
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const int onTwo = UsableCores();
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &mask)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int onOne = UsableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
  EXPECT_EQ(onTwo, std::min(2, before));
  EXPECT_EQ(onOne, 1);
  EXPECT_EQ(UsableCores(), before);
}

}  // namespace
}  // namespace veltrix
