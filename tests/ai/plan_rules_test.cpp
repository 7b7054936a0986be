// Rules of the strategic player that a whole battle shows only by chance: the claims that jobs
// give back, the Undead chain's rates and the elves' count of workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/race_ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/object_cost.h"
#include "data/research/research.h"
#include "data/sides/availability_table.h"
#include "data/sides/side_resources.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/orders/unit_order.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {

// Reaches into a player for the rules under test.
class StrategicAiPlayerTestAccess {
 public:
  static UnitWant& Unit(StrategicAiPlayer& player, FourCc code) {
    return player.unitWants_[player.FindUnitWantIndex(code)];
  }
  static BuildingWant& Building(StrategicAiPlayer& player, FourCc code) {
    return player.buildingWants_[player.FindBuildingWantIndex(code)];
  }
  static void Release(StrategicAiPlayer& player, WorkerJob& job) { player.ReleaseJob(job); }
  static bool Claim(StrategicAiPlayer& player, WorkerJob& job) { return player.ClaimWant(job); }
  static std::list<MineRecord>& Mines(StrategicAiPlayer& player) { return player.mines_; }
  static MineCensus& Census(StrategicAiPlayer& player) { return player.census_; }
  static void CountUnits(StrategicAiPlayer& player) { player.CountOwnUnits(); }
  static void PeriodicPlan(StrategicAiPlayer& player) { player.PeriodicPlan(); }
  static void CombineChainRates(UndeadAiPlayer& player) { player.CombineChainRates(); }
  static ResearchWant& Research(StrategicAiPlayer& player, FourCc code) {
    return player.researchWants_[player.FindResearchWantIndex(code)];
  }
  static void ResearchPass(StrategicAiPlayer& player) { player.ResearchPass(); }
  static void ChooseEnemy(StrategicAiPlayer& player) { player.ChooseEnemy(); }
  static void CheckHeroRetreat(StrategicAiPlayer& player) { player.CheckHeroRetreat(); }
  static void WorkerPass(StrategicAiPlayer& player) { player.WorkerPass(); }
  static void FindSafeBasePoint(StrategicAiPlayer& player) {
    static_cast<void>(player.FindSafeBasePoint());
  }
};

namespace {

using Access = StrategicAiPlayerTestAccess;
constexpr PlayerId kComputer = 1;

class PlanRules : public ::testing::Test {
 protected:
  void Start(Race race, int level) {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].race = race;
    lineUp.sides[kComputer].computerLevel = level;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    player_ = CreateRaceAiPlayer(race, kComputer);
    player_->SetAiPersonalityFile({});
  }
  void TearDown() override {
    player_.reset();
    DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  GameDriver game_;
  std::unique_ptr<StrategicAiPlayer> player_;
};

// A job gives back what it claimed and nothing more, and no counter goes below nothing.
TEST_F(PlanRules, AJobGivesBackOnlyItsOwnClaim) {
  Start(Race::kKnight, 4);
  UnitWant& peasant = Access::Unit(*player_, "AHBX"_cc);
  BuildingWant& barracks = Access::Building(*player_, "BPKB"_cc);

  WorkerJob trained{.kind = JobKind::kProduce, .objectId = ObjectId{10}, .code = "AHBX"_cc};
  ASSERT_TRUE(Access::Claim(*player_, trained));
  EXPECT_EQ(peasant.pending, 1);
  Access::Release(*player_, trained);
  Access::Release(*player_, trained);
  EXPECT_EQ(peasant.pending, 0);

  // A transformation and a production that never started claimed nothing.
  peasant.pending = 1;
  WorkerJob transform{.kind = JobKind::kTransform, .code = "AHBX"_cc, .released = false};
  WorkerJob refused{.kind = JobKind::kProduce, .code = "AHBX"_cc};
  Access::Release(*player_, transform);
  Access::Release(*player_, refused);
  EXPECT_EQ(peasant.pending, 1);

  // A build job whose count another way already set to 0 leaves it there.
  barracks.pending = 0;
  WorkerJob build{.kind = JobKind::kBuild, .code = "BPKB"_cc, .released = false, .claimed = true};
  Access::Release(*player_, build);
  EXPECT_EQ(barracks.pending, 0);

  // A gatherer of a mine that was lost, whose count the loss cleared.
  Access::Mines(*player_).push_front({.mineId = ObjectId{77}, .gatherJobs = 0});
  WorkerJob gather{
      .kind = JobKind::kGather, .mine = ObjectId{77}, .released = false, .claimed = true};
  Access::Release(*player_, gather);
  EXPECT_EQ(Access::Mines(*player_).front().gatherJobs, 0);
}

// Requirements that go round in a circle are walked once, and still mark what a unit needs.
TEST_F(PlanRules, ACircleOfRequirementsEndsTheWalk) {
  Start(Race::kKnight, 4);
  SetRaceRequirements(Race::kKnight, "BPKB"_cc, {"BPKR"_cc}, 0);
  SetRaceRequirements(Race::kKnight, "BPKR"_cc, {"BPKB"_cc}, 0);
  std::unique_ptr<StrategicAiPlayer> player = CreateRaceAiPlayer(Race::kKnight, kComputer);
  const UnitWant* knight = player->FindUnitWant("AHKX"_cc);
  ASSERT_NE(knight, nullptr);
  for (const FourCc code : {"BPKB"_cc, "BPKR"_cc}) {
    const BuildingWant* building = player->FindBuildingWant(code);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(building->neededByUnit[knight->index]) << code.Text();
  }
  player.reset();
  BuildRaceDependencies();  // The real ones again, for the tests to come.
}

// A source of the chain is asked for at its own rate and that of what is made from it.
TEST_F(PlanRules, TheUndeadChainAddsTheRatesOfItsProducts) {
  Start(Race::kUndead, 4);
  auto& undead = static_cast<UndeadAiPlayer&>(*player_);
  ASSERT_TRUE(undead.IsChainFound());
  UnitWant& skeleton = Access::Unit(undead, "AUAX"_cc);
  UnitWant& source = Access::Unit(undead, "AULX"_cc);
  UnitWant& first = Access::Unit(undead, "AUJX"_cc);
  skeleton.interval = 40'000;
  source.interval = 60'000;
  first.interval = -1;  // Never asked for: its step changes nothing.
  Access::CombineChainRates(undead);
  EXPECT_EQ(source.interval, 24'000);
  EXPECT_EQ(skeleton.interval, 40'000);
  EXPECT_EQ(first.interval, -1);
}

// A research that the side can neither pay for nor mine does not stand in the way of the next.
TEST_F(PlanRules, AResearchOutOfReachLeavesTheNextToBePlanned) {
  Start(Race::kSaurian, 4);
  const auto price = [](FourCc code) { return ComputeObjectCost(code, kComputer)->amounts; };
  ResearchWant& hatching = Access::Research(*player_, "PCON"_cc);  // Stone, which it lacks.
  ResearchWant& watchers = Access::Research(*player_, "PRA0"_cc);  // Gold only.
  ASSERT_LT(hatching.index, watchers.index);
  ASSERT_GT(price(hatching.code).stone, 0);
  ASSERT_EQ(price(watchers.code).stone, 0);
  ScenarioSideSlot& side = EditSideSlot(kComputer);
  side.stock = price(watchers.code);
  hatching.available = watchers.available = true;
  Access::ResearchPass(*player_);
  EXPECT_FALSE(player_->IsInPlan(hatching.code));
  EXPECT_TRUE(player_->IsInPlan(watchers.code));
}

// The search for a safe base point pauses between tries. A new battle, whose clock starts again,
// may search at once, however late in its battle the last search was.
TEST_F(PlanRules, ANewBattleLooksForASafeBasePointAtOnce) {
  const auto searches = [this] {
    if (std::ranges::distance(BuildingsOf(0)) == 0) {
      RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 28}),
                            InitStructureFromType(0, "BKK0"_cc));
      ProcessCreationQueues();
    }
    Access::ChooseEnemy(*player_);
    EXPECT_NE(player_->GetEnemy(), kNoPlayer);
    const std::uint32_t before = GetRandomStateLow();
    Access::FindSafeBasePoint(*player_);
    return GetRandomStateLow() != before;  // It rolls for the points it tries.
  };
  Start(Race::kKnight, 4);
  SetGameClock(40 * 60 * 1000);
  EXPECT_TRUE(searches());
  EXPECT_FALSE(searches());  // Too soon after the last.
  TearDown();
  Start(Race::kKnight, 4);
  EXPECT_TRUE(searches());
}

// Before each periodic plan an elf side adds its workers, by its level, to its crystal.
TEST_F(PlanRules, ElvesCountTheirWorkersIntoTheirCrystal) {
  for (const auto& [level, added] : {std::pair{6, 40}, std::pair{2, 5}}) {
    SCOPED_TRACE(level);
    Start(Race::kDarkElf, level);
    const FourCc worker = player_->GetWorkerCode();
    ASSERT_TRUE(worker);
    for (int n = 0; n < 5; ++n) {
      RequestCreateUnit(worker, TileToWorldPixelCentre({50 + 2 * n, 34}),
                        InitUnitFromType(kComputer, worker));
    }
    ProcessCreationQueues();
    Access::CountUnits(*player_);
    const int crystal = static_cast<int>(Resource::kCrystal);
    const int before = Access::Census(*player_).weight[crystal];
    Access::PeriodicPlan(*player_);
    EXPECT_EQ(Access::Census(*player_).weight[crystal] - before, added);
    TearDown();
  }
}

// Four idle elf workers grow into a crystal tree for the tree's price in crystal, and not while
// the crystal store is full, when the tree would earn nothing.
TEST_F(PlanRules, ElvesGrowACrystalTreeOnlyWhileCrystalCanGrow) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "store full" : "room in the store");
    Start(Race::kHighElf, 4);
    GrantResearch(kComputer, "PWSP"_cc);
    for (int n = 0; n < 5; ++n) {
      RequestCreateUnit(kElfWorker, TileToWorldPixelCentre({50 + 2 * n, 34}),
                        InitUnitFromType(kComputer, kElfWorker));
    }
    ProcessCreationQueues();
    for (const UnitLogicObject& unit : UnitsOf(kComputer)) {
      if (unit.GetObjectCode() == kElfWorker) {
        player_->GetRoster().push_front({.objectId = unit.GetObjectId(), .code = kElfWorker});
      }
    }
    Access::CountUnits(*player_);
    Access::Unit(*player_, kElfWorker).available = true;
    Access::Unit(*player_, kElfMergedWorker).available = true;
    const int cap = GetSideResourceCaps(kComputer).crystal;
    const int before = full ? cap : cap / 2;
    EditSideSlot(kComputer).stock.crystal = static_cast<std::int16_t>(before);
    const int price = ComputeObjectCost(kElfMergedWorker, kComputer)->amounts.crystal;
    ASSERT_GT(price, 0);

    Access::WorkerPass(*player_);
    const auto merging = std::ranges::count_if(UnitsOf(kComputer), [](const UnitLogicObject& unit) {
      const UnitOrder* order = unit.orders.GetOrderQueueHead();
      return order != nullptr && order->kind == OrderKind::kMerge;
    });
    EXPECT_EQ(merging, full ? 0 : 4);
    EXPECT_EQ(GetSideSlot(kComputer).stock.crystal, full ? before : before - price);
    TearDown();
  }
}

// A hero who falls back goes to the start, and stops beside it when his own side has built there,
// before he set out or on his way: a walk into a building would never end, and he would be
// falling back for good.
class HeroFallingBack : public PlanRules {
 protected:
  // A computer side at level 0 has its hero and leaves him alone; the player made here is the only
  // one that orders him.
  static constexpr PlayerId kSide = kComputer;
  static constexpr PlayerId kFoe = 0;

  void FallBack(bool builtBeforeHand) {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[kFoe].present = lineUp.sides[kSide].present = true;
    lineUp.sides[kSide].colour = 1;
    lineUp.sides[kSide].computerLevel = kAiLevelNone;
    lineUp.computerLed[kSide] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    player_ = CreateRaceAiPlayer(Race::kKnight, kSide);
    player_->SetAiPersonalityFile({});
    player_->ThinkAiPlayer();  // The first think takes the start.
    UnitLogicObject* hero = GetHeroUnit(kSide);
    ASSERT_NE(hero, nullptr);
    const Cell start = player_->GetStart();
    const auto coveredByBuilding = [](Cell cell) {
      return AsBuilding(ThePathGrid().GetPathCell(cell).occupant) != nullptr;
    };
    const auto build = [&] {
      RequestCreateBuilding("BPKB"_cc, TileToWorldPixelCentre(start),
                            InitStructureFromType(kSide, "BPKB"_cc));
      ProcessCreationQueues();
      ASSERT_TRUE(coveredByBuilding(start));
    };
    const auto retreatOrder = [&]() -> const UnitOrder* {
      const UnitOrder* order = hero->orders.GetOrderQueueHead();
      return order != nullptr && order->kind == OrderKind::kMove && !order->automatic ? order
                                                                                      : nullptr;
    };

    const Cell away{start.x < TheBattle().mapSize / 2 ? start.x + 12 : start.x - 12, start.y};
    ASSERT_TRUE(IssueUnitOrder(*hero, away));
    for (int second = 0; second < 30 && hero->GetObjectCell() != away; ++second) game_.Pass(1000);
    ASSERT_EQ(hero->GetObjectCell(), away);
    if (builtBeforeHand) build();

    RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre({away.x, away.y + 2}),
                      InitUnitFromType(kFoe, "AHKX"_cc));
    ProcessCreationQueues();
    UnitLogicObject* raider = nullptr;
    for (UnitLogicObject& unit : UnitsOf(kFoe)) {
      if (unit.GetObjectCode() == "AHKX"_cc) raider = &unit;
    }
    ASSERT_NE(raider, nullptr);
    raider->currentTarget = hero;
    hero->SetHitPoints(100, nullptr);
    player_->GetRoster().push_front(
        {.objectId = hero->GetObjectId(), .code = hero->GetObjectCode(), .army = 0});

    Access::CheckHeroRetreat(*player_);
    ASSERT_TRUE(player_->IsHeroRetreating());
    ASSERT_NE(retreatOrder(), nullptr);
    if (!builtBeforeHand) {
      EXPECT_EQ(retreatOrder()->cell, start);
      game_.Pass(1000);
      build();
    }
    raider->currentTarget = nullptr;
    raider->SetHitPoints(0, nullptr);
    bool walksIntoABuilding = false;
    for (int second = 0; second < 40 && player_->IsHeroRetreating(); ++second) {
      Access::CheckHeroRetreat(*player_);
      const UnitOrder* order = retreatOrder();
      walksIntoABuilding = walksIntoABuilding || (order && coveredByBuilding(order->cell));
      game_.Pass(1000);
    }
    EXPECT_FALSE(walksIntoABuilding);
    EXPECT_FALSE(player_->IsHeroRetreating());
    EXPECT_LE(AxisDistance(hero->GetObjectCell(), start), 4);
  }
};

TEST_F(HeroFallingBack, BesideABuildingThatStoodOnTheStartBeforeHand) { FallBack(true); }
TEST_F(HeroFallingBack, BesideABuildingPutOnTheStartWhileHeWalks) { FallBack(false); }

// When a hero under attack counts as wounded, and when as whole again. A young hero with fewer
// hit points than the usual figures falls back at four fifths of his health, not at once.
struct WoundedCase {
  int maxHitPoints;
  int hitPoints;
  bool fallsBack;
};

void PrintTo(const WoundedCase& c, std::ostream* out) {
  *out << c.hitPoints << " of " << c.maxHitPoints;
}

class WoundedHero : public PlanRules, public ::testing::WithParamInterface<WoundedCase> {
 protected:
  UnitLogicObject* StartUnderAttack(int maxHitPoints, int hitPoints) {
    if (!game_.Start()) return nullptr;
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].computerLevel = kAiLevelNone;  // Leaves its hero to us.
    lineUp.computerLed[kComputer] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    if (!StartScenarioBattle("Twin Fords")) return nullptr;
    game_.Pass(500);
    player_ = CreateRaceAiPlayer(Race::kKnight, kComputer);
    player_->SetAiPersonalityFile({});
    player_->ThinkAiPlayer();
    UnitLogicObject* hero = GetHeroUnit(kComputer);
    if (hero == nullptr) return nullptr;
    const Cell cell = hero->GetObjectCell();
    RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre({cell.x, cell.y + 3}),
                      InitUnitFromType(0, "AHKX"_cc));
    ProcessCreationQueues();
    for (UnitLogicObject& unit : UnitsOf(0)) {
      if (unit.GetObjectCode() == "AHKX"_cc) raider_ = &unit;
    }
    if (raider_ == nullptr) return nullptr;
    raider_->currentTarget = hero;
    hero->record.maxHitPoints = maxHitPoints;
    hero->SetHitPoints(hitPoints, nullptr);
    player_->GetRoster().push_front(
        {.objectId = hero->GetObjectId(), .code = hero->GetObjectCode(), .army = 0});
    return hero;
  }

  UnitLogicObject* raider_ = nullptr;
};

TEST_P(WoundedHero, FallsBackBelowTheFigureThatFitsHisHealth) {
  UnitLogicObject* hero = StartUnderAttack(GetParam().maxHitPoints, GetParam().hitPoints);
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->GetHitPoints(), GetParam().hitPoints);
  Access::CheckHeroRetreat(*player_);
  EXPECT_EQ(player_->IsHeroRetreating(), GetParam().fallsBack);
}

// Below 250 the figures go with the hero's maximum; from there on they are the usual ones.
INSTANTIATE_TEST_SUITE_P(Figures, WoundedHero,
                         ::testing::Values(WoundedCase{185, 185, false},
                                           WoundedCase{185, 150, false},
                                           WoundedCase{185, 147, true},
                                           WoundedCase{400, 201, false},
                                           WoundedCase{400, 199, true}));

TEST_F(HeroFallingBack, AYoungHeroHealedWholeStopsFallingBack) {
  ASSERT_TRUE(game_.Start());
  BattleLineUp lineUp;
  lineUp.sides[kFoe].present = lineUp.sides[kSide].present = true;
  lineUp.sides[kSide].colour = 1;
  lineUp.sides[kSide].computerLevel = kAiLevelNone;
  lineUp.computerLed[kSide] = true;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game_.Pass(500);
  player_ = CreateRaceAiPlayer(Race::kKnight, kSide);
  player_->SetAiPersonalityFile({});
  player_->ThinkAiPlayer();
  UnitLogicObject* hero = GetHeroUnit(kSide);
  ASSERT_NE(hero, nullptr);
  const Cell start = player_->GetStart();
  const Cell away{start.x < TheBattle().mapSize / 2 ? start.x + 12 : start.x - 12, start.y};
  ASSERT_TRUE(IssueUnitOrder(*hero, away));
  for (int second = 0; second < 30 && hero->GetObjectCell() != away; ++second) game_.Pass(1000);
  ASSERT_EQ(hero->GetObjectCell(), away);
  RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre({away.x, away.y + 2}),
                    InitUnitFromType(kFoe, "AHKX"_cc));
  ProcessCreationQueues();
  UnitLogicObject* raider = nullptr;
  for (UnitLogicObject& unit : UnitsOf(kFoe)) {
    if (unit.GetObjectCode() == "AHKX"_cc) raider = &unit;
  }
  ASSERT_NE(raider, nullptr);
  raider->currentTarget = hero;
  hero->record.maxHitPoints = 185;
  hero->SetHitPoints(120, nullptr);
  player_->GetRoster().push_front(
      {.objectId = hero->GetObjectId(), .code = hero->GetObjectCode(), .army = 0});
  Access::CheckHeroRetreat(*player_);
  ASSERT_TRUE(player_->IsHeroRetreating());

  // Healed whole on his way, with nobody left at him: he need not walk all the way back.
  raider->currentTarget = nullptr;
  raider->SetHitPoints(0, nullptr);
  hero->SetHitPoints(185, nullptr);
  ASSERT_NE(hero->orders.GetOrderQueueHead(), nullptr);
  Access::CheckHeroRetreat(*player_);
  EXPECT_FALSE(player_->IsHeroRetreating());
}

}  // namespace
}  // namespace kv
