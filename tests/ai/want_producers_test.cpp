// The producers that a computer player's want lists take for granted, checked against the rules
// data of each race: a building that the player expects a unit from must make it, and every
// unit and research that the player wants must be made somewhere, and where it can build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/folders.h"
#include "data/codes.h"
#include "data/race.h"
#include "data/sides/availability_table.h"
#include "data/types/building_table.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr PlayerId kComputer = 1;

// Whether the building lists the code among its production entries for the race.
bool Makes(Race race, FourCc building, FourCc code) {
  for (int slot = 0; slot < kMenuSlotCount; ++slot) {
    if (GetProductionEntryCode(race, building, slot) == code) return true;
  }
  return false;
}

// The building or one of the levels below it, which it has been raised from, makes the code.
bool FamilyMakes(Race race, FourCc building, FourCc code) {
  for (int level = CodeDigit(building); level >= 0; --level) {
    const FourCc at = IsLevelledCode(building) ? WithCodeLevel(building, level) : building;
    if (Makes(race, at, code)) return true;
    if (!IsLevelledCode(building)) break;
  }
  return false;
}

bool IsChainProduct(FourCc code) { return std::ranges::count(kUndeadChainProducts, code) > 0; }

class WantProducers : public ::testing::TestWithParam<Race> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].race = GetParam();
    lineUp.sides[kComputer].computerLevel = 4;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    player_ = CreateRaceAiPlayer(GetParam(), kComputer);
    player_->SetAiPersonalityFile({});
  }
  void TearDown() override {
    player_.reset();
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  GameDriver game_;
  std::unique_ptr<StrategicAiPlayer> player_;
};

TEST_P(WantProducers, EveryProducerThatThePlayerCountsOnMakesTheUnit) {
  const Race race = GetParam();
  const auto& units = player_->GetUnitWants();
  int produced = 0;
  for (const BuildingWant& building : player_->GetBuildingWants()) {
    if (!building.inUse) break;
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (!building.producesUnit[i]) continue;
      ++produced;
      EXPECT_TRUE(FamilyMakes(race, building.code, units[i].code))
          << building.code.Text() << " is taken to train " << units[i].code.Text();
    }
  }
  EXPECT_GT(produced, 0);

  for (const UnitWant& unit : units) {
    if (!unit.inUse) break;
    SCOPED_TRACE(unit.code.Text());
    // What the merged elf worker is made of is its own rule.
    if (unit.code == kElfMergedWorker) continue;
    // The building that a unit's weight asks for when buildings are counted.
    const FourCc counted = GetSourceProducerBuilding(unit.code, kComputer);
    ASSERT_TRUE(counted) << "nothing makes it or what it is made from";
    EXPECT_TRUE(Makes(race, counted, IsChainProduct(unit.code) ? kUndeadChainSource : unit.code))
        << counted.Text();
    if (IsChainProduct(unit.code)) {
      EXPECT_FALSE(GetProducerBuilding(unit.code, kComputer)) << "it is made from another unit";
    } else {
      EXPECT_EQ(GetProducerBuilding(unit.code, kComputer), counted);
    }
  }
}

TEST_P(WantProducers, EveryWantedResearchIsOfferedByABuildingThatThePlayerWants) {
  const Race race = GetParam();
  for (const ResearchWant& research : player_->GetResearchWants()) {
    if (!research.inUse) break;
    const FourCc producer = GetProducerBuilding(research.code, kComputer);
    ASSERT_TRUE(producer) << research.code.Text() << ": no building offers it";
    EXPECT_TRUE(Makes(race, producer, research.code)) << research.code.Text();
    EXPECT_NE(player_->FindBuildingWant(producer), nullptr)
        << research.code.Text() << " comes from " << producer.Text();
  }
}

// A building that only a building which the player never raises can unlock stays out of its
// reach for the whole battle, and so does everything that needs it in turn.
TEST_P(WantProducers, EveryBuildingThatAWantRequiresIsOneThePlayerBuilds) {
  const Race race = GetParam();
  std::vector<FourCc> wanted;
  for (const UnitWant& unit : player_->GetUnitWants()) {
    if (unit.inUse) wanted.push_back(unit.code);
  }
  for (const BuildingWant& building : player_->GetBuildingWants()) {
    if (building.inUse) wanted.push_back(building.code);
  }
  for (const ResearchWant& research : player_->GetResearchWants()) {
    if (research.inUse) wanted.push_back(research.code);
  }
  for (const FourCc code : wanted) {
    const AvailabilityRecord* record = GetAvailabilityRecord(code);
    ASSERT_NE(record, nullptr) << code.Text();
    for (const FourCc requirement : record->requirements[race]) {
      if (!requirement) break;
      if (!IsBuildingCode(requirement)) continue;
      EXPECT_NE(player_->FindBuildingWant(requirement), nullptr)
          << code.Text() << " requires " << requirement.Text();
    }
  }
}

std::string RaceName(const ::testing::TestParamInfo<Race>& info) {
  return std::to_string(ToIndex(info.param));
}

INSTANTIATE_TEST_SUITE_P(Races, WantProducers, ::testing::ValuesIn(kAllRaces), RaceName);

}  // namespace
}  // namespace kv
