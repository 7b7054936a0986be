#include "data/experience.h"

#include <gtest/gtest.h>

#include <utility>

#include "data/unit_record.h"

namespace kv {
namespace {

TEST(ExperienceTest, HeroTablesHoldAtTheirEdges) {
  for (const auto& [level, experience] :
       {std::pair{0, 0}, {1, 0}, {2, 10}, {51, 70000}, {53, 78000}}) {
    EXPECT_EQ(GetHeroLevelExperience(level), experience) << level;
  }
  for (const auto& [level, points] :
       {std::pair{-1, 0}, {3, 0}, {4, 5}, {15, 10}, {19, 14}, {20, 15}, {50, 15}, {51, 0}}) {
    EXPECT_EQ(GetHeroLevelPoints(level), points) << level;
  }
}

TEST(ExperienceTest, ALevelComesExactlyAtItsThresholdAndIsNeverLost) {
  UnitRecord unit;
  EXPECT_EQ(GainUnitRecordExperience(unit, 4), 0);
  EXPECT_EQ(GainUnitRecordExperience(unit, 1), 1);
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
  EXPECT_EQ(unit.hitPoints, 330);
  EXPECT_EQ(unit.attack.damage, 68);
  EXPECT_EQ(unit.resistance, 42);
  EXPECT_EQ(unit.defence.armour, 42);
  EXPECT_EQ(unit.special, (SpecialAttack{.strength = 0, .level = 19}));

  const UnitRecord atTheTop = unit;
  LevelUpUnitRecord(unit);
  EXPECT_EQ(unit, atTheTop);
}

TEST(ExperienceTest, HitPointsBeyondTheTableDoNotGrow) {
  UnitRecord titan{.maxHitPoints = 1000};
  LevelUpUnitRecord(titan);
  EXPECT_EQ(titan.maxHitPoints, 1000);
}

}  // namespace
}  // namespace kv
