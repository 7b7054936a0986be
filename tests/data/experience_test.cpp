/*
 * Checks the experience tables of heroes and the way unit records gain experience and levels.
 * GainUnitRecordExperience returns how many levels a gain brought, and LevelUpUnitRecord applies a
 * single one. The tests pin the limits: level 19, 20000 experience, and 50 for combat and speed.
 */
#include "data/experience.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/unit_record.h"

namespace kv {
namespace {

TEST(ExperienceTest, HeroTablesHoldAtTheirEdges) {
  for (const auto& [level, experience] :
       {std::pair{0, 0}, {1, 0}, {2, 10}, {51, 70000}, {53, 78000}}) {
    EXPECT_EQ(GetHeroLevelExperience(level), experience) << level;
  }
  // Outside the table the points drop to 0 and do not hold the last value: level 50 gives 15,
  // level 51 nothing.
  for (const auto& [level, points] :
       {std::pair{-1, 0}, {3, 0}, {4, 5}, {15, 10}, {19, 14}, {20, 15}, {50, 15}, {51, 0}}) {
    EXPECT_EQ(GetHeroLevelPoints(level), points) << level;
  }
}

TEST(ExperienceTest, ALevelComesExactlyAtItsThresholdAndIsNeverLost) {
  UnitRecord unit;
  EXPECT_EQ(GainUnitRecordExperience(unit, 4), 0);
  EXPECT_EQ(GainUnitRecordExperience(unit, 1), 1);
  // A loss stops at 0 experience and leaves the level alone. The 18 levels gained next therefore
  // come on top of level 1, and the first is not counted again.
  EXPECT_EQ(GainUnitRecordExperience(unit, -50), 0);
  EXPECT_EQ(unit.experience, 0);
  EXPECT_EQ(unit.level, 1);
  EXPECT_EQ(GainUnitRecordExperience(unit, 40000), 18);
  EXPECT_EQ(unit.experience, 20000);
}

TEST(ExperienceTest, EachLevelOfALongRiseBringsItsOwnGains) {
  UnitRecord unit{.combat = 4, .speed = 49, .maxHitPoints = 30, .hitPoints = 10};
  unit.special.level = 1;
  EXPECT_EQ(GainUnitRecordExperience(unit, 1500), 19);
  EXPECT_EQ(unit.combat, 28);
  EXPECT_EQ(unit.speed, 50);
  EXPECT_EQ(unit.maxHitPoints, 350);
  // Current and maximum hit points both grow by 320, so the unit still lacks the 20 it lacked
  // before.
  EXPECT_EQ(unit.hitPoints, 330);
  EXPECT_EQ(unit.attack.damage, 68);
  EXPECT_EQ(unit.resistance, 42);
  EXPECT_EQ(unit.defence.armour, 42);
  EXPECT_EQ(unit.special, (SpecialAttack{.strength = 0, .level = 19}));

  // Level 19 is the last, so a further level must leave the whole record unchanged.
  const UnitRecord atTheTop = unit;
  LevelUpUnitRecord(unit);
  EXPECT_EQ(unit, atTheTop);
}

// The row is chosen by the combat value before the gain, the column by the level after it. Combat
// 7 at level 6 uses column 7, gains 2 and becomes 9.
TEST(ExperienceTest, ALevelGivesTheCombatGainOfTheValuesRowAtTheNewLevel) {
  struct Case {
    int combat;
    int level;  // Before.
    int after;
  };
  for (const auto& [combat, level, after] : std::vector<Case>{
           {0, 0, 1},    // Row 0..4.
           {7, 6, 9},    // Row 5..8, the first gain of 2.
           {20, 3, 20},  // Row 17..20, whose level index 4 gains nothing.
           {20, 4, 21},
           {29, 8, 30},   // Row 29..99.
           {49, 18, 50},  // A gain of 2 stops at 50.
           {100, 0, 50},  // In no row, so no gain; the cap still holds.
       }) {
    UnitRecord unit{.combat = combat};
    unit.level = level;
    LevelUpUnitRecord(unit);
    EXPECT_EQ(unit.combat, after) << combat << " at " << level;
  }
}

TEST(ExperienceTest, ExperienceStopsAtTwentyThousand) {
  UnitRecord unit{.experience = 19990};
  unit.level = 18;
  EXPECT_EQ(GainUnitRecordExperience(unit, 100), 1);
  EXPECT_EQ(unit.experience, 20000);
  EXPECT_EQ(GainUnitRecordExperience(unit, 100), 0);
  EXPECT_EQ(unit.experience, 20000);
}

TEST(ExperienceTest, HitPointsBeyondTheTableDoNotGrow) {
  UnitRecord titan{.maxHitPoints = 1000};
  LevelUpUnitRecord(titan);
  EXPECT_EQ(titan.maxHitPoints, 1000);
}

}  // namespace
}  // namespace kv
