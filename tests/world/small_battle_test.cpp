// One small battle on the river map, played through the commands that the mouse and the panels
// give: every rule of the world at work together, and the same again after a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/command_state.h"
#include "battle/input/game_command.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/slot_actions.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/object_removal.h"
#include "data/placement.h"
#include "data/research/research.h"
#include "data/sides/income_schedule.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "scenario/saved_games/saved_game.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/buildings/towers.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/orders/formations.h"
#include "world/orders/order_intake.h"
#include "world/paths/mover.h"
#include "world/paths/path_grid.h"
#include "world/paths/sector_graph.h"
#include "world/units/experience.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;

constexpr FourCc kPeasant = "AHBX"_cc;
constexpr FourCc kManAtArms = "AHKX"_cc;
constexpr FourCc kLancer = "AHDX"_cc;
constexpr FourCc kKnightLord = "AHHX"_cc;
constexpr FourCc kGrunt = "AOIX"_cc;
constexpr FourCc kGoblin = "AOSX"_cc;
constexpr FourCc kBarracks = "BPKB"_cc;
constexpr FourCc kWatchtower = "BWTC"_cc;
constexpr FourCc kOrcWatchtower = "BWTO"_cc;
constexpr FourCc kOrcOutpost = "BPOB"_cc;  // It shelters one.
constexpr FourCc kEnemyCamp = "BPOH"_cc;   // It takes nobody in.
constexpr FourCc kGoldMine = "BRG0"_cc;
constexpr FourCc kTemperedBlades = "PWE0"_cc;  // Every soldier on foot strikes 5 harder.

// The map's middle mine, on the ford, and its yield of gold each step of income.
constexpr Cell kFordMine{32, 32};
constexpr int kFordMineRate = 6;

std::vector<Cell> Sorted(std::vector<Cell> cells) {
  std::ranges::sort(cells, {}, [](Cell cell) { return std::pair(cell.y, cell.x); });
  return cells;
}

struct ObjectSnapshot {
  FourCc code;
  PlayerId owner = 0;
  Cell cell;
  int hitPoints = 0;
  int orders = 0;
  int experience = 0;
  int percentMade = 0;  // Of a building's production, or a hero's conversion.

  bool operator==(const ObjectSnapshot&) const = default;
};

// What can be compared of a battle between two worlds.
struct BattleSnapshot {
  std::map<int, ObjectSnapshot> objects;  // By id.
  std::vector<ResourceAmounts> stocks;
  std::vector<bool> researched;
  int clock = 0;

  bool operator==(const BattleSnapshot&) const = default;
};

BattleSnapshot TakeSnapshot() {
  BattleSnapshot snapshot;
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (const LogicObjectBase& object : ObjectsOf(owner)) {
      if (object.GetObjectId() == kNoObject || object.GetHitPoints() <= 0) continue;
      ObjectSnapshot one{object.GetObjectCode(), owner, object.GetObjectCell(),
                         object.GetHitPoints()};
      if (const UnitLogicObject* unit = AsUnit(&object)) {
        one.orders = unit->orders.Count();
        one.experience = GetUnitExperience(*unit);
        one.percentMade = GetUnitConversionPercent(*unit);
      }
      if (const BuildingLogicObject* building = AsBuilding(&object)) {
        one.orders = building->productionQueue.Count();
        one.percentMade = building->record.production.percent;
      }
      snapshot.objects[static_cast<int>(object.GetObjectId())] = one;
    }
    snapshot.stocks.push_back(GetSideSlot(owner).stock);
    snapshot.researched.push_back(HasResearch(owner, kTemperedBlades));
  }
  snapshot.clock = GetGameClock();
  return snapshot;
}

// How far two worlds may drift apart. The dice are not saved, nor how far each animation has
// run, so after a load the blows of a fight land a little apart in time.
struct Leeway {
  int steps = 1;  // A walking unit takes up its walk again from its cell, so it may be one ahead.
  // Once blows have fallen apart in time, the wounds of those still fighting are whatever blows
  // have landed so far: then only who stands, for whom and where is compared, not how hurt.
  bool compareWounds = true;
};

void ExpectSameBattle(const BattleSnapshot& actual, const BattleSnapshot& expected,
                      const Leeway& leeway = {}) {
  EXPECT_EQ(actual.researched, expected.researched);
  EXPECT_EQ(actual.objects.size(), expected.objects.size());
  for (const auto& [id, object] : expected.objects) {
    SCOPED_TRACE(object.code.Text() + " " + std::to_string(id));
    EXPECT_TRUE(actual.objects.contains(id));
    if (!actual.objects.contains(id)) continue;
    const ObjectSnapshot& found = actual.objects.at(id);
    EXPECT_EQ(found.owner, object.owner);
    EXPECT_LE(StepsBetween(found.cell, object.cell), leeway.steps);
    EXPECT_EQ(found.percentMade, object.percentMade);
    if (leeway.compareWounds) {
      EXPECT_EQ(found.hitPoints, object.hitPoints);
      EXPECT_EQ(found.experience, object.experience);
      EXPECT_EQ(found.orders, object.orders);
    }
  }
}

// Who is where, for a failure's message.
std::string DescribeUnits() {
  std::string text;
  for (const PlayerId owner : {kPerson, kEnemy}) {
    for (const UnitLogicObject& unit : UnitsOf(owner)) {
      const Cell cell = unit.GetObjectCell();
      text += unit.GetObjectCode().Text() + " at " + std::to_string(cell.x) + "," +
              std::to_string(cell.y) + " with " + std::to_string(unit.GetHitPoints()) + "\n";
    }
  }
  return text;
}

class SmallBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero({.name = "Brannoc"});
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
    lineUp.sides[kEnemy].race = Race::kOrc;
    lineUp.sides[kEnemy].colour = 1;
    lineUp.sides[kEnemy].computerLevel = 1;
    lineUp.computerLed[kEnemy] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    // The computer's hero would settle every fight here alone.
    std::vector<UnitLogicObject*> heroes;
    for (UnitLogicObject& unit : UnitsOf(kEnemy)) {
      if (unit.IsHero()) heroes.push_back(&unit);
    }
    for (UnitLogicObject* hero : heroes) RemoveObjectPair(hero, &hero->GetDisplayObject());
    // The enemy keeps a camp in its far corner, or the battle would already be won.
    Place(kEnemyCamp, kEnemy, {56, 60});
    EditSideSlot(kPerson).stock = {.gold = 900, .metal = 900, .crystal = 900, .stone = 900};
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
    game_.Pass(50);
    ProcessCreationQueues();
  }

  // The side's own hero, as a scenario gives it.
  void PlaceHero(FourCc code, PlayerId owner, Cell tile) {
    UnitRecord record = InitUnitFromType(owner, code);
    record.isHero = true;
    RequestCreateUnit(code, TileToWorldPixelCentre(tile), record);
    game_.Pass(50);
    ProcessCreationQueues();
  }

  static std::vector<UnitLogicObject*> Units(PlayerId owner, FourCc code) {
    std::vector<UnitLogicObject*> found;
    for (UnitLogicObject& unit : UnitsOf(owner)) {
      if (unit.GetObjectCode() == code && unit.IsObjectAlive()) found.push_back(&unit);
    }
    return found;
  }
  static BuildingLogicObject* Building(PlayerId owner, FourCc code) {
    for (BuildingLogicObject& building : BuildingsOf(owner)) {
      if (building.GetObjectCode() == code) return &building;
    }
    return nullptr;
  }

  // As a click on the first and shift-clicks on the rest.
  static void SelectAll(const std::vector<UnitLogicObject*>& units) {
    ExecuteGameCommand({.kind = CommandKind::kDeselect});
    for (std::size_t i = 0; i < units.size(); ++i) {
      ExecuteGameCommand(
          {.kind = i == 0 ? CommandKind::kSelect : CommandKind::kToggleSelect, .object = units[i]});
    }
    ASSERT_EQ(CountSelectedObjects(), static_cast<int>(units.size()));
  }

  // Lets time pass a second at a time until the test holds, for at most the given seconds.
  template <class Test>
  bool PassUntil(int seconds, Test test) {
    for (int second = 0; second < seconds; ++second) {
      if (test()) return true;
      game_.Pass(1000);
    }
    return test();
  }

  GameDriver game_;
};

// The river's northern arm lies between the two clearings; the group goes round its southern end.
TEST_F(SmallBattle, AGroupWalksRoundTheRiverInFormation) {
  for (const Cell tile : {Cell{16, 8}, Cell{16, 11}, Cell{19, 8}, Cell{19, 11}})
    Place(kManAtArms, kPerson, tile);
  const std::vector<UnitLogicObject*> group = Units(kPerson, kManAtArms);
  ASSERT_EQ(group.size(), 4u);
  SelectAll(group);
  ChooseFormation(static_cast<int>(Formation::kBlock));
  game_.Pass(3000);

  const Cell goal{52, 10};
  ExecuteGameCommand({.kind = CommandKind::kMove, .cell = goal});
  int furthestSouth = 0;
  int widestSpread = 0;
  ASSERT_TRUE(PassUntil(90, [&] {
    int arrived = 0;
    int lowX = 99, highX = 0, lowY = 99, highY = 0;
    for (const UnitLogicObject* unit : group) {
      const Cell cell = unit->GetObjectCell();
      furthestSouth = std::max(furthestSouth, cell.y);
      lowX = std::min(lowX, cell.x), highX = std::max(highX, cell.x);
      lowY = std::min(lowY, cell.y), highY = std::max(highY, cell.y);
      if (unit->IsObjectIdle() && StepsBetween(cell, goal) <= 2) ++arrived;
    }
    widestSpread = std::max({widestSpread, highX - lowX, highY - lowY});
    return arrived == 4;
  }));
  // The water reaches down to row 21.
  EXPECT_GE(furthestSouth, 22);
  EXPECT_LE(widestSpread, 8) << "the group kept together on the way";

  // It takes its stand in the shape that the leader's formation and facing give.
  const UnitLogicObject& leader = *group.front();
  EXPECT_EQ(leader.formation, Formation::kBlock);
  const std::vector<Cell> slots =
      ComputeFormationPositions(leader.formation, leader.formationFacing, 4, goal);
  std::vector<Cell> stood;
  for (const UnitLogicObject* unit : group) stood.push_back(unit->GetObjectCell());
  EXPECT_EQ(Sorted(stood), Sorted(slots));
}

TEST_F(SmallBattle, APeasantPutsUpABarracks) {
  Place(kPeasant, kPerson, {14, 30});
  UnitLogicObject* peasant = Units(kPerson, kPeasant).at(0);
  const int gold = GetSideSlot(kPerson).stock.gold;
  // The build menu arms the placement, and the click on the map places it.
  SelectAll({peasant});
  SetPendingCommandMode(PointerMode::kPlaceBuilding, kBarracks);
  const Cell site{22, 34};
  ExecuteGameCommand({.kind = CommandKind::kPlaceBuilding, .object = peasant, .cell = site});

  ASSERT_TRUE(PassUntil(30, [&] { return Building(kPerson, kBarracks) != nullptr; }));
  const BuildingLogicObject* barracks = Building(kPerson, kBarracks);
  EXPECT_LT(GetSideSlot(kPerson).stock.gold, gold) << "the site is paid for";
  EXPECT_TRUE(barracks->construction.active);
  EXPECT_LT(barracks->GetHitPoints(), barracks->GetMaxHitPoints());
  EXPECT_TRUE(peasant->IsObjectStowed()) << "the builder works inside the site";

  ASSERT_TRUE(PassUntil(300, [&] { return !barracks->construction.active; }));
  // The site decays a little until its builder reaches it, and then gains its whole strength.
  EXPECT_GT(barracks->GetHitPoints(), barracks->GetMaxHitPoints() * 9 / 10);
  EXPECT_EQ(barracks->construction.percent, 100);
  game_.Pass(2000);
  EXPECT_FALSE(peasant->IsObjectStowed()) << "the builder comes out when it is done";
}

TEST_F(SmallBattle, ABarracksTrainsAManAtArmsAndResearchesSharperBlades) {
  Place(kBarracks, kPerson, {22, 34});
  BuildingLogicObject* barracks = Building(kPerson, kBarracks);
  ASSERT_NE(barracks, nullptr);
  // As the production panel's buttons ask for them: the soldier first, the research after it.
  QueueBuildingProduction(kPerson, barracks->GetObjectId(), kManAtArms);
  QueueBuildingProduction(kPerson, barracks->GetObjectId(), kTemperedBlades);
  EXPECT_TRUE(IsBuildingProducing(*barracks));
  EXPECT_EQ(barracks->productionQueue.Count(), 1);

  ASSERT_TRUE(PassUntil(120, [&] { return !Units(kPerson, kManAtArms).empty(); }));
  const UnitLogicObject* soldier = Units(kPerson, kManAtArms).front();
  EXPECT_LE(StepsBetween(soldier->GetObjectCell(), barracks->GetObjectCell()), 8);
  const int plainDamage = soldier->GetAttackValues(StatKind::kEffective).damage;
  EXPECT_FALSE(HasResearch(kPerson, kTemperedBlades));
  EXPECT_TRUE(IsBuildingProducing(*barracks)) << "the research follows";

  ASSERT_TRUE(PassUntil(300, [&] { return HasResearch(kPerson, kTemperedBlades); }));
  EXPECT_FALSE(HasResearch(kEnemy, kTemperedBlades));
  EXPECT_EQ(soldier->GetAttackValues(StatKind::kEffective).damage, plainDamage + 5);
  game_.Pass(1000);
  EXPECT_FALSE(IsBuildingProducing(*barracks));
  EXPECT_EQ(Units(kPerson, kManAtArms).size(), 1u);
}

TEST_F(SmallBattle, TwoArmiesFightToTheDeathAndTheSurvivorsGainLevels) {
  // Five kills make a level; thirteen among three soldiers give one of them five at least.
  for (int row = 0; row < 3; ++row) Place(kLancer, kPerson, {20, 27 + 3 * row});
  for (int row = 0; row < 13; ++row) Place(kGoblin, kEnemy, {27 + row % 2 * 2, 24 + 2 * row / 2});
  const std::vector<UnitLogicObject*> army = Units(kPerson, kLancer);
  ASSERT_EQ(army.size(), 3u);
  ASSERT_EQ(Units(kEnemy, kGoblin).size(), 13u);
  std::map<ObjectId, int> levels;
  for (const UnitLogicObject* unit : army) levels[unit->GetObjectId()] = GetUnitLevel(*unit);

  SelectAll(army);
  ExecuteGameCommand({.kind = CommandKind::kAttackMove, .cell = {27, 30}});
  // Whoever runs for home is hunted down with a click on it.
  ASSERT_TRUE(PassUntil(240, [] {
    const std::vector<UnitLogicObject*> left = Units(kEnemy, kGoblin);
    if (left.empty()) return true;
    if (CountSelectedObjects() > 0 && left.size() < 3) {
      ExecuteGameCommand({.kind = CommandKind::kAttack, .object = left.front()});
    }
    return false;
  })) << DescribeUnits();
  for (const UnitLogicObject& unit : UnitsOf(kEnemy)) {
    EXPECT_FALSE(unit.IsObjectAlive()) << unit.GetObjectCode().Text();
  }

  const std::vector<UnitLogicObject*> survivors = Units(kPerson, kLancer);
  ASSERT_FALSE(survivors.empty());
  ASSERT_EQ(survivors.size(), 3u);
  bool anyRose = false;
  for (const UnitLogicObject* unit : survivors) {
    const int before = levels.at(unit->GetObjectId());
    EXPECT_GE(GetUnitLevel(*unit), before);
    anyRose = anyRose || GetUnitLevel(*unit) > before;
  }
  EXPECT_TRUE(anyRose) << "the blows that killed were worth a level";
  // The fight is over: nobody is left chasing what is gone.
  game_.Pass(3000);
  for (const UnitLogicObject* unit : survivors) {
    EXPECT_EQ(unit->currentTarget, nullptr);
  }
}

TEST_F(SmallBattle, AGarrisonedWatchtowerShoots) {
  Place(kWatchtower, kPerson, {20, 30});
  Place(kManAtArms, kPerson, {16, 30});
  BuildingLogicObject* tower = Building(kPerson, kWatchtower);
  ASSERT_NE(tower, nullptr);
  UnitLogicObject* guard = Units(kPerson, kManAtArms).at(0);

  SelectAll({guard});
  ExecuteGameCommand(
      {.kind = CommandKind::kGarrison, .target = tower, .cell = tower->GetObjectCell()});
  ASSERT_TRUE(PassUntil(30, [&] { return guard->IsObjectStowed(); }));
  EXPECT_EQ(tower->garrison.count, 1);
  EXPECT_EQ(tower->garrison.ids[0], guard->GetObjectId());

  // A grunt comes within the tower's seven tiles.
  Place(kGrunt, kEnemy, {25, 30});
  UnitLogicObject* grunt = Units(kEnemy, kGrunt).at(0);
  const int hitPoints = grunt->GetHitPoints();
  ASSERT_TRUE(PassUntil(20, [&] { return GetTowerTarget(*tower) == grunt; }));
  ASSERT_TRUE(
      PassUntil(20, [&] { return grunt->GetHitPoints() < hitPoints || !grunt->IsObjectAlive(); }));
  EXPECT_TRUE(guard->IsObjectStowed()) << "the shots are the tower's";
}

// The hero stands by the ford's mine until it is won over; peasants then work in it, and each
// step of income pays its rate and a piece for each worker.
TEST_F(SmallBattle, AHeroConvertsTheFordMineWhichThenPays) {
  BuildingLogicObject* mine = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(kNeutralPlayer)) {
    if (building.GetObjectCell() == kFordMine) mine = &building;
  }
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->GetObjectCode(), kGoldMine);
  ASSERT_EQ(mine->record.rates.gold, kFordMineRate);
  PlaceHero(kKnightLord, kPerson, {29, 29});
  UnitLogicObject* hero = Units(kPerson, kKnightLord).at(0);
  SelectAll({hero});
  ReplanHeroOrder();  // The conversion button.
  ASSERT_TRUE(hero->conversion.running);
  const int seconds = (hero->conversion.end - hero->conversion.start) / 1000;
  game_.Pass(seconds * 1000 / 2);
  EXPECT_EQ(mine->GetObjectOwner(), kNeutralPlayer);
  EXPECT_GT(GetUnitConversionPercent(*hero), 30);
  ASSERT_TRUE(PassUntil(seconds, [&] { return mine->GetObjectOwner() == kPerson; }));
  EXPECT_FALSE(hero->conversion.running);

  for (const Cell tile : {Cell{27, 34}, Cell{27, 36}}) Place(kPeasant, kPerson, tile);
  const std::vector<UnitLogicObject*> peasants = Units(kPerson, kPeasant);
  SelectAll(peasants);
  ExecuteGameCommand({.kind = CommandKind::kWorkInMine, .target = mine, .cell = kFordMine});
  ASSERT_TRUE(PassUntil(30, [&] { return mine->garrison.count == 2; }));

  // Four whole periods of income, of two steps each; the local side's comes in instalments.
  game_.Pass(kIncomePeriod);
  const int before = GetSideSlot(kPerson).stock.gold;
  const int deposit = mine->record.deposits.gold;
  game_.Pass(4 * kIncomePeriod);
  const int perPeriod = 2 * kFordMineRate + 2;
  EXPECT_NEAR(GetSideSlot(kPerson).stock.gold - before, 4 * perPeriod, perPeriod);
  EXPECT_EQ(deposit - mine->record.deposits.gold, 4 * perPeriod);
}

// A conversion wins over only what may change hands: of the enemy's buildings beside the hero,
// the watchtower and the manned outpost stay the enemy's, while its barracks goes over.
TEST_F(SmallBattle, AHeroConversionSparesTowersAndMannedBuildings) {
  Place(kOrcWatchtower, kEnemy, {26, 27});
  Place(kOrcOutpost, kEnemy, {30, 25});
  Place(kBarracks, kEnemy, {25, 32});
  Place(kGrunt, kEnemy, {50, 50});
  BuildingLogicObject* tower = Building(kEnemy, kOrcWatchtower);
  BuildingLogicObject* outpost = Building(kEnemy, kOrcOutpost);
  BuildingLogicObject* barracks = Building(kEnemy, kBarracks);
  ASSERT_TRUE(tower && outpost && barracks);
  tower->record.attack = {};  // It holds its fire, or the hero would not live to the end.
  GarrisonUnit(*outpost, *Units(kEnemy, kGrunt).at(0));
  ASSERT_EQ(outpost->garrison.count, 1);

  PlaceHero(kKnightLord, kPerson, {29, 29});
  UnitLogicObject* hero = Units(kPerson, kKnightLord).at(0);
  SelectAll({hero});
  ReplanHeroOrder();  // The conversion button.
  ASSERT_TRUE(hero->conversion.running);
  const int seconds = (hero->conversion.end - hero->conversion.start) / 1000;
  ASSERT_TRUE(PassUntil(seconds + 2, [&] { return barracks->GetObjectOwner() == kPerson; }));
  EXPECT_FALSE(hero->conversion.running);
  EXPECT_EQ(tower->GetObjectOwner(), kEnemy);
  EXPECT_EQ(outpost->GetObjectOwner(), kEnemy);
}

// Saved in the middle of it all, with a fight, a training, a research and a conversion under way,
// the battle comes back as it was and goes on as it would have without the save.
TEST_F(SmallBattle, ABattleSavedInTheMiddleOfItAllGoesOnTheSameWay) {
  constexpr int kPlayedOnMs = 20'000;
  Place(kBarracks, kPerson, {14, 40});
  BuildingLogicObject* barracks = Building(kPerson, kBarracks);
  ASSERT_NE(barracks, nullptr);
  QueueBuildingProduction(kPerson, barracks->GetObjectId(), kTemperedBlades);
  QueueBuildingProduction(kPerson, barracks->GetObjectId(), kManAtArms);
  PlaceHero(kKnightLord, kPerson, {29, 29});
  SelectAll(Units(kPerson, kKnightLord));
  ReplanHeroOrder();
  for (int row = 0; row < 3; ++row) Place(kLancer, kPerson, {20, 14 + 3 * row});
  for (int row = 0; row < 6; ++row) Place(kGoblin, kEnemy, {26 + row % 2 * 2, 14 + row});
  SelectAll(Units(kPerson, kLancer));
  ExecuteGameCommand({.kind = CommandKind::kAttackMove, .cell = {27, 16}});
  game_.Pass(2500);

  ASSERT_TRUE(SaveGameToFile());
  const BattleSnapshot saved = TakeSnapshot();
  // The dice are not part of a saved game: both ways on start from the same throw.
  const std::uint32_t diceLow = GetRandomStateLow();
  const std::uint32_t diceHigh = GetRandomStateHigh();
  ASSERT_EQ(saved.objects.at(static_cast<int>(barracks->GetObjectId())).orders, 1);
  ASSERT_GT(barracks->record.production.percent, 0);
  ASSERT_TRUE(Units(kPerson, kKnightLord).at(0)->conversion.running);
  const std::size_t goblinsLeft = Units(kEnemy, kGoblin).size();
  ASSERT_GT(goblinsLeft, 1u) << "the fight is still on";
  game_.Pass(kPlayedOnMs);
  const BattleSnapshot playedOn = TakeSnapshot();
  ASSERT_NE(playedOn, saved);
  ASSERT_TRUE(Units(kEnemy, kGoblin).empty()) << "the fight was fought out";

  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  const BattleSnapshot loaded = TakeSnapshot();
  SeedRandom(diceLow, diceHigh);
  EXPECT_EQ(loaded.clock, saved.clock);
  {
    SCOPED_TRACE("as loaded");
    EXPECT_EQ(loaded.stocks, saved.stocks);
    ExpectSameBattle(loaded, saved);
  }
  game_.Pass(kPlayedOnMs);
  SCOPED_TRACE("played on");
  const BattleSnapshot replayed = TakeSnapshot();
  EXPECT_EQ(replayed.stocks, playedOn.stocks);
  ExpectSameBattle(replayed, playedOn, {.steps = 3, .compareWounds = false});
}

// Hopeless orders: none of them may hang the game or leave anything pointing at what is gone.

TEST_F(SmallBattle, AUnitWalledInOnItsPatrolPacesInsideWithItsLegs) {
  Place(kManAtArms, kPerson, {20, 40});
  UnitLogicObject* soldier = Units(kPerson, kManAtArms).at(0);
  const Cell home = soldier->GetObjectCell();
  const std::vector<Cell> route{home + Cell{6, 0}, home};
  ASSERT_TRUE(SetUnitPatrolRoute(*soldier, route));
  // A rockfall closes round it before it takes a step.
  const CellRect ring{home.x - 2, home.y - 2, 5, 5};
  for (int y = ring.y; y < ring.y + ring.height; ++y) {
    for (int x = ring.x; x < ring.x + ring.width; ++x) {
      if (std::abs(x - home.x) == 2 || std::abs(y - home.y) == 2)
        ThePathGrid().SetTerrain({x, y}, terrain_kind::kRock, true);
    }
  }
  ThePathGrid().MarkTerrainBlocks();
  RebuildSectorsInRect(ring);

  // Each leg is walked as near as the rock lets it, so the soldier paces inside the ring for as
  // long as it lasts: a minute of that must neither hang the game nor lose the legs.
  game_.Pass(60'000);
  EXPECT_LE(StepsBetween(soldier->GetObjectCell(), home), 1);
  EXPECT_EQ(soldier->orders.Count(), 2) << "it keeps its legs for when the way opens";
  // A move out of the ring is as hopeless.
  SelectAll({soldier});
  ExecuteGameCommand({.kind = CommandKind::kMove, .cell = {50, 40}});
  game_.Pass(5000);
  EXPECT_LE(StepsBetween(soldier->GetObjectCell(), home), 1);
}

TEST_F(SmallBattle, AHeroWalledInOnItsWayToAVisitGivesItUp) {
  Place(kWatchtower, kPerson, {40, 30});
  PlaceHero(kKnightLord, kPerson, {20, 40});
  BuildingLogicObject* tower = Building(kPerson, kWatchtower);
  UnitLogicObject* hero = Units(kPerson, kKnightLord).at(0);
  const Cell home = hero->GetObjectCell();
  const CellRect ring{home.x - 2, home.y - 2, 5, 5};
  for (int y = ring.y; y < ring.y + ring.height; ++y) {
    for (int x = ring.x; x < ring.x + ring.width; ++x) {
      if (std::abs(x - home.x) == 2 || std::abs(y - home.y) == 2)
        ThePathGrid().SetTerrain({x, y}, terrain_kind::kRock, true);
    }
  }
  ThePathGrid().MarkTerrainBlocks();
  RebuildSectorsInRect(ring);

  ASSERT_TRUE(OrderHeroVisitShop(*hero, *tower, QueueMode::kReplace));
  // It walks as near as the rock lets it; once nothing is left to walk, the visit is over.
  game_.Pass(10'000);
  EXPECT_TRUE(hero->IsObjectIdle());
  EXPECT_TRUE(hero->orders.IsEmpty());
  EXPECT_FALSE(hero->shopVisited);
  EXPECT_LE(StepsBetween(hero->GetObjectCell(), home), 1);
}

TEST_F(SmallBattle, OrdersAgainstATargetThatHasGoneEnd) {
  Place(kWatchtower, kPerson, {20, 30});
  Place(kManAtArms, kPerson, {16, 30});
  for (int row = 0; row < 3; ++row) Place(kLancer, kPerson, {14, 34 + 3 * row});
  BuildingLogicObject* tower = Building(kPerson, kWatchtower);
  UnitLogicObject* guard = Units(kPerson, kManAtArms).at(0);
  SelectAll({guard});
  ExecuteGameCommand(
      {.kind = CommandKind::kGarrison, .target = tower, .cell = tower->GetObjectCell()});
  ASSERT_TRUE(PassUntil(30, [&] { return guard->IsObjectStowed(); }));

  Place(kGrunt, kEnemy, {25, 30});
  UnitLogicObject* grunt = Units(kEnemy, kGrunt).at(0);
  const ObjectId gruntId = grunt->GetObjectId();
  const std::vector<UnitLogicObject*> lancers = Units(kPerson, kLancer);
  SelectAll(lancers);
  ExecuteGameCommand({.kind = CommandKind::kAttack, .object = grunt});
  ExecuteGameCommand({.kind = CommandKind::kDeselect});
  ExecuteGameCommand({.kind = CommandKind::kSelect, .object = tower});
  ExecuteGameCommand({.kind = CommandKind::kDesignateTarget, .object = grunt});
  // Shots are in the air and the lancers on their way when it is taken off the field.
  ASSERT_TRUE(PassUntil(20, [&] { return GetTowerTarget(*tower) == grunt; }));
  game_.Pass(600);
  RemoveObjectPair(grunt, &grunt->GetDisplayObject());
  ASSERT_EQ(FindObjectById(gruntId), nullptr);

  game_.Pass(5000);
  EXPECT_EQ(GetTowerTarget(*tower), nullptr);
  for (const UnitLogicObject* lancer : lancers) {
    EXPECT_EQ(lancer->currentTarget, nullptr);
    EXPECT_TRUE(lancer->IsObjectIdle());
    for (const UnitOrder& order : lancer->orders) EXPECT_NE(order.targetId, gruntId);
  }
}

// The battle holds as many units as the pool has places; one more is simply not made.
TEST_F(SmallBattle, WithEveryUnitPlaceTakenTheNextUnitIsNotMade) {
  std::vector<Cell> open;
  const PathGrid& grid = ThePathGrid();
  for (int y = 2; y < grid.GetPathGridHeight() - 2; ++y) {
    for (int x = 2; x < 27; ++x) {
      if (grid.GetTerrainMoveKind({x, y}) == 0) open.push_back({x, y});
    }
  }
  const int wanted = kMaxUnits - CountLogicObjects(ObjectKind::kUnit);
  ASSERT_GE(static_cast<int>(open.size()), wanted);
  for (int i = 0; i < wanted; ++i) {
    RequestCreateUnit(kPeasant, TileToWorldPixelCentre(open[i]),
                      InitUnitFromType(kPerson, kPeasant));
  }
  game_.Pass(50);
  ProcessCreationQueues();
  ASSERT_EQ(CountLogicObjects(ObjectKind::kUnit), kMaxUnits);
  const std::size_t peasants = Units(kPerson, kPeasant).size();

  Place(kManAtArms, kPerson, {40, 30});
  EXPECT_TRUE(Units(kPerson, kManAtArms).empty());
  EXPECT_EQ(CountLogicObjects(ObjectKind::kUnit), kMaxUnits);
  // The whole crowd is sent across the ford at once.
  ExecuteGameCommand({.kind = CommandKind::kSelectInArea,
                      .area = {0, 0, 27 * kTileSize.width, 64 * kTileSize.height}});
  ASSERT_GT(CountSelectedObjects(), 0);
  ExecuteGameCommand({.kind = CommandKind::kMove, .cell = {50, 30}});
  game_.Pass(3000);
  EXPECT_EQ(Units(kPerson, kPeasant).size(), peasants);

  // A place given back is taken again.
  UnitLogicObject* one = Units(kPerson, kPeasant).back();
  RemoveObjectPair(one, &one->GetDisplayObject());
  game_.Pass(100);
  Place(kManAtArms, kPerson, {40, 30});
  EXPECT_EQ(Units(kPerson, kManAtArms).size(), 1u);
}

}  // namespace
}  // namespace kv
