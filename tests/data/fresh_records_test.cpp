/*
 * Checks how new unit and building records are filled from type tables and then altered by race,
 * research, campaign difficulty and a side's bonuses. The fixture registers two army types, a hero
 * and a building, and the tests compare the rival's records with the local player's to show that a
 * change stays on its own side. Bonuses and difficulty are global, so the fixture puts them back
 * afterwards.
 */
#include "data/fresh_records.h"

#include <tuple>

#include "battle/battle_state_block.h"
#include "core/settings/options.h"
#include "data/sides/player_bonus_record.h"
#include "rules_fixture.h"

namespace kv {
namespace {

constexpr FourCc kWolf = "AOCX"_cc;
constexpr FourCc kDragon = "AADR"_cc;
constexpr FourCc kHero = "AHH1"_cc;
constexpr FourCc kForge = "BSMX"_cc;

class FreshRecordsTest : public RulesTest {
 protected:
  FreshRecordsTest() {
    // The order fixes the type indexes that the tests expect: the wolf is 0 and the dragon 1.
    for (const FourCc code : {kWolf, kDragon}) {
      ArmyType type = MakeArmyType(code);
      type.hitPoints = 130;
      type.attack.range = code == kDragon ? 3 : 0;
      type.size = 4;
      types_.AddArmy(type);
    }
    types_.AddHero(MakeArmyType(kHero));
    types_.AddBuilding(MakeBuildingType(kForge));
  }
  ~FreshRecordsTest() override {
    SetPlayerBonusRecord(kRival, std::nullopt);
    TheOptions().campaignDifficulty = 1;
  }
};

TEST_F(FreshRecordsTest, AUnitTakesItsTypeOrAPlainHeroOrTheFirstType) {
  // A hero is not in the army table, so it gets index 2, just past the two army types, and 200
  // plain hit points. An unknown code falls back to type 0.
  for (const auto& [code, index, hitPoints, fromTable] :
       {std::tuple{kDragon, 1, 130, true}, {kHero, 2, 200, false}, {"AZZZ"_cc, 0, 130, true}}) {
    const UnitRecord unit = InitUnitFromType(kRival, code);
    EXPECT_EQ(std::tie(unit.typeIndex, unit.hitPoints, unit.fromTypeTable),
              std::tie(index, hitPoints, fromTable));
    EXPECT_EQ(unit.owner, kRival);
  }
}

TEST_F(FreshRecordsTest, RaceAndResearchShapeOnlyTheirOwnSidesRecords) {
  EditSideSlot(kRival).race = Race::kOrc;
  types_.AddRule({.code = kWolf, .race = Race::kOrc, .hitPoints = 150});
  Grant({"PRAB"_cc, "PENG"_cc});

  const UnitRecord wolf = InitUnitFromType(kRival, kWolf);
  // The race's rule raises only the maximum to 150, and the unit starts with its type's 130. The
  // forge's 625 is a quarter above the plain 500.
  EXPECT_EQ(wolf.maxHitPoints, 150);
  EXPECT_EQ(wolf.hitPoints, 130);
  EXPECT_EQ(wolf.special, (SpecialAttack{6, SpecialAttackKind::kDisease, 1}));
  EXPECT_EQ(InitUnitFromType(kLocal, kWolf).special, SpecialAttack{});
  EXPECT_EQ(InitStructureFromType(kRival, kForge).hitPoints, 625);
  EXPECT_EQ(InitStructureFromType(kLocal, "BZZZ"_cc).maxHitPoints, 500);
}

TEST_F(FreshRecordsTest, CampaignDifficultyChangesOnlyScriptedAndPassiveSides) {
  SetGameMode(GameMode::kCampaign);
  SetComputerPlayer(kRival, true);
  // The lowest difficulty takes a quarter off and the highest adds a quarter, both rounded down:
  // 97.5 becomes 97 and 162.5 becomes 162. At the highest, computer level 7 is affected and level
  // 3 is not.
  for (const auto& [difficulty, level, hitPoints] :
       {std::tuple{0, 0, 97}, {1, 0, 130}, {2, 7, 162}, {2, 3, 130}}) {
    TheOptions().campaignDifficulty = static_cast<std::int16_t>(difficulty);
    EditSideSlot(kRival).computerLevel = level;
    EXPECT_EQ(InitUnitFromType(kRival, kWolf).hitPoints, hitPoints);
    EXPECT_EQ(InitUnitFromType(kLocal, kWolf).hitPoints, 130);
  }
}

TEST_F(FreshRecordsTest, AnIllusionIsFrailAndOnlyADragonsKeepsItsSize) {
  const UnitRecord dragon = InitIllusionUnitRecord(kRival, kDragon);
  // An illusion has a quarter of its type's hit points, rounded down: 130 / 4 gives 32. The wolf's
  // type has size 4 too, but its illusion shrinks to 1.
  EXPECT_EQ(std::tie(dragon.hitPoints, dragon.maxHitPoints, dragon.size), std::tuple(32, 32, 4));
  EXPECT_EQ(dragon.attack, (AttackValues{1, DamageType::kSlashing, 1}));
  EXPECT_EQ(InitIllusionUnitRecord(kRival, kWolf).size, 1);
  EXPECT_EQ(InitIllusionUnitRecord(kRival, kHero).typeIndex, 0);
}

TEST_F(FreshRecordsTest, RefreshingSparesRecordsWithValuesOfTheirOwn) {
  for (const bool ownValues : {false, true}) {
    UnitRecord unit{.ownValues = ownValues, .hitPoints = 7};
    BuildingRecord building{.ownValues = ownValues, .hitPoints = 7};
    // An unknown code leaves the record as it is, unlike InitUnitFromType, which falls back to the
    // first type. This must come before the next copy, while the 7 is still there.
    CopyArmyTypeStats("AZZZ"_cc, unit);
    EXPECT_EQ(unit.hitPoints, 7);
    CopyArmyTypeStats(kWolf, unit);
    CopyBuildingTypeStats(kForge, building);
    EXPECT_EQ(unit.hitPoints, ownValues ? 7 : 130);
    EXPECT_EQ(building.hitPoints, ownValues ? 7 : 500);
  }
}

TEST_F(FreshRecordsTest, ASidesBonusesSurviveSavingAndAddOnlyToWhatAUnitHas) {
  SetPlayerBonusRecord(kRival, PlayerBonusRecord{.strongDragons = true, .damage = 4, .range = 2});
  BattleStateBlock block;
  StorePlayerBonusRecords(block);
  // Clearing the bonuses between storing and restoring proves that the values used below come from
  // the block.
  SetPlayerBonusRecord(kRival, std::nullopt);
  RestorePlayerBonusRecords(block);

  // A range of 0 stays 0, while 5 becomes 7. The dragon keeps its range of 3 but ends with 10 more
  // damage than the wolf.
  for (const auto& [code, range, damageAfter, rangeAfter] :
       {std::tuple{kWolf, 0, 14, 0}, {kWolf, 5, 14, 7}, {kDragon, 3, 24, 3}}) {
    UnitRecord unit{.attack = {.damage = 10, .range = range}};
    ApplyPlayerBonusesToUnitRecord(kRival, code, unit);
    EXPECT_EQ(unit.attack, (AttackValues{.damage = damageAfter, .range = rangeAfter}));
  }
}

}  // namespace
}  // namespace kv
