/*
 * Checks which fortification code a race gets for the one asked for, and how a tower's values rise
 * with its hero's level.
 */
#include "net/fortifications.h"

#include <gtest/gtest.h>

#include "world/buildings/building_record.h"

namespace kv {
namespace {

TEST(Fortifications, TakeTheFormOfTheirOwnersRace) {
  struct Case {
    FourCc asked;
    Race race;
    std::string_view built;
  };
  // The race changes the last letter of the BWT codes but the third of the numbered ones. BWG3 and
  // BWTZ come back as asked.
  for (const Case& test : {
           Case{"BWTC"_cc, Race::kSaurian, "BWTL"},
           Case{"BWTG"_cc, Race::kSwarm, "BWTE"},
           Case{"BWTD"_cc, Race::kNone, "BWTC"},
           Case{"BWE2"_cc, Race::kEmpire, "BWG2"},
           Case{"BWG0"_cc, Race::kFey, "BWN0"},
           Case{"BWN1"_cc, Race::kOrc, "BWE1"},
           Case{"BWG3"_cc, Race::kOrc, "BWG3"},
           Case{"BWTZ"_cc, Race::kOrc, "BWTZ"},
       }) {
    EXPECT_EQ(FortificationOfRace(test.asked, test.race).Text(), test.built);
  }
}

TEST(Fortifications, ATowerGrowsWithTheHeroButShootsNoFasterThanItCan) {
  BuildingRecord tower{.combat = 5, .attack = {.damage = 10, .range = 8}};
  ToughenTower(tower);
  StrengthenTowerForHeroLevel(tower, 39);
  EXPECT_EQ(tower.hitPoints, 1140);
  EXPECT_EQ(tower.combat, 13);
  EXPECT_EQ(tower.attackSpeed, 4);
  EXPECT_EQ(tower.attack, (AttackValues{.damage = 29, .range = 9}));

  // Even an absurd level must leave a record within its valid ranges.
  StrengthenTowerForHeroLevel(tower, 999);
  EXPECT_TRUE(tower.IsValid());
}

}  // namespace
}  // namespace kv
