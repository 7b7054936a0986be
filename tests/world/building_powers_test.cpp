// Which buildings offer which power to which races, with the races by their numbers in the rules'
// own tables, so that a race given the wrong name shows here.
#include "world/buildings/building_powers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_state.h"
#include "data/codes.h"
#include "data/race.h"
#include "data/research/research.h"

namespace kv {
namespace {

constexpr PlayerId kSide = 2;

struct PowerCase {
  BuildingPower power;
  FourCc building;
  std::vector<int> races;     // Those that have it without research.
  FourCc research;            // What gives it to every other race, if anything does.
  bool researchAlone = true;  // False where the research is needed besides the race.
};

class BuildingPowerRules : public testing::Test {
 protected:
  BuildingPowerRules() { ResetResearch(); }
  ~BuildingPowerRules() override {
    ResetResearch();
    EditSideSlot(kSide).race = Race::kNone;
  }

  static bool Offers(const PowerCase& test, int race) {
    EditSideSlot(kSide).race = static_cast<Race>(race);
    return OffersBuildingPower(test.power, test.building, kSide);
  }
};

using enum BuildingPower;
const std::vector<PowerCase> kCases{
    {kCallUp, "BAPR"_cc, {}, {}},
    {kBarracksCall, "BAS2"_cc, {}, {}},
    {kTrade, "BPMA"_cc, {0}, "PTRA"_cc},
    {kTrade, "BPQM"_cc, {12}, "PTRA"_cc},
    {kTrade, "BPMI"_cc, {3}, "PTRA"_cc},
    {kTrade, "BPTP"_cc, {1}, "PTRA"_cc},
    {kTrade, "BPHS"_cc, {7}, "PTRA"_cc},
    {kTrade, "BPTR"_cc, {10}, "PTRA"_cc},
    {kTrade, "BPME"_cc, {6}, "PTRA"_cc},
    {kClearSky, "BKL3"_cc, {0, 6, 13}, {}},
    {kClearSky, "BPMT"_cc, {0, 6, 13}, {}},
    {kNightfall, "BKU4"_cc, {2}, {}},
    {kStorm, "BWL1"_cc, {11}, {}},
    {kHealing, "BPHO"_cc, {6, 7}, "PELC"_cc},
    {kSummon, "BPAH"_cc, {10}, {}},
    {kTimedEffect, "BKR2"_cc, {14}, "PFAX"_cc, false},
    {kMissiles, "BPCA"_cc, {0, 6}, "PHOL"_cc},
    {kPlague, "BKG0"_cc, {15}, "PCNX"_cc},
    {kAreaSpell, "BPSS"_cc, {0}, "PSWS"_cc},
    {kLevelled, "BKL0"_cc, {13}, {}},
};

bool Listed(const std::vector<int>& races, int race) {
  return std::ranges::find(races, race) != races.end();
}

TEST_F(BuildingPowerRules, EachPowerComesWithItsBuildingToItsRacesOrWithItsResearch) {
  for (const PowerCase& test : kCases) {
    for (int race = 0; race < kRaceCount; ++race) {
      SCOPED_TRACE(testing::Message() << test.building.Text() << " race " << race);
      const bool always = test.races.empty() && test.research == FourCc{};
      EXPECT_EQ(Offers(test, race), always || (Listed(test.races, race) && test.researchAlone));
    }
    if (test.research == FourCc{}) continue;
    // A family is held by one of its levels.
    GrantResearch(kSide,
                  IsResearchFamily(test.research) ? test.research.With(3, '0') : test.research);
    for (int race = 0; race < kRaceCount; ++race) {
      SCOPED_TRACE(testing::Message() << test.building.Text() << " race " << race << " learnt");
      EXPECT_EQ(Offers(test, race), test.researchAlone || Listed(test.races, race));
    }
    ResetResearch();
  }
}

TEST_F(BuildingPowerRules, NoOtherBuildingOffersAPowerNorASideWithoutARace) {
  for (const PowerCase& test : kCases) {
    EXPECT_FALSE(OffersBuildingPower(test.power, "BPXX"_cc, kSide));
    EXPECT_FALSE(OffersBuildingPower(test.power, FourCc{}, kSide));
  }
  EditSideSlot(kSide).race = Race::kNone;
  EXPECT_FALSE(OffersBuildingPower(kNightfall, "BKU0"_cc, kSide));
  EXPECT_TRUE(OffersBuildingPower(kCallUp, "BPCG"_cc, kSide));
  // A market of one race does not trade for the race of another market.
  EditSideSlot(kSide).race = Race::kEmpire;
  EXPECT_FALSE(OffersBuildingPower(kTrade, "BPMA"_cc, kSide));
}

}  // namespace
}  // namespace kv
