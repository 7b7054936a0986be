/*
 * Prices units, buildings and research for one side and checks what changes the result. The
 * starting price comes from the type or from the research table; the side's race, its research, a
 * race's own rule, the builder and a computer player's level then alter it. Because these come
 * from the registered types and the side's slot, a test sets them up before it asks for a cost.
 * Expected costs read as gold, metal, crystal, stone and then time.
 */
#include "data/object_cost.h"

#include <vector>

#include "data/research/research_costs.h"
#include "rules_fixture.h"

namespace kv {
namespace {

class ObjectCostTest : public RulesTest {
 protected:
  // With 100 gold and a time of 100, a changed price reads directly as a percentage. The single
  // stone shows whether a discount can wipe out a small amount.
  ObjectCostTest() {
    for (const FourCc code : {"AHCX"_cc, "AAIM"_cc, "ABIX"_cc, "ARBX"_cc, "AUJX"_cc}) {
      ArmyType type = MakeArmyType(code);
      type.cost = {.gold = 100, .stone = 1};
      type.buildTime = 100;
      types_.AddArmy(type);
    }
    types_.AddArmy(MakeArmyType("ASCA"_cc), {.flags = ArmyFlag::kMachine});
    types_.AddBuilding(MakeBuildingType("BSMX"_cc));
  }

  // Throws if the code has no price, so tests of unknown codes call ComputeObjectCost themselves.
  static ObjectCost Cost(FourCc code, FourCc builder = {}) {
    return ComputeObjectCost(code, kRival, builder).value();
  }
};

TEST_F(ObjectCostTest, ResearchAndRaceChangeAPrice) {
  using enum Race;
  struct Case {
    FourCc code;
    Race race;
    FourCc research;
    ObjectCost cost;
  };
  // Discounts divide: 66 is 100 / 1.5 cut to a whole number, and 50 is 100 / 2. The ARBX and AUJX
  // pairs show that a research works only for its own race. PBUR and PZZZ come out at their base
  // research cost, untouched by PFM1.
  for (const auto& [code, race, research, cost] : std::vector<Case>{
           {"AHCX"_cc, kEmpire, "PFM0"_cc, {{75, 0, 0, 1}, 100}},
           {"AHCX"_cc, kEmpire, "PFM1"_cc, {{66, 0, 0, 1}, 100}},
           {"AHCX"_cc, kEmpire, "PFM2"_cc, {{50, 0, 0, 1}, 100}},
           {"AHCX"_cc, kEmpire, "PFM3"_cc, {{100, 0, 0, 1}, 100}},
           {"AAIM"_cc, kDaemon, "PSU0"_cc, {{100, 0, 0, 1}, 75}},
           {"AAIM"_cc, kDaemon, "PSU1"_cc, {{75, 0, 0, 1}, 100}},
           {"ABIX"_cc, kBarbarian, "PJIH"_cc, {{100, 0, 0, 1}, 75}},
           {"ASCA"_cc, kDarkDwarf, "PSPP"_cc, {{100, 0, 0, 0}, 15}},
           {"ARBX"_cc, kSwarm, "PIU1"_cc, {{100, 0, 0, 1}, 85}},
           {"ARBX"_cc, kOrc, "PIU1"_cc, {{100, 0, 0, 1}, 100}},
           {"AUJX"_cc, kUndead, "PZOM"_cc, {{0, 80, 0, 0}, 0}},
           {"AUJX"_cc, kDarkDwarf, "PZOM"_cc, {{100, 0, 0, 1}, 100}},
           {"BSMX"_cc, kDwarf, "PENG"_cc, {{200, 0, 0, 0}, 30}},
           {"POMB"_cc, kEmpire, "PFM1"_cc, {{134, 67, 134, 0}, 90}},
           {"PBUR"_cc, kEmpire, "PFM1"_cc, {{0, 0, 100, 300}, 60}},
           {"PZZZ"_cc, kEmpire, "PFM1"_cc, {{100, 100, 0, 0}, 60}},
       }) {
    // The research of the row before would otherwise still lower this price.
    ResetResearch();
    EditSideSlot(kRival).race = race;
    Grant({research});
    EXPECT_EQ(Cost(code), cost) << code.Text() << " with " << research.Text();
  }
}

TEST_F(ObjectCostTest, ARacesOwnPriceCannotMakeAUnitFree) {
  // The rule asks for 0 gold, which is raised to 1. Stone is not mentioned and keeps the type's
  // amount of 1.
  RuleOverride rule{.code = "ABIX"_cc, .buildTime = 7};
  rule.cost[Resource::kGold] = 0;
  rule.cost[Resource::kMetal] = 30;
  types_.AddRule(rule);
  EXPECT_EQ(Cost("ABIX"_cc), (ObjectCost{{1, 30, 0, 1}, 7}));
  // Unknown units and buildings have no price, unlike an unlisted research code, which gets the
  // common one.
  EXPECT_FALSE(ComputeObjectCost("AZZZ"_cc, kRival));
  EXPECT_FALSE(ComputeObjectCost("BZZZ"_cc, kRival));
}

TEST_F(ObjectCostTest, OnlyABuildersFirstAbilitySetsThePace) {
  ArmyType quick = MakeArmyType("AHBX"_cc);
  ArmyType busy = MakeArmyType("ADBX"_cc);
  // Both get the same ability, one in the first place and the other in the second. The first
  // halves the time from 40 to 20; the second changes nothing.
  quick.abilities[0] = busy.abilities[1] = {AbilityId::kBuild, 15};
  types_.AddArmy(quick);
  types_.AddArmy(busy);
  EXPECT_EQ(Cost("BSMX"_cc, quick.code), (ObjectCost{{.gold = 200}, 20}));
  EXPECT_EQ(Cost("BSMX"_cc, busy.code).buildTime, 40);
}

TEST_F(ObjectCostTest, AStrongComputerPlayerPaysLessWhileItsHeroLives) {
  SetComputerPlayer(kRival, true);
  UnitLogicObject& hero = AddHero(kRival);
  // Taken before the level is raised, so the comparison shows the effect of the level alone.
  const int usual = Cost("BSMX"_cc).amounts.gold;
  EditSideSlot(kRival).computerLevel = 6;
  EXPECT_LT(Cost("BSMX"_cc).amounts.gold, usual);
  // The hero object stays in the world; having no hit points is enough to end the discount.
  hero.record.hitPoints = 0;
  EXPECT_EQ(Cost("BSMX"_cc).amounts.gold, 200);
}

TEST(DiscountAmountTest, DividesAndNeverReachesNothing) {
  // 200 * 100 / 120 is 166.67, cut to 166.
  EXPECT_EQ(DiscountAmount(200, 20), 166);
  // 2 * 100 / 600 would be 0, so it is held at 1; a price that was 0 from the start stays 0.
  EXPECT_EQ(DiscountAmount(2, 500), 1);
  EXPECT_EQ(DiscountAmount(0, 20), 0);
  // 100 - 100 would make the divisor zero, so this case needs a limit and must still come out
  // dearer.
  EXPECT_GT(DiscountAmount(10, -100), 10);
}

TEST(ResearchBaseCostTest, EachDigitHasItsOwnRowAndAnUnlistedCodeTheCommonOne) {
  struct Case {
    FourCc code;
    ObjectCost cost;  // Gold, metal, crystal, stone and time.
  };
  // PIB0, PIB1 and PIB3 differ only in their digit. PIBX has no row for its last letter and falls
  // back to the common price, as BKK1 does.
  for (const auto& [code, cost] : std::vector<Case>{
           {"PIB0"_cc, {{120, 120, 120, 120}, 60}},
           {"PIB1"_cc, {{200, 200, 200, 200}, 90}},
           {"PIB3"_cc, {{400, 400, 400, 400}, 120}},
           {"PANT"_cc, {{500, 500, 500, 0}, 120}},
           {"PCN4"_cc, {{0, 0, 1000, 0}, 100}},
           {"PBUR"_cc, {{0, 0, 100, 300}, 60}},
           {"PFM2"_cc, {{700, 0, 700, 0}, 120}},
           {"BKK1"_cc, {{100, 100, 0, 0}, 60}},
           {"PIBX"_cc, {{100, 100, 0, 0}, 60}},
       }) {
    EXPECT_EQ(GetResearchBaseCost(code), cost) << code.Text();
  }
}

TEST_F(ObjectCostTest, EveryResearchOfARaceHasAPriceOfItsOwn) {
  // Any code without a row gives the common price, which stands for a missing entry in the loop
  // below.
  const ObjectCost unlisted = GetResearchBaseCost("PZZZ"_cc);
  for (const Race race : kAllRaces) {
    // Codes that begin with B are passed over: as BKK1 shows above, they can rightly have the
    // common price.
    for (const FourCc code : GetRaceUpgradeList(race)) {
      // These three happen to cost the same as an unlisted one.
      if (code[0] == 'B' || code.IsAnyOf("PGLA"_cc, "PPGU"_cc, "PTOM"_cc)) continue;
      EXPECT_NE(GetResearchBaseCost(code), unlisted) << code.Text();
    }
  }
}

TEST_F(ObjectCostTest, IconsFollowTheLocalRacesList) {
  // The lookup takes neither a side nor a race, so the local side's race has to be set before it
  // is called.
  EditSideSlot(kLocal).race = Race::kDwarf;
  EXPECT_EQ(FindUpgradeCodeIndex("PENG"_cc), 22);
  EXPECT_EQ(FindUpgradeCodeIndex("PORO"_cc), 0);
}

}  // namespace
}  // namespace kv
