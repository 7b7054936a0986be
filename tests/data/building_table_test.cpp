/*
 * Checks how Building.cfg and the stored building records turn into rows, menus, dependencies,
 * cost and stat rules, and types. One table text serves the whole fixture, whose constructor
 * writes it; a test still has to call LoadBuildingTable, directly or through LoadKeepFrom, before
 * it asks for anything from it. The last two tests skip the load and add types by hand.
 */
#include "data/types/building_table.h"

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "data/object_cost.h"
#include "data/unit_record.h"
#include "installation_fixture.h"

namespace kv {
namespace {

// BKK0 has a bare row to show the defaults, and BRC0 has a mark in each group of columns. In a
// production row the part behind the bar holds the requirements of the building itself and their
// value, here BRC0 and 12. The two rules for AHBX have the same code and race, so the test can
// tell which one is applied.
const std::string kBuildingCfg =
    "[HEADINGS]\n[LIST]\n BRC0\n[BUILDINGS]\n" + Columns({{4, "BKK0"}}) +
    Columns({{4, "BRC0"},
             {9, "32 C"},
             {15, "X"},
             {31, "M EMM1"},
             {40, "X"},
             {58, "X"},
             {76, "X"},
             {89, "5 X 4 - X Quarry"}}) +
    "[PRODUCTION]\n"
    "BKK0 D 0:AHBX L:ATHX -:---- 3:BKK1 H:PWAR -:---- -:---- -:---- T:PBOW"
    " | BRC0 ---- ---- ----  12\n"
    "BKK0 U 1:AUBX\n"
    "[CONSTRUCTION]\n"
    "D1 W:BWN0 L:BRC0\n"
    "[DEPENDENCIES]\n"
    "G AHBX : BKK0 PWAR ---- ----   7\n"
    "[RULES]\n" +
    Columns({{0, "AHBX D"}, {12, "   0"}, {17, " 100"}, {27, "  45"}, {36, "250"}, {58, "  6"}}) +
    Columns({{0, "AHBX D"}, {7, "9999"}}) + "[END]\n";

class BuildingTableTest : public InstallationTest {
 protected:
  BuildingTableTest() { WriteSystemTable("Building.cfg", kBuildingCfg); }

  // Mounts the bytes as BKK0.BUI, names the building in the side file so that the loader looks for
  // it, and loads. The result is null if no type came of it, so callers check it first.
  static const BuildingType* LoadKeepFrom(ByteSpan entry) {
    TestArchives::Mount("Assets\\Sides\\Knights.xcr", {{"BKK0.BUI", entry}});
    ScratchHome::Write("Assets\\Sides\\Knights.en",
                       R"(<Side><Building id="BKK0" name="Keep"/></Side>)");
    LoadBuildingTable();
    return GetBuildingType("BKK0"_cc);
  }
};

TEST_F(BuildingTableTest, ReadsRowsByColumn) {
  ASSERT_EQ(LoadBuildingTable(), 2);
  BattleLineUp lineUp;
  // Three different races, one for each group of race columns marked in the BRC0 row. Each flag
  // below is therefore true for exactly one player.
  lineUp.sides[1].race = Race::kUndead;
  lineUp.sides[2].race = Race::kBarbarian;
  lineUp.sides[3].race = Race::kMinotaur;
  SetBattleLineUp(lineUp);

  const int row = FindBuildingIndex("BRC0"_cc);
  EXPECT_EQ(GetBuildingListEntry(0).index, row);
  EXPECT_EQ(std::tuple(GetBuildingDigitA(row), GetBuildingDigitB(row), GetBuildingCommandValue(row),
                       GetBuildingGarrisonValue(row)),
            std::tuple(3, 2, 5, 4));
  EXPECT_EQ(GetBuildingResourceKind(row), Resource::kCrystal);
  EXPECT_TRUE(IsBuildingSpecialSite(row) && IsBuildingShop(row) && !IsBuildingSpawner(row));
  EXPECT_TRUE(GetBuildingFlagColumn(row, Race::kDwarf));
  // Starts one below the first player and ends one past the last: both must give false and not
  // read outside the line-up.
  for (PlayerId player = -1; player <= kPlayerCount; ++player) {
    EXPECT_EQ(GetBuildingTargetRaceFlag(row, player), player == 1);
    EXPECT_EQ(GetBuildingCommandRaceFlag(row, player), player == 2);
    EXPECT_EQ(GetBuildingProductionRaceFlag(row, player), player == 3);
  }
  EXPECT_EQ(GetBuildingMissileOverride("BRC0"_cc, {.damageType = DamageType::kMagic}), "EMM1"_cc);
  EXPECT_EQ(GetBuildingResourceKind(0), std::nullopt);
}

TEST_F(BuildingTableTest, ReadsMenusAndDependencies) {
  LoadBuildingTable();
  std::vector<int> levels;
  // Goes one slot past the end, which has to read as 0 like an empty slot. In a production row a
  // digit is the level itself, while L, H and T give -4, -1 and -2.
  for (int slot = 0; slot <= kMenuSlotCount; ++slot) {
    levels.push_back(GetProductionEntryDigit(Race::kDwarf, "BKK0"_cc, slot));
  }
  EXPECT_THAT(levels, testing::ElementsAre(0, -4, 0, 3, -1, 0, 0, 0, -2, 0));
  EXPECT_EQ(GetProductionEntryCode(Race::kDwarf, "BKK0"_cc, 8), "PBOW"_cc);
  EXPECT_FALSE(GetProductionEntryCode(Race::kDwarf, "BKK0"_cc, 2));
  EXPECT_FALSE(GetProductionEntryCode(Race::kUndead, "BKK0"_cc, 1));
  // The search runs from the product back to its building and respects the race: AUBX stands in
  // the U row alone.
  EXPECT_EQ(FindProductionBuildingForCode(Race::kUndead, "AUBX"_cc), "BKK0"_cc);
  EXPECT_FALSE(FindProductionBuildingForCode(Race::kDwarf, "AUBX"_cc));

  EXPECT_EQ(GetConstructionEntryDigit(Race::kDwarf, 1, 0), menu_level::kWall);
  // L has no special meaning in a construction row. It comes out as its distance from the
  // character 0: 76 - 48 = 28.
  EXPECT_EQ(GetConstructionEntryDigit(Race::kDwarf, 1, 1), 28);
  EXPECT_FALSE(GetConstructionEntryCode(Race::kDwarf, 0, 0));

  const auto dependency = [](int n) {
    return std::tuple(GetBuildingDependencyKind(n), GetBuildingDependencyCode(n),
                      GetBuildingDependencyRequirement(n, 0),
                      GetBuildingDependencyRequirement(n, 1), GetBuildingDependencyValue(n));
  };
  // The G row of [DEPENDENCIES] comes first, followed by one entry for each production row, even
  // the U row that has no bar.
  ASSERT_EQ(GetBuildingDependencyCount(), 3);
  EXPECT_EQ(dependency(0), std::tuple(Race::kBlightfolk, "AHBX"_cc, "BKK0"_cc, "PWAR"_cc, 7));
  EXPECT_EQ(dependency(1), std::tuple(Race::kDwarf, "BKK0"_cc, "BRC0"_cc, FourCc{}, 12));
}

TEST_F(BuildingTableTest, TheFirstRuleReplacesOnlyWhatItGives) {
  LoadBuildingTable();
  ObjectCost cost{{1, 2, 3, 4}, 5};
  EXPECT_FALSE(ApplyCostRules("AHBX"_cc, Race::kKnight, cost));
  EXPECT_TRUE(ApplyCostRules("AHBX"_cc, Race::kDwarf, cost));
  // A written 0 is a value and replaces the metal, while blank columns leave gold and crystal as
  // they were. Gold stays 1 and not 9999, because the second rule is not reached.
  EXPECT_EQ(cost, (ObjectCost{{.gold = 1, .metal = 0, .crystal = 3, .stone = 100}, 45}));

  UnitRecord unit{.combat = 4, .maxHitPoints = 50, .hitPoints = 50};
  EXPECT_TRUE(ApplyStatRules("AHBX"_cc, Race::kDwarf, unit));
  // The maximum rises to 250 but the current hit points stay at 50: a rule does not heal.
  EXPECT_EQ(unit, (UnitRecord{
                      .combat = 4, .maxHitPoints = 250, .hitPoints = 50, .attack = {.range = 6}}));
}

TEST_F(BuildingTableTest, EveryBuildingHasTheSameDefence) {
  // Combat 99 is there to be overwritten. Combat, resistance and defence are set to the same
  // values for every building, while the hit points come from the record.
  const BuildingType* keep = LoadKeepFrom(WriteRecord(BuildingType{.combat = 99, .hitPoints = 7}));
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(std::tuple(keep->combat, keep->resistance, keep->hitPoints), std::tuple(10, 25, 7));
  EXPECT_EQ(keep->defence, (DefenceValues{30, DamageClass::kEdged, DamageClass::kFire}));
  EXPECT_EQ(keep->name.View(), "Keep");
}

TEST_F(BuildingTableTest, ConvertsTheExtendedForm) {
  Bytes entry(1700);
  // Each value marks one field of the longer record: 62 and 63 are the size of the foundation,
  // 1654 is the y of the first fire offset, 1692 the x of the last launch offset, and 3 at 1698
  // means both kinds of target. The 9s at 150 and 156 must not end up in the first row mask.
  for (const auto& [offset, value] : {std::pair{62, 4},
                                      {63, 3},
                                      {150, 9},
                                      {156, 9},
                                      {1642, 1},
                                      {1654, 8},
                                      {1692, 6},
                                      {1696, 2},
                                      {1698, 3}}) {
    entry[offset] = static_cast<std::uint8_t>(value);
  }
  const BuildingType* keep = LoadKeepFrom(entry);
  ASSERT_NE(keep, nullptr);
  EXPECT_TRUE(keep->ambientSound);
  EXPECT_EQ(keep->fireOffsets[0], (Point{0, 8}));
  EXPECT_EQ(keep->launchOffsets.back(), (Point{6, 0}));
  EXPECT_EQ(keep->ruinsKind, 2);
  EXPECT_EQ(keep->targets, AttackTargets::kBoth);
  EXPECT_EQ(std::tuple(keep->foundation.width, keep->foundation.height), std::tuple(4, 3));
  EXPECT_EQ(keep->foundation.rowMasks[0], 0);
}

TEST_F(BuildingTableTest, AStrongTowerStaysWithinTheFastestAttack) {
  types_.AddBuilding({.code = "BWTC"_cc,
                      .combat = 10,
                      .attackSpeed = BuildingType::kFastestAttackSpeed,
                      .hitPoints = 301,
                      .attack = {.damage = 20, .range = 8}});
  // There is no building -1, so this call has to leave the tower alone; the values below result
  // from strengthening it once.
  StrengthenNeutralTower(-1);
  StrengthenNeutralTower(0);
  const BuildingType& tower = GetBuildingTypeAt(0);
  // Damage is tripled, while range, combat and hit points grow by half, rounded down: 301 becomes
  // 451. The attack speed is already at its limit, and the type must still be valid.
  EXPECT_EQ(tower.attack, (AttackValues{.damage = 60, .range = 12}));
  EXPECT_EQ(std::tuple(tower.combat, tower.hitPoints), std::tuple(15, 451));
  EXPECT_TRUE(tower.IsValid());
}

TEST_F(BuildingTableTest, ASavedGameHoldsTheTypesAfterTheirCount) {
  types_.AddBuilding(MakeBuildingType("BKK0"_cc));
  types_.AddBuilding(MakeBuildingType("BKK1"_cc));
  BattleStateBlock block;
  StoreTypeTables(block);
  int count = 0;
  std::array<BuildingType, 2> stored;
  // The count is read first and the types follow directly behind it. The size of the array decides
  // how many are read, so it has to match the number added.
  block.Get(block_place::kBuildingTypes, count, stored);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(stored[1].code, "BKK1"_cc);
}

}  // namespace
}  // namespace kv
