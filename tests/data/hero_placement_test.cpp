#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "data/placement.h"
#include "heroes/hero_rows.h"
#include "support/bare_world.h"

namespace kv {
namespace {

TEST(HeroPlacement, ASideWithNoHeroToPlaceIsMarkedAbsentAndGetsNoUnit) {
  BareWorld world;
  EditBattle().header.placeHeroes = true;
  // Side 1 is neither this machine's player nor led by the computer: no record is at hand.
  EditPlayerHeroRow(1).name = "Left over";
  PlaceHeroForBattle(1);
  EXPECT_TRUE(GetPlayerHeroRow(1).absent);
  EXPECT_EQ(GetPlayerHeroRow(1).name.View(), "");

  for (const bool standardHeroes : {false, true}) {
    EditBattle().header.placeHeroes = standardHeroes;  // Either one keeps the heroes away.
    GameOptionsBlock options = GetBattleOptions();
    options.rules[BattleRule::kStandardHeroes] = standardHeroes;
    SetBattleOptions(options);
    EditPlayerHeroRow(0) = {};
    PlaceHeroForBattle(0);
    EXPECT_TRUE(GetPlayerHeroRow(0).absent) << standardHeroes;
  }
  ClearPlayerHeroRows();
}

TEST(HeroPlacement, TheAttributesGiveTheSevenValues) {
  EXPECT_EQ(DeriveHeroValues({{10, 12, 14, 16}}), (std::array{19, 19, 20, 18, 16, 17, 21}));
  EXPECT_EQ(DeriveHeroValues({{5, 5, 5, 5}}), (std::array{10, 10, 10, 10, 10, 10, 10}));
}

}  // namespace
}  // namespace kv
