#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "data/types/building_table.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "scenario/scenario_list.h"
#include "scenario/scenario_preview.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/mines.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

constexpr int kSecond = 1000;
constexpr ControlRef kShowTips{screen::kTipOfTheDay, ControlId{396}};
constexpr ControlId kScenarioList{21583};
constexpr ControlId kStart{658};
constexpr int kListRowHeight = 20;

ControlRef OnSetup(ControlId control) { return {screen::kGameSetup, control, 0}; }

// The installed map, as the set-up would start it.
class SkirmishMap : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_.Click(kShowTips);
    game_.Press(Key::kEscape);
    HeroRecord hero;
    hero.name = hero.fileName = "Aldric";
    ApplyRaceToHeroRecord(Race::kKnight, hero);
    SetCurrentHero(hero);
    OpenGameSetupScreen(GameSetupRequest{}, GetCurrentHero(), false);
    game_.Pass(100);
    ASSERT_TRUE(IsGameSetupScreenOpen());
    const std::optional<int> row = TheScenarioList().FindScenarioByName("Twin Fords");
    ASSERT_TRUE(row.has_value());
    const XciControlItem* list = TheInterface().FindScreenControl(OnSetup(kScenarioList));
    ASSERT_NE(list, nullptr);
    game_.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
    ASSERT_EQ(TheGameSetup().slots[1].kind, SetupSlotKind::kComputer);
    game_.Click(OnSetup(kStart));
    // Once the first frame has run, the loading picture gives way to the battle.
    game_.Pass(500);
    ASSERT_TRUE(HasBattleWorld());
    ProcessCreationQueues();
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  GameDriver game_;
};

BuildingLogicObject* MineNear(Cell tile) {
  for (LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
    auto* mine = ObjectAs<BuildingLogicObject>(&object);
    const Cell at = object.GetObjectCell();
    if (mine && std::abs(at.x - tile.x) + std::abs(at.y - tile.y) <= 4) return mine;
  }
  return nullptr;
}

TEST_F(SkirmishMap, TwinFordsStartsABattle) {
  EXPECT_EQ(GetSideSlot(0).start, (Cell{10, 32}));
  EXPECT_EQ(GetSideSlot(1).start, (Cell{53, 32}));
  // The river runs down the middle, and the ford crosses it.
  EXPECT_TRUE(TheMapView().IsScenarioLoaded());
  EXPECT_EQ(TheMapView().GetTerrainPieceTagAt({35, 5}), "TGW0"_cc);
  EXPECT_EQ(TheMapView().GetTerrainPieceTagAt({35, 32}).Text().substr(0, 3), "TGX");
  EXPECT_TRUE(TheMapView().IsTilePassable({35, 32}));
  EXPECT_FALSE(TheMapView().IsTilePassable({35, 5}));
  EXPECT_FALSE(TheDisplay().IsDisplayBlanked());

  // Five gold mines, each of which yields; the one on the ford the most.
  std::vector<int> rates;
  for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
    const auto* mine = ObjectAs<BuildingLogicObject>(&object);
    ASSERT_TRUE(mine) << object.GetObjectCode().Text();
    EXPECT_EQ(GetMineResourceKind(*mine), Resource::kGold);
    EXPECT_EQ(GetMineDeposit(*mine), 3000);
    rates.push_back(mine->record.rates.gold);
  }
  std::ranges::sort(rates);
  EXPECT_EQ(rates, (std::vector{1, 1, 4, 4, 6}));
  // Each side begins with its hero, and nobody has won before anything has happened.
  for (const PlayerId side : {0, 1}) ASSERT_NE(GetHeroUnit(side), nullptr) << side;
  game_.Pass(10 * kSecond);
  EXPECT_FALSE(IsBattleDecided());
}

int OwnedMines(PlayerId side) {
  int owned = 0;
  for (const LogicObjectBase& object : ObjectsOf(side)) {
    const auto* mine = ObjectAs<BuildingLogicObject>(&object);
    owned += mine && GetMineResourceKind(*mine).has_value();
  }
  return owned;
}

// The player's hero walks to the mine beside its start and wins it over, and from then on the
// side's gold rises; the computer, left to itself, wins a mine over too and earns from it.
TEST_F(SkirmishMap, BothSidesEarnFromTheirMines) {
  const Cell mine{9, 44};
  const Cell stand{12, 42};
  ASSERT_NE(MineNear(mine), nullptr);
  UnitLogicObject* hero = GetHeroUnit(0);
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(IssueUnitOrder(*hero, stand));
  const int before = GetSideSlot(0).stock.gold;
  game_.Pass(20 * kSecond);
  EXPECT_EQ(GetSideSlot(0).stock.gold, before) << "nothing earns yet";
  const Cell at = hero->GetObjectCell();
  EXPECT_LE(std::abs(at.x - stand.x) + std::abs(at.y - stand.y), 2);
  ASSERT_TRUE(StartUnitConversion(*hero, QueueMode::kReplace));
  game_.Pass(60 * kSecond);
  EXPECT_EQ(OwnedMines(0), 1);
  const int owned = GetSideSlot(0).stock.gold;
  EXPECT_GT(owned, before);
  game_.Pass(10 * kSecond);
  EXPECT_GT(GetSideSlot(0).stock.gold, owned);

  // Not for too long: a hero left alone by its mine is soon found by the computer's army.
  for (int waited = 0; waited < 180 && OwnedMines(1) == 0; waited += 5) game_.Pass(5 * kSecond);
  EXPECT_GE(OwnedMines(1), 1);
  EXPECT_GT(SumPlayerIncome(1, false, 1).amounts.gold, 0);
  EXPECT_FALSE(IsBattleDecided());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

bool IsOpenTile(Cell tile) {
  const PathCell& cell = ThePathGrid().GetPathCell(tile);
  return ThePathGrid().GetInterior().Contains(tile) && (cell.blocks & 1) == 0 &&
         (cell.occupant == nullptr || AsUnit(cell.occupant) != nullptr);
}

// Room for a keep and the first buildings around it: a square of open ground near the start.
bool HasRoomToBuildNear(Cell start) {
  constexpr int kRoom = 8;
  constexpr int kReach = 10;
  for (int y = start.y - kReach; y <= start.y + kReach - kRoom; ++y) {
    for (int x = start.x - kReach; x <= start.x + kReach - kRoom; ++x) {
      bool open = true;
      for (int dy = 0; dy < kRoom && open; ++dy) {
        for (int dx = 0; dx < kRoom && open; ++dx) open = IsOpenTile({x + dx, y + dy});
      }
      if (open) return true;
    }
  }
  return false;
}

// Steps over open ground from a tile to every other, -1 where it cannot go.
std::vector<int> StepsFrom(Cell from, int size) {
  std::vector<int> steps(static_cast<std::size_t>(size * size), -1);
  const auto index = [size](Cell tile) { return static_cast<std::size_t>(tile.y * size + tile.x); };
  std::deque<Cell> frontier{from};
  steps[index(from)] = 0;
  while (!frontier.empty()) {
    const Cell tile = frontier.front();
    frontier.pop_front();
    for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      const Cell next = tile + step;
      if (!IsOpenTile(next) || steps[index(next)] >= 0) continue;
      steps[index(next)] = steps[index(tile)] + 1;
      frontier.push_back(next);
    }
  }
  return steps;
}

// The fewest steps from a start to stand beside a building.
int StepsToBeside(const std::vector<int>& steps, const BuildingLogicObject& building, int size) {
  int fewest = -1;
  const Cell at = building.GetObjectCell();
  for (int y = at.y - 4; y <= at.y + 4; ++y) {
    for (int x = at.x - 4; x <= at.x + 4; ++x) {
      const Cell tile{x, y};
      if (!ThePathGrid().Contains(tile) || ThePathGrid().GetPathCell(tile).occupant != &building)
        continue;
      for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell next = tile + step;
        if (!ThePathGrid().Contains(next)) continue;
        const int taken = steps[static_cast<std::size_t>(next.y * size + next.x)];
        if (taken >= 0 && (fewest < 0 || taken < fewest)) fewest = taken;
      }
    }
  }
  return fewest;
}

struct MapCase {
  std::string_view name;
  int shops = 0;
};

// Each installed map, started as the set-up would with a computer on every other side: every hero
// takes the field, finds room for its keep, and can walk to every other start and every mine. A
// shop stands out on the common ground, about as far from every start, so that no side has it
// for free.
TEST(SkirmishMaps, EveryStartAndMineCanBeReached) {
  for (const auto& [name, shops] :
       {MapCase{"Twin Fords"}, MapCase{"Bramble Gate"}, MapCase{"Harrowmere"},
        MapCase{"Three Wells"}, MapCase{"Quarter Moot", 1}, MapCase{"Oxbow March", 1},
        MapCase{"Greywold Reach"}, MapCase{"Sixfold Crown"}, MapCase{"Windworn Oases"},
        MapCase{"Wintermere Tarns"}}) {
    SCOPED_TRACE(name);
    GameDriver game;
    ASSERT_TRUE(game.Start());
    HeroRecord hero;
    hero.name = hero.fileName = "Aldric";
    ApplyRaceToHeroRecord(Race::kKnight, hero);
    SetCurrentHero(hero);
    const std::optional<ScenarioHeader> header = ReadScenarioFileHeader(name);
    ASSERT_TRUE(header);
    BattleLineUp lineUp;
    for (PlayerId side = 0; side < header->playerCount; ++side) {
      lineUp.sides[side].present = true;
      lineUp.sides[side].colour = side;
      lineUp.sides[side].computerLevel = 1;
      lineUp.computerLed[side] = side > 0;
    }
    lineUp.playerCount = header->playerCount;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle(name));
    game.Pass(500);
    ProcessCreationQueues();

    const int size = header->mapWidth;
    std::vector<bool> reached(static_cast<std::size_t>(size * size));
    const auto index = [size](Cell tile) {
      return static_cast<std::size_t>(tile.y * size + tile.x);
    };
    std::vector<Cell> frontier{GetSideSlot(0).start};
    reached[index(frontier.front())] = true;
    while (!frontier.empty()) {
      const Cell tile = frontier.back();
      frontier.pop_back();
      for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell next = tile + step;
        if (!IsOpenTile(next) || reached[index(next)]) continue;
        reached[index(next)] = true;
        frontier.push_back(next);
      }
    }
    // Most of the land is open, but woods, water and mines stand in the way somewhere.
    const auto open = std::ranges::count(reached, true);
    EXPECT_GT(open, size * size / 2);
    EXPECT_LT(open, size * size * 95 / 100);
    for (PlayerId side = 0; side < header->playerCount; ++side) {
      SCOPED_TRACE(side);
      EXPECT_NE(GetHeroUnit(side), nullptr);
      EXPECT_TRUE(reached[index(GetSideSlot(side).start)]);
      EXPECT_TRUE(HasRoomToBuildNear(GetSideSlot(side).start));
    }
    int mines = 0;
    for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
      const auto* mine = ObjectAs<BuildingLogicObject>(&object);
      if (mine == nullptr) continue;
      ++mines;
      // Some tile beside the mine is open ground that the first hero can reach.
      const Cell at = object.GetObjectCell();
      bool beside = false;
      for (int y = at.y - 4; y <= at.y + 4; ++y) {
        for (int x = at.x - 4; x <= at.x + 4; ++x) {
          const Cell tile{x, y};
          if (!ThePathGrid().Contains(tile) || ThePathGrid().GetPathCell(tile).occupant != mine)
            continue;
          for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const Cell next = tile + step;
            beside |= ThePathGrid().Contains(next) && reached[index(next)];
          }
        }
      }
      EXPECT_TRUE(beside) << at.x << ", " << at.y;
    }
    EXPECT_GE(mines, 5);

    int shopsFound = 0;
    for (BuildingLogicObject& shop : BuildingsOf(kNeutralPlayer)) {
      if (!IsBuildingShop(shop.typeIndex)) continue;
      ++shopsFound;
      std::vector<int> steps;
      for (PlayerId side = 0; side < header->playerCount; ++side) {
        steps.push_back(StepsToBeside(StepsFrom(GetSideSlot(side).start, size), shop, size));
      }
      const auto [nearest, furthest] = std::ranges::minmax(steps);
      std::string shown;
      for (int taken : steps) shown += " " + std::to_string(taken);
      EXPECT_GE(nearest, size / 4) << "steps from each start:" << shown;
      EXPECT_LE(furthest * 100, nearest * 115) << "steps from each start:" << shown;
    }
    EXPECT_EQ(shopsFound, shops);
    DeleteBattleWorld(SpriteBankFate::kDelete);
  }
}

}  // namespace
}  // namespace kv
