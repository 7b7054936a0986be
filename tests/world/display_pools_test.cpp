/*
 * Checks how ThinOutBurst cuts a burst's count and repeats by effect level and then by detail
 * level, returning no burst when nothing is left.
 */
#include "world/objects/display_pools.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(DisplayPools, BurstsAreThinnedByTheOptionAndThenByTheLoad) {
  struct Case {
    int count, effectLevel, detailLevel;
    int countLeft, repeatsLeft;  // A count of 0: no burst.
  };
  // At level 2 a count of 10 becomes 8, and detail 5 halves that to 4. A count of 1 at level 1
  // rounds down to none.
  for (const Case& test : {Case{10, 3, 3, 10, 6},
                           {10, 2, 0, 8, 3},
                           {10, 2, 5, 4, 0},
                           {10, 1, 0, 5, 0},
                           {10, 3, 8, 2, 0},
                           {10, 3, 12, 0, 0},
                           {10, 0, 0, 0, 0},
                           {1, 1, 0, 0, 0}}) {
    const auto burst =
        ThinOutBurst({.count = test.count, .repeats = 6}, test.effectLevel, test.detailLevel);
    ASSERT_EQ(burst.has_value(), test.countLeft > 0);
    if (!burst) continue;
    EXPECT_EQ(std::pair(burst->count, burst->repeats), std::pair(test.countLeft, test.repeatsLeft));
  }
}

}  // namespace
}  // namespace kv
