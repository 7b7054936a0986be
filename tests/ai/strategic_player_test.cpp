// A Knight computer player left alone on the small river map, with a hall, four peasants and a
// mine of each resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/race_ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/codes.h"
#include "data/fresh_records.h"
#include "data/object_removal.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;
constexpr int kStartingUnits = 4;
constexpr int kStartingBuildings = 5;  // The hall and the four mines.
constexpr std::uint32_t kDiceSeed = 30170;
constexpr std::uint32_t kDiceSeedHigh = 877;

// The whole program, with the computer side's base laid out by hand: the map's own mines yield
// nothing, and its sides start with nothing.
class KnightBattle : public ::testing::Test {
 protected:
  void StartBattle(bool computerLed, Race race = Race::kKnight) {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].race = race;
    lineUp.sides[kComputer].computerLevel = 4;
    lineUp.computerLed[kComputer] = computerLed;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    // Every battle gets the same dice, whichever tests ran before it in the process. Both words
    // are set, since the game's start has drawn on them already.
    (void)RollDice(1, 2);
    SeedRandom(kDiceSeed, kDiceSeedHigh);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    // A side that the set does not lead is still the computer's to the rules.
    SetComputerPlayer(kComputer, true);
    game_.Pass(500);
  }

  // The person's side holds a hall, so that the battle goes on; the computer's side a hall, four
  // workers and enough for its first buildings.
  void PlaceBases(FourCc hall, FourCc worker) {
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 28}),
                          InitStructureFromType(kPerson, "BKK0"_cc));
    Place(hall, {53, 26});
    for (int n = 0; n < kStartingUnits; ++n) Place(worker, {50 + 2 * n, 34});
    PlaceMine("BRG1"_cc, Resource::kGold, {45, 22});
    PlaceMine("BRM1"_cc, Resource::kMetal, {45, 42});
    PlaceMine("BRS1"_cc, Resource::kStone, {59, 20});
    PlaceMine("BRC1"_cc, Resource::kCrystal, {59, 44});
    EditSideSlot(kComputer).stock = {.gold = 400, .metal = 400, .crystal = 400, .stone = 400};
    game_.Pass(500);
    ProcessCreationQueues();
  }

  void TearDown() override { DeleteBattleWorld(SpriteBankFate::kDelete); }

  static std::unique_ptr<StrategicAiPlayer> MakePlayer(Race race = Race::kKnight) {
    std::unique_ptr<StrategicAiPlayer> player = CreateRaceAiPlayer(race, kComputer);
    player->SetAiPersonalityFile({});
    return player;
  }

  void Think(StrategicAiPlayer& player, int seconds) {
    for (int step = 0; step < 2 * seconds; ++step) {
      player.ThinkAiPlayer();
      game_.Pass(500);
    }
  }
  // Second by second, until the side is as far as the test needs or the time is up.
  void ThinkUntil(StrategicAiPlayer& player, int seconds, auto reached) {
    for (int second = 0; second < seconds && !reached(); ++second) Think(player, 1);
  }

  // Which of its wants is the first hall.
  static FourCc FirstHallOf(const StrategicAiPlayer& player) {
    for (const BuildingWant& want : player.GetBuildingWants()) {
      if (want.inUse && IsKeep(want.code) && want.code[3] == '0') return want.code;
    }
    return {};
  }

  void Place(FourCc code, Cell tile) {
    if (IsBuildingCode(code)) {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile),
                            InitStructureFromType(kComputer, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(kComputer, code));
    }
  }
  void PlaceMine(FourCc code, Resource resource, Cell tile) {
    BuildingRecord record = InitStructureFromType(kComputer, code);
    record.deposits[resource] = 8000;
    record.rates[resource] = 2;
    RequestCreateBuilding(code, TileToWorldPixelCentre(tile), record);
  }

  GameDriver game_;
};

int CountBuildingsOf(PlayerId side) {
  return static_cast<int>(std::ranges::distance(BuildingsOf(side)));
}
int CountUnits() { return static_cast<int>(std::ranges::distance(UnitsOf(kComputer))); }
int CountBuildings() { return CountBuildingsOf(kComputer); }

int WorkersInMines() {
  int workers = 0;
  for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
    if (IsMine(building.GetObjectCode())) workers += std::max(0, building.garrison.count);
  }
  return workers;
}

bool Owns(FourCc code) {
  return std::ranges::any_of(BuildingsOf(kComputer), [&](const BuildingLogicObject& building) {
    return building.GetObjectCode() == code && !building.construction.active;
  });
}

bool IsResearching() {
  return std::ranges::any_of(BuildingsOf(kComputer), [](const BuildingLogicObject& building) {
    return IsResearchCode(building.record.production.code);
  });
}

TEST_F(KnightBattle, LeftAloneItMinesBuildsTrainsAndResearches) {
  StartBattle(/*computerLed=*/true);
  PlaceBases("BKK0"_cc, "AHBX"_cc);
  // The players look at the map's mines when they first think, so they start afresh now that
  // the base stands, as they do when a battle's world is built.
  CreateAiPlayersSet();
  bool researched = false;
  int mostInMines = 0;
  const auto soldiers = [] {
    return std::ranges::count_if(UnitsOf(kComputer), [](const UnitLogicObject& unit) {
      return unit.GetObjectCode() != "AHBX"_cc;
    });
  };
  // The barracks come first, then what the plan asks for its units, and the hall rises a level.
  const auto hasGrown = [&] {
    return mostInMines >= 4 && Owns("BPKB"_cc) && Owns("BPKR"_cc) &&
           (Owns("BKK1"_cc) || Owns("BKK2"_cc)) && CountBuildings() > kStartingBuildings + 4 &&
           CountUnits() > 2 * kStartingUnits && soldiers() > 0 && researched;
  };
  // Its soldiers soon go for the person's hall, and the battle would end with it: the hall is
  // mended every second, and handed back when its hero wins it over, so that the side goes on
  // growing.
  ASSERT_EQ(CountBuildingsOf(kPerson), 1);
  BuildingLogicObject& personsHall = *BuildingsOf(kPerson).begin();
  const int fullHealth = personsHall.GetHitPoints();
  // Ten minutes at most, for the dice that bring its first research late: it stops watching once
  // it has seen all of it.
  for (int second = 0; second < 10 * 60 && !hasGrown(); ++second) {
    game_.Pass(1000);
    if (personsHall.GetObjectOwner() != kPerson) ChangeBuildingOwner(personsHall, kPerson);
    ASSERT_EQ(CountBuildingsOf(kPerson), 1) << "the person's hall fell at second " << second;
    personsHall.SetHitPoints(fullHealth, nullptr);
    researched = researched || IsResearching();
    mostInMines = std::max(mostInMines, WorkersInMines());
  }
  EXPECT_GE(mostInMines, 4);
  EXPECT_TRUE(Owns("BPKB"_cc));
  EXPECT_TRUE(Owns("BPKR"_cc));
  EXPECT_TRUE(Owns("BKK1"_cc) || Owns("BKK2"_cc));
  EXPECT_GT(CountBuildings(), kStartingBuildings + 4);
  EXPECT_GT(CountUnits(), 2 * kStartingUnits);
  EXPECT_GT(soldiers(), 0);
  EXPECT_TRUE(researched);
}

// A player of each race, with a base of its own race's first hall and workers.
class RaceComputer : public KnightBattle, public ::testing::WithParamInterface<Race> {};

TEST_P(RaceComputer, BuildsOrTrainsFromItsOwnWants) {
  StartBattle(/*computerLed=*/false, GetParam());
  std::unique_ptr<StrategicAiPlayer> player = MakePlayer(GetParam());
  const FourCc hall = FirstHallOf(*player);
  const FourCc worker = player->GetWorkerCode();
  ASSERT_TRUE(hall);
  ASSERT_TRUE(worker);
  PlaceBases(hall, worker);
  // The side's hero stands there too.
  const int placed = CountUnits() + CountBuildings();
  ASSERT_GE(placed, kStartingUnits + kStartingBuildings);
  // Two minutes at most; the first thing that it makes answers the question.
  const auto madeSomething = [&] {
    if (CountUnits() + CountBuildings() <= placed) return false;
    if (GetParam() != Race::kUndead) return true;
    const auto& undead = static_cast<const UndeadAiPlayer&>(*player);
    return undead.IsChainFound() && undead.GetChainPosition(UndeadAiPlayer::kAuix) >= 0;
  };
  for (int second = 0; second < 120 && !madeSomething(); ++second) Think(*player, 1);
  EXPECT_GT(CountUnits() + CountBuildings(), placed);
  if (GetParam() == Race::kUndead) {
    const auto& undead = static_cast<const UndeadAiPlayer&>(*player);
    EXPECT_TRUE(undead.IsChainFound());
    EXPECT_GE(undead.GetChainPosition(UndeadAiPlayer::kAuix), 0);
  }
  player.reset();
}

INSTANTIATE_TEST_SUITE_P(Races, RaceComputer, ::testing::ValuesIn(kAllRaces));

// The test runs a player of its own, which it can save, load and look into.
class KnightComputer : public KnightBattle {
 protected:
  void SetUp() override {
    StartBattle(/*computerLed=*/false);
    PlaceBases("BKK0"_cc, "AHBX"_cc);
    player_ = MakePlayer();
  }
  void TearDown() override {
    player_.reset();
    KnightBattle::TearDown();
  }

  std::string PathOf(std::string_view name) { return (game_.Home().Root() / name).string(); }

  Bytes Save(const StrategicAiPlayer& player, std::string_view name) {
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile(PathOf(name), FileMode::kReplace));
    EXPECT_TRUE(player.SaveAiPlayerState(file));
    EXPECT_TRUE(file.CloseBinaryFile());
    std::ifstream in(PathOf(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  bool Load(StrategicAiPlayer& player, std::string_view name, const Bytes& bytes) {
    ScratchHome::Write(PathOf(name), bytes);
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile(PathOf(name), FileMode::kRead));
    std::int16_t slot = 0;
    const bool loaded =
        file.ReadRecord(slot) && slot == kComputer && player.LoadAiPlayerState(file);
    EXPECT_TRUE(file.CloseBinaryFile());
    return loaded;
  }

  std::unique_ptr<StrategicAiPlayer> player_;
};

TEST_F(KnightComputer, ItsSavedStateComesBackAndItCarriesOn) {
  ThinkUntil(*player_, 90,
             [&] { return player_->GetRoster().size() > 5u && !player_->GetJobs().empty(); });
  ASSERT_GT(player_->GetRoster().size(), 5u);
  ASSERT_FALSE(player_->GetJobs().empty());
  const Bytes first = Save(*player_, "first.sav");

  // The roster and the jobs come back in reverse order, so a second round restores the first.
  std::unique_ptr<StrategicAiPlayer> loaded = MakePlayer();
  ASSERT_TRUE(Load(*loaded, "first.sav", first));
  EXPECT_EQ(loaded->GetRoster().size(), player_->GetRoster().size());
  EXPECT_EQ(loaded->GetRoster().front().objectId, player_->GetRoster().back().objectId);
  EXPECT_EQ(loaded->GetJobs().size(), player_->GetJobs().size());
  EXPECT_EQ(loaded->GetPersonalityPath(), player_->GetPersonalityPath());
  const Bytes second = Save(*loaded, "second.sav");
  EXPECT_EQ(second.size(), first.size());
  std::unique_ptr<StrategicAiPlayer> again = MakePlayer();
  ASSERT_TRUE(Load(*again, "second.sav", second));
  EXPECT_EQ(Save(*again, "third.sav"), first);

  // The loaded player takes over the side and goes on building and training.
  player_.reset();
  loaded.reset();
  const int units = CountUnits();
  const int buildings = CountBuildings();
  ThinkUntil(*again, 120, [&] { return CountUnits() > units && CountBuildings() > buildings; });
  EXPECT_GT(CountUnits(), units);
  EXPECT_GT(CountBuildings(), buildings);
}

// Level 0 leaves the side to its units' own profiles, and a passive side makes no plans.
TEST_F(KnightComputer, ItsLevelDecidesWhatItPlans) {
  struct Case {
    int level;
    PlayerId enemy;
    bool plans;
  };
  for (const Case& level :
       {Case{0, kNoPlayer, false}, Case{7, kPerson, false}, Case{4, kPerson, true}}) {
    SCOPED_TRACE(level.level);
    player_ = MakePlayer();
    EditSideSlot(kComputer).computerLevel = level.level;
    Think(*player_, 5);
    EXPECT_EQ(player_->GetStart(), GetSideSlot(kComputer).start);
    EXPECT_EQ(player_->GetEnemy(), level.enemy);
    EXPECT_EQ(player_->GetPlanLength() > 0, level.plans);
  }
}

// The neutral owner only guards, whatever level its row gives it: a race of its own and a hopeless
// stand make it neither plan nor give up.
TEST_F(KnightComputer, TheNeutralOwnerNeverPlansNorResigns) {
  ScenarioSideSlot& neutral = EditSideSlot(kNeutralPlayer);
  neutral.race = Race::kKnight;
  neutral.computerLevel = 3;
  for (int n = 0; n < 12; ++n) {
    RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre({8 + n % 4, 20 + 2 * (n / 4)}),
                      InitUnitFromType(kPerson, "AHKX"_cc));
  }
  RequestCreateUnit("AHBX"_cc, TileToWorldPixelCentre({30, 30}),
                    InitUnitFromType(kNeutralPlayer, "AHBX"_cc));
  ProcessCreationQueues();
  const bool wasAllowed = TheAdvancedOptions().aiCanResign;
  TheAdvancedOptions().aiCanResign = true;
  std::unique_ptr<StrategicAiPlayer> player = CreateRaceAiPlayer(Race::kKnight, kNeutralPlayer);
  ASSERT_GT(player->GetUnitWants().front().code.Value(), 0u);  // It has wants to plan from.
  Think(*player, 20);
  EXPECT_EQ(player->GetPlanLength(), 0);
  EXPECT_TRUE(player->GetJobs().empty());
  EXPECT_FALSE(IsSideOut(kNeutralPlayer));
  TheAdvancedOptions().aiCanResign = wasAllowed;
}

// A player with nothing in its roster writes the two end tags straight after its want tables,
// each with four zero bytes, and then its path.
TEST_F(KnightComputer, AnEmptyRosterWritesItsEndTagsBackToBack) {
  const std::unique_ptr<StrategicAiPlayer> fresh = MakePlayer();
  ASSERT_TRUE(fresh->GetRoster().empty());
  ASSERT_TRUE(fresh->GetJobs().empty());
  const Bytes bytes = Save(*fresh, "empty.sav");
  constexpr std::size_t kTables = 2 + 21 + 30 * 32 + 30 * 132 + 40 * 96;
  ASSERT_EQ(bytes.size(), kTables + 8 + 8 + kPersonalityPathLength);
  const auto text = [&](std::size_t at, std::size_t length) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  };
  EXPECT_EQ(text(kTables, 8), std::string("SAUE\0\0\0\0", 8));
  EXPECT_EQ(text(kTables + 8, 8), std::string("SAME\0\0\0\0", 8));
  EXPECT_EQ(text(kTables + 16, fresh->GetPersonalityPath().size()), fresh->GetPersonalityPath());
  EXPECT_EQ(bytes.back(), 0);
  const std::unique_ptr<StrategicAiPlayer> loaded = MakePlayer();
  EXPECT_TRUE(Load(*loaded, "empty.sav", bytes));
  EXPECT_TRUE(loaded->GetRoster().empty());
}

// A leader who is to win a mine over walks to a free cell at the edge of its reach around the
// mine, on its own side of it.
TEST_F(KnightComputer, ItFindsWhereALeaderStandsToTakeAMine) {
  const BuildingLogicObject* mine = nullptr;
  for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
    if (building.GetObjectCode() == "BRM1"_cc) mine = &building;
  }
  const UnitLogicObject& leader = *UnitsOf(kComputer).begin();
  ASSERT_NE(mine, nullptr);
  constexpr int kRange = 6;
  const std::optional<Cell> point =
      player_->FindApproachPoint(mine->GetObjectId(), kRange, leader.GetObjectId());
  ASSERT_TRUE(point.has_value());
  const Cell from = mine->GetObjectCell();
  const int dx = point->x - from.x;
  const int dy = point->y - from.y;
  EXPECT_EQ(static_cast<int>(std::sqrt(dx * dx + dy * dy)), kRange - 1);
  EXPECT_TRUE(TheMapView().IsTilePassable(*point));
  EXPECT_LT(AxisDistance(*point, leader.GetObjectCell()),
            AxisDistance(from, leader.GetObjectCell()));
  // Turned round, with a building in the leader's place, it finds nothing.
  EXPECT_FALSE(player_->FindApproachPoint(leader.GetObjectId(), kRange, mine->GetObjectId()));
}

// The leader stands still at that point for the whole conversion, so for a mine that nobody holds
// it does not choose one in reach of the enemy's men, who would drive it off every time it came
// back: it goes round to the other side of the mine.
TEST_F(KnightComputer, ALeaderDoesNotStandToWinAFreeMineBesideTheEnemysMen) {
  BuildingLogicObject* mine = nullptr;
  for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
    if (building.GetObjectCode() == "BRM1"_cc) mine = FindBuildingById(building.GetObjectId());
  }
  ASSERT_NE(mine, nullptr);
  ChangeBuildingOwner(*mine, kNeutralPlayer);
  const ObjectId leader = (*UnitsOf(kComputer).begin()).GetObjectId();
  constexpr int kRange = 9;
  const std::optional<Cell> alone = player_->FindApproachPoint(mine->GetObjectId(), kRange, leader);
  ASSERT_TRUE(alone.has_value());

  // A few of the person's men just beyond that point, on the line from the mine.
  const Cell from = mine->GetObjectCell();
  const Cell post{alone->x + (alone->x - from.x) / 2, alone->y + (alone->y - from.y) / 2};
  for (const Cell offset : {Cell{0, 0}, Cell{2, 0}, Cell{0, 2}}) {
    const Cell tile{post.x + offset.x, post.y + offset.y};
    RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre(tile),
                      InitUnitFromType(kPerson, "AHKX"_cc));
  }
  ProcessCreationQueues();
  game_.Pass(500);
  ASSERT_EQ(std::ranges::distance(UnitsOf(kPerson)), 3);

  const std::optional<Cell> guarded =
      player_->FindApproachPoint(mine->GetObjectId(), kRange, leader);
  ASSERT_TRUE(guarded.has_value());
  const int dx = guarded->x - from.x;
  const int dy = guarded->y - from.y;
  EXPECT_EQ(static_cast<int>(std::sqrt(dx * dx + dy * dy)), kRange - 1);
  for (const UnitLogicObject& man : UnitsOf(kPerson)) {
    EXPECT_GT(AxisDistance(*guarded, man.GetObjectCell()), kRange)
        << "a man at " << man.GetObjectCell().x << ", " << man.GetObjectCell().y;
  }
}

// A side with nothing left against a large army gives up, but only when the option allows it.
TEST_F(KnightComputer, APhoenixLeadsConversionsAsAHeroOrAGeneralDoes) {
  // Without a leader of its own the side leaves conversions to its halls.
  std::vector<UnitLogicObject*> heroes;
  for (UnitLogicObject& unit : UnitsOf(kComputer)) {
    if (unit.IsHero()) heroes.push_back(&unit);
  }
  for (UnitLogicObject* hero : heroes) RemoveObjectPair(hero, &hero->GetDisplayObject());
  Think(*player_, 1);
  EXPECT_FALSE(player_->HasGeneral());

  Place("AAPH"_cc, {48, 30});
  game_.Pass(500);
  ProcessCreationQueues();
  // It leads by its kind, whatever its type's general flag says.
  for (UnitLogicObject& unit : UnitsOf(kComputer)) {
    if (unit.GetObjectCode() == "AAPH"_cc) unit.general = false;
  }
  // Leaders are counted with the periodic plan.
  Think(*player_, 16);
  EXPECT_TRUE(player_->HasGeneral());
}

TEST_F(KnightComputer, AHopelessSideResignsOnlyWhenAllowed) {
  for (int n = 0; n < 12; ++n) {
    RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre({8 + n % 4, 20 + 2 * (n / 4)}),
                      InitUnitFromType(kPerson, "AHKX"_cc));
  }
  ProcessCreationQueues();
  const bool wasAllowed = TheAdvancedOptions().aiCanResign;
  TheAdvancedOptions().aiCanResign = false;
  Think(*player_, 5);
  EXPECT_FALSE(IsSideOut(kComputer));
  TheAdvancedOptions().aiCanResign = true;
  Think(*player_, 2);
  EXPECT_TRUE(IsSideOut(kComputer));
  EXPECT_FALSE(IsSideOut(kPerson));
  TheAdvancedOptions().aiCanResign = wasAllowed;
}

TEST_F(KnightComputer, ADamagedSavedRecordFailsTheLoad) {
  ThinkUntil(*player_, 60,
             [&] { return !player_->GetRoster().empty() && !player_->GetJobs().empty(); });
  const Bytes good = Save(*player_, "good.sav");
  constexpr std::size_t kTables = 2 + 21 + 30 * 32 + 30 * 132 + 40 * 96;
  constexpr std::size_t kTag = 8;
  const std::size_t roster = player_->GetRoster().size();
  ASSERT_GT(roster, 0u);
  ASSERT_FALSE(player_->GetJobs().empty());
  const std::size_t firstNode = kTables + kTag;
  const std::size_t firstJob = kTables + roster * (kTag + 20) + kTag + kTag;
  const std::size_t secondWant = 2 + 21 + 32;

  struct Damage {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
  };
  const Damage cases[] = {
      {"a unit want out of its place", secondWant + 4, 7},
      {"a roster node's army beyond the manager's", firstNode + 16, 150},
      {"a roster node of an object that cannot exist", firstNode + 1, 0x7F},
      {"the end of the roster under another tag", firstJob - kTag - kTag, 'X'},
      {"a job of no kind", firstJob, 9},
      {"a build job past its last step", firstJob + 8, 20},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.what);
    Bytes bad = good;
    ASSERT_LT(damage.offset, bad.size());
    bad[damage.offset] = damage.value;
    if (std::string_view(damage.what).find("past its last step") != std::string_view::npos)
      bad[firstJob] = 0;  // A build job.
    std::unique_ptr<StrategicAiPlayer> loaded = MakePlayer();
    EXPECT_FALSE(Load(*loaded, "bad.sav", bad));
  }

  // A file that ends early fails too, and a path without its end is cut, not followed.
  std::unique_ptr<StrategicAiPlayer> loaded = MakePlayer();
  EXPECT_FALSE(Load(*loaded, "short.sav", Bytes(good.begin(), good.end() - 100)));
  Bytes unterminated = good;
  std::fill(unterminated.end() - kPersonalityPathLength, unterminated.end(), 'a');
  loaded = MakePlayer();
  ASSERT_TRUE(Load(*loaded, "long.sav", unterminated));
  EXPECT_EQ(loaded->GetPersonalityPath(), std::string(kPersonalityPathLength - 1, 'a'));
}

}  // namespace
}  // namespace kv
