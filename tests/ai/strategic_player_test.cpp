// A Knight computer player left alone on the small river map.
#include <gtest/gtest.h>

#include <cstdio>

#include "ai/ai_personality.h"
#include "ai/strategic_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/folders.h"
#include "data/fresh_records.h"
#include "battleview/tiles.h"
#include "world/cell_geometry.h"
#include "data/research/research.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/mines.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;

class KnightComputer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].computerLevel = 4;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    // The set made no player for the side; the test runs its own, which it can look into.
    SetComputerPlayer(kComputer, true);
    game_.Pass(500);
    // A hall and four peasants, with enough for the first buildings.
    Place("BKK0"_cc, kComputer, {53, 26});
    for (int n = 0; n < 4; ++n) Place("AHBX"_cc, kComputer, {50 + 2 * n, 34});
    PlaceMine("BRG1"_cc, Resource::kGold, {45, 22});
    PlaceMine("BRM1"_cc, Resource::kMetal, {45, 42});
    PlaceMine("BRS1"_cc, Resource::kStone, {59, 20});
    PlaceMine("BRC1"_cc, Resource::kCrystal, {59, 44});
    EditSideSlot(kComputer).stock = {.gold = 400, .metal = 400, .crystal = 400, .stone = 400};
    game_.Pass(500);
    ProcessCreationQueues();
    player_ = CreateRaceAiPlayer(Race::kKnight, kComputer);
    player_->SetAiPersonalityFile(FindGameFile(kDefaultPersonalityFile, FileCategory::kPersonality));
  }
  void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
  }

  // The map's own mines yield nothing; these do.
  void PlaceMine(FourCc code, Resource resource, Cell tile) {
    BuildingRecord record = InitStructureFromType(kComputer, code);
    record.deposits[resource] = 8000;
    record.rates[resource] = 2;
    RequestCreateBuilding(code, TileToWorldPixelCentre(tile), record);
  }

  void TearDown() override {
    player_.reset();
    DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  void Think(int seconds) {
    for (int step = 0; step < 2 * seconds; ++step) {
      player_->ThinkAiPlayer();
      game_.Pass(500);
    }
  }

  GameDriver game_;
  std::unique_ptr<StrategicAiPlayer> player_;
};

TEST_F(KnightComputer, Explore) {
  for (const BuildingLogicObject& b : BuildingsOf(kNeutralPlayer))
    std::printf("neutral %s rates %d %d %d %d disp %d\n", b.GetObjectCode().Text().c_str(), b.record.rates.gold, b.record.rates.metal, b.record.rates.crystal, b.record.rates.stone, b.HasDisplayObject());
  for (int minute = 0; minute < 6; ++minute) {
    Think(60);
    int units = 0, buildings = 0;
    for (const LogicObjectBase& object : ObjectsOf(kComputer)) {
      (object.GetKind() == ObjectKind::kUnit ? units : buildings) += 1;
    }
    std::printf("minute %d: units %d buildings %d research %d jobs %zu plan %d stock %d %d %d %d\n",
                minute, units, buildings, GetPlayerResearchCount(kComputer), player_->GetJobs().size(),
                player_->GetPlanLength(), GetSideSlot(kComputer).stock.gold,
                GetSideSlot(kComputer).stock.metal, GetSideSlot(kComputer).stock.crystal,
                GetSideSlot(kComputer).stock.stone);
    for (int n = 0; n < player_->GetPlanLength(); ++n)
      std::printf("  plan %s %d\n", player_->GetPlanEntry(n).code.Text().c_str(),
                  player_->GetPlanEntry(n).priority);
    for (const WorkerJob& job : player_->GetJobs())
      std::printf("  job %d %s state %d\n", static_cast<int>(job.kind), job.code.Text().c_str(), job.state);
    std::printf("  roster %zu worker %d %s\n", player_->GetRoster().size(), player_->GetWorkerWantIndex(), player_->GetWorkerCode().Text().c_str());
    for (const UnitWant& want : player_->GetUnitWants())
      if (want.inUse) std::printf("  unit %s w %d av %d n %d p %d int %d last %d\n", want.code.Text().c_str(), want.weight, want.available, want.count, want.pending, want.interval, want.lastRequest);
    for (const BuildingWant& want : player_->GetBuildingWants())
      if (want.inUse) std::printf("  bld %s av %d n %d p %d t %d c %d int %d\n", want.code.Text().c_str(), want.available, want.count, want.pending, want.target, want.constructible, want.interval);
    std::printf("  now %d\n", player_->GetNow());
    for (const MineRecord& mine : player_->GetMines())
      std::printf("  mine %d at %d,%d owned %d in %d jobs %d lvl %d closed %d\n", ToIndex(mine.mineId), mine.cell.x, mine.cell.y, mine.owned, mine.workersInside, mine.gatherJobs, mine.level, mine.closed);
  }
}

}  // namespace
}  // namespace kv
