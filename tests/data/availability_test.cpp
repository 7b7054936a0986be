/*
 * Checks what a side may build: the object counts, the requirements and price behind a menu entry,
 * and the rules that bar a menu slot. The fixture registers types and dependencies and then links
 * them with BuildRaceDependencies. The tests change counts, gold, options or heroes in the shared
 * battle state and ask again, so the order of the steps inside a test matters.
 */
#include <array>

#include "battle/battle_state_block.h"
#include "data/sides/build_menu.h"
#include "rules_fixture.h"

namespace kv {
namespace {

constexpr FourCc kArcher = "AHMX"_cc;
constexpr FourCc kForge = "BSMX"_cc;

class AvailabilityTest : public RulesTest {
 protected:
  AvailabilityTest() {
    types_.AddArmy(MakeArmyType(kArcher));
    for (const FourCc code : {"BKK0"_cc, "BKK1"_cc, "BKK2"_cc, "BKK3"_cc, kForge}) {
      types_.AddBuilding(MakeBuildingType(code));
    }
    types_.AddDependency({Race::kKnight, kForge, {"BKK3"_cc}, 1});
    // A second row for the same race and code, and the one that counts: the forge is later allowed
    // without BKK3, the sole requirement of the first row.
    types_.AddDependency({Race::kKnight, kForge, {kArcher, "BKK1"_cc, {}, "BKK3"_cc}, 7});
    types_.AddDependency({Race::kDwarf, "PENG"_cc, {kForge}, 2});
    // Has to follow the AddDependency calls, since it works on what they have added.
    BuildRaceDependencies();
  }

  // Enabled, too dear, and lacking a requirement.
  static std::array<bool, 3> Check(FourCc code) {
    BuildMenuEntry entry = FillBuildMenuEntry(code);
    CheckBuildMenuEntries(kRival, {&entry, 1});
    return {entry.enabled, entry.cannotAfford, entry.requirementMissing};
  }
};

TEST_F(AvailabilityTest, ABuildingCountsAsItsLowerLevelsForItsOwnerOnly) {
  IncrementObjectCount(kRival, "BKK2"_cc);
  // The BKK2 already counts as BKK0, BKK1 and BKK2. This one adds a BKK0 of its own, which is why
  // BKK0 is still met after the BKK2 is taken away and BKK1 is not.
  IncrementObjectCount(kRival, "BKK0"_cc);
  EXPECT_TRUE(MeetsRequirement(kRival, "BKK1"_cc));
  EXPECT_FALSE(MeetsRequirement(kRival, "BKK3"_cc));
  EXPECT_FALSE(MeetsRequirement(kLocal, "BKK1"_cc));

  DecrementObjectCount(kRival, "BKK2"_cc);
  EXPECT_TRUE(MeetsRequirement(kRival, "BKK0"_cc));
  EXPECT_FALSE(MeetsRequirement(kRival, "BKK1"_cc));
}

TEST_F(AvailabilityTest, CountsStopAtBothEnds) {
  DecrementObjectCount(kRival, kForge);
  EXPECT_FALSE(MeetsRequirement(kRival, kForge));
  // One step more than the count can hold: it has to stay at 255 and not wrap to 0.
  for (int built = 0; built < 256; ++built) IncrementObjectCount(kRival, kForge);
  EXPECT_EQ(GetAvailabilityRecord(kForge)->counts[kRival], 255);
}

TEST_F(AvailabilityTest, AnEntryNeedsItsRacesLastRequirementsAndThenItsPrice) {
  EXPECT_EQ(Check(kForge), (std::array{false, false, true}));
  // BKK1 is enough, although the row also lists the archer and, behind an empty place, BKK3.
  IncrementObjectCount(kRival, "BKK1"_cc);
  EditSideSlot(kRival).stock.gold = 199;
  EXPECT_EQ(Check(kForge), (std::array{false, true, false}));
  EditSideSlot(kRival).stock.gold = 200;
  EXPECT_EQ(Check(kForge), (std::array{true, false, false}));
  // An unknown code is not enabled, and neither of the two reasons is given for it.
  EXPECT_EQ(Check("AZZZ"_cc), (std::array{false, false, false}));
}

TEST_F(AvailabilityTest, TheTableTakesNoMoreThanASavedGameHolds) {
  for (std::uint32_t code = 1; code <= 900; ++code) RegisterAvailabilityCode(FourCc(code));
  ASSERT_EQ(GetAvailabilityRecords().size(), 820u);

  BattleStateBlock block;
  StoreAvailability(block);
  FourCc lastCode;
  // Records are 304 bytes long and start at 64,260. The last one has index 819 and its code lies
  // 280 bytes in. The second number is the end of the table: 64,260 + 820 * 304 = 313,540.
  block.Get(BlockPlace<64'260 + 819 * 304 + 280, 313'540>{}, lastCode);
  EXPECT_EQ(lastCode, GetAvailabilityRecords().back().code);
}

TEST_F(AvailabilityTest, EachBattleRuleBarsItsOwnSlots) {
  using enum BattleRule;
  struct Case {
    BattleRule rule;
    FourCc code;
    int level;
  };
  // Dragons and flyers are barred by their code, towers, walls and titans by the negative level of
  // the slot. Each case runs under each rule alone, so a rule that bars a foreign slot fails too.
  for (const auto& [barredBy, code, level] :
       {Case{kNoDragons, "AADR"_cc, 0}, Case{kNoDragons, "AADW"_cc, 4},
        Case{kNoFlyers, "BAN1"_cc, 1}, Case{kNoTowers, kForge, -2}, Case{kNoWalls, kForge, -3},
        Case{kNoTitans, kArcher, -4}}) {
    for (const BattleRule rule : kAllBattleRules) {
      GameOptionsBlock options;
      options.rules[rule] = true;
      SetBattleOptions(options);
      EXPECT_EQ(CanBuildInMenuSlot(kRival, code, 5, level), rule != barredBy) << code.Text();
      // With tech level 0 no slot is open, whatever the rule. An ordinary slot needs a level below
      // the tech level, as 2 is below 3.
      EXPECT_FALSE(CanBuildInMenuSlot(kRival, code, 0, level));
    }
  }
}

TEST_F(AvailabilityTest, SlotsGoByTechLevelHeroAndTitan) {
  EXPECT_TRUE(CanBuildInMenuSlot(kRival, kForge, 3, 2));
  EXPECT_FALSE(CanBuildInMenuSlot(kRival, kForge, 3, 3));

  UnitLogicObject& hero = AddHero(kRival);
  EXPECT_TRUE(CanBuildInMenuSlot(kRival, kForge, 5, menu_level::kNeedsHero));
  // The hero object still exists but has no hit points left, and that no longer opens the slot.
  hero.record.hitPoints = 0;
  EXPECT_FALSE(CanBuildInMenuSlot(kRival, kForge, 5, menu_level::kNeedsHero));

  EditBattle().standings[kRival].givenTitan = true;
  EXPECT_FALSE(CanBuildInMenuSlot(kRival, kArcher, 5, menu_level::kTitan));
}

}  // namespace
}  // namespace kv
