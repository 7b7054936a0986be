/*
 * Generates burst shapes from a few settings and checks single steps of the resulting table:
 * offsets, fade levels, frame and the point where nothing is left.
 */
#include "sprites/particles/burst_shapes.h"

#include <gtest/gtest.h>

#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(BurstShapes, AStraightPathWaitsFliesFadesAndIsGone) {
  const ScratchHome home;
  // The flight covers steps 3 to 22, so a turn interval of 40 is never reached and the path stays
  // straight.
  const BurstShape shape = GenerateBurstShape(
      {.firstStep = 3, .lastStep = 22, .turnInterval = 40, .direction = -2, .speedFactor = 2});
  EXPECT_EQ(shape[2].dy, 0);
  EXPECT_EQ(std::pair(int{shape[22].dx}, int{shape[22].dy}), std::pair(-19, -33));
  EXPECT_EQ(shape[3].fadeInLevel, 12);
  EXPECT_EQ(shape[22].fadeOutLevel, 12);
  EXPECT_EQ(shape[7].toAndFroFrame, 2);
  EXPECT_TRUE(shape[23].IsGone() && shape.back().IsGone());
}

TEST(BurstShapes, CurvesEndUpWhereTheyArePulled) {
  const ScratchHome home;
  for (const bool rising : {false, true}) {
    const BurstShape shape = GenerateBurstShape({.firstStep = 1,
                                                 .lastStep = 41,
                                                 .turnInterval = 2,
                                                 .rising = rising,
                                                 .direction = rising ? 12 : 0});
    // `pull` flips the signs, so both cases share the checks: first against the pull, later more
    // than 4 along it within six steps.
    const int pull = rising ? -1 : 1;
    EXPECT_LT(shape[5].dy * pull, 0);
    EXPECT_GT((shape[41].dy - shape[35].dy) * pull, 4);
  }
}

}  // namespace
}  // namespace kv
