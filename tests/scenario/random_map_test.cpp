/*
 * Makes random maps from a seed and checks that they can be played, that a seed repeats its map,
 * and that a start with unusable templates gives up. The main fixture sets a line-up, seeds the
 * map dice and starts the battle; the creation queues must then be processed before the objects
 * are looked at. With army points the start stops at the retinue screen, and leaving that screen
 * brings on the battle. The last fixture runs the game from a folder of its own, with a template
 * archive written by the test.
 */
#include "scenario/random_maps/random_map.h"
#include "core/dice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "heroes/screens/retinue_screens.h"
#include "net/creation.h"
#include "scenario/chunk.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/random_maps/map_template.h"
#include "scenario/random_maps/random_map_state.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "support/game_driver.h"
#include "support/test_archives.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_request.h"

namespace kv {
namespace {

constexpr ControlRef kLeaveRetinue{ScreenId{233}, ControlId{75}};

TEST(MapDice, TheStepsAndRollsAreTheSameOnEveryMachine) {
  SeedDiceLcg(0);
  EXPECT_EQ(RollDiceLcg(1, 6), 2);  // 13849 * 6 / 65535 + 1
  SeedDiceLcg(0);
  // The same first step, 13849, over 65535 sides comes through unscaled, plus 1.
  EXPECT_EQ(RollDiceLcg(1, 65535), 13850);
  SeedDiceLcg(0);
  // Three dice of one side give 3, and the bonus of 4 makes 7.
  EXPECT_EQ(RollDiceLcg(3, 1, 4), 7);  // Each roll is held to 1..sides.
  SeedDiceLcg(1234);
  std::vector<int> first;
  // One die of 80 sides less 1 gives 0 to 79, and twenty rolls in a row show that the whole
  // sequence repeats, not just its first step.
  for (int i = 0; i < 20; ++i) first.push_back(RollDiceLcg(1, 80, -1));
  SeedDiceLcg(1234);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(RollDiceLcg(1, 80, -1), first[static_cast<std::size_t>(i)]);
}

class RandomMapTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.Start()); }
  // The world is deleted here because game_ is destroyed only after TearDown, so the game is still
  // running while the world goes.
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // With army points the player chooses a retinue first, and the battle begins when it is chosen.
  bool Begin(TerrainFamily family, int size, int sides, std::uint32_t seed, int armyPoints = 0) {
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    for (int side = 0; side < sides; ++side) {
      lineUp.sides[static_cast<std::size_t>(side)].present = true;
      // Each side takes its own number as its colour, and the races alternate: sides 0 and 2 are
      // knights, side 1 is orcs.
      lineUp.sides[static_cast<std::size_t>(side)].colour = side;
      lineUp.sides[static_cast<std::size_t>(side)].race =
          side % 2 == 0 ? Race::kKnight : Race::kOrc;
    }
    lineUp.playerCount = sides;
    // As much on the map as a player can ask for, so that it has every chance to stand in a way.
    lineUp.options.sitesEnabled = true;
    lineUp.options.armyPoints = armyPoints;
    SetBattleLineUp(lineUp);
    // Seeding on every call lets two calls with the same arguments start from the same dice,
    // however many rolls an earlier map took.
    SeedDiceLcg(seed);
    return StartRandomMapBattle(
        {.family = family, .mapSize = size, .temples = 6, .critters = 4, .resourceLevel = 4});
  }

  bool Start(TerrainFamily family, int size, int sides, std::uint32_t seed) {
    if (!Begin(family, size, sides, seed)) return false;
    // The pause and the queues let the objects asked for at the start come into being before a
    // test looks for them.
    game_.Pass(500);
    ProcessCreationQueues();
    return true;
  }

  struct Standing {
    PlayerId owner;
    FourCc code;
    Cell cell;
    bool operator==(const Standing&) const = default;
  };
  // Owners are taken in ascending order and their objects in list order, so comparing two results
  // also compares the order in which the objects stand, not only which there are.
  static std::vector<Standing> Objects() {
    std::vector<Standing> objects;
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      for (const LogicObjectBase& object : ObjectsOf(owner)) {
        objects.push_back({owner, object.GetObjectCode(), object.GetObjectCell()});
      }
    }
    return objects;
  }

  std::vector<FourCc> Terrain() {
    std::vector<FourCc> tags;
    const int size = TheBattle().mapSize;
    // Every tenth tile is sampled in both directions: a 128-tile map gives 13 by 13, or 169 tags.
    for (int y = 0; y < size; y += 10) {
      for (int x = 0; x < size; x += 10) tags.push_back(TheMapView().GetTerrainPieceTagAt({x, y}));
    }
    return tags;
  }

  GameDriver game_;
};

struct MapCase {
  TerrainFamily family;
  int size;
};

// GoogleTest finds this function by its argument's type and uses it to show the parameter in a
// failure message.
void PrintTo(const MapCase& map, std::ostream* out) {
  *out << "family " << static_cast<int>(map.family) << ", " << map.size << " tiles";
}

class EveryRandomMap : public RandomMapTest, public testing::WithParamInterface<MapCase> {};

// The first two letters of each family's pieces: its own, and the letter of its ground.
std::string_view PiecesOf(TerrainFamily family) {
  // The family's number is the index here, so the pairs must keep the order of TerrainFamily.
  constexpr std::array<std::string_view, kTerrainFamilyCount> kPieces{"TG", "PG", "TH", "OS", "TD",
                                                                      "TS", "TE", "TI", "TW", "TM"};
  return kPieces[static_cast<std::size_t>(family)];
}

// With every building, creature and piece of scenery in place, the largest unit that walks finds
// its way from each start to every other.
TEST_P(EveryRandomMap, GivesEachStartAMineAndAWayToTheOthers) {
  const auto [family, size] = GetParam();
  // Larger maps get more sides: 64 tiles give 3, and 128 give 4.
  const int sides = size / 64 + 2;
  ASSERT_TRUE(Start(family, size, sides, 77 + size));
  EXPECT_TRUE(TheMapView().IsScenarioLoaded());
  for (const FourCc tag : Terrain()) EXPECT_EQ(tag.Text().substr(0, 2), PiecesOf(family));
  EXPECT_EQ(TheTriggerTable().count, 1);
  std::vector<Cell> starts;
  for (const PlayerId side : GetPresentSides()) starts.push_back(GetSideSlot(side).start);
  ASSERT_EQ(std::ssize(starts), sides);
  for (const Cell start : starts) {
    SCOPED_TRACE(testing::Message() << "from " << start.x << "," << start.y);
    EXPECT_TRUE(TheMapView().IsTilePassable(start));
    // A mine counts when it is neutral and at most 24 tiles away along both axes, so the area
    // searched is a square around the start and not a circle.
    bool mineNear = false;
    for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
      const Cell apart = object.GetObjectCell() - start;
      const bool mine = object.GetObjectCode().Text().starts_with("BR");
      if (mine && std::abs(apart.x) <= 24 && std::abs(apart.y) <= 24) mineNear = true;
    }
    EXPECT_TRUE(mineNear);
    // Each pair is tried in both directions, so three starts make six searches.
    for (const Cell other : starts) {
      if (other != start) {
        EXPECT_TRUE(FindPath(start, other)) << other.x << "," << other.y;
      }
    }
  }
}

std::vector<MapCase> AllMaps() {
  std::vector<MapCase> maps;
  for (int family = 0; family < kTerrainFamilyCount; ++family) {
    for (const int size : kMapSizes) maps.push_back({static_cast<TerrainFamily>(family), size});
  }
  return maps;
}

// GoogleTest needs names that are unique and made of letters, digits and underscores, hence the
// plain numbers, as in Family0Size64.
INSTANTIATE_TEST_SUITE_P(FamiliesAndSizes, EveryRandomMap, testing::ValuesIn(AllMaps()),
                         [](const testing::TestParamInfo<MapCase>& info) {
                           return "Family" + std::to_string(static_cast<int>(info.param.family)) +
                                  "Size" + std::to_string(info.param.size);
                         });

// The frames drawn while the player chooses a retinue come between the map's making and what the
// host puts on it.
TEST_F(RandomMapTest, OneSeedGivesTheSameObjectsWithFramesDrawnOrNot) {
  ASSERT_TRUE(Begin(TerrainFamily::kGrass, 128, 3, 4242));
  ProcessCreationQueues();
  const std::vector<Standing> plain = Objects();
  // Two nearly empty lists could match without showing anything, so the first map must hold a fair
  // number of objects.
  ASSERT_GT(std::ssize(plain), 30);
  DeleteBattleWorld(SpriteBankFate::kDelete);

  // The seed and line-up are those of the first map; only the army points differ, and they open
  // the retinue screen. Nothing is recruited there, so the objects should come out the same.
  ASSERT_TRUE(Begin(TerrainFamily::kGrass, 128, 3, 4242, 50));
  ASSERT_TRUE(IsRetinueScreenRecruiting());
  // Sixty frames of 50 ms hold the screen for three seconds, with 0 to 6 extra rolls a frame.
  // Those rolls use RollDice and not the seeded RollDiceLcg, so a map that drew on the common dice
  // after this point would come out different.
  for (int frame = 0; frame < 60; ++frame) {
    game_.Pass(50);
    TheMapView().InvalidateMapView();
    TheMapView().DrawMapViewFrame();
    // As a frame's particles and sounds do, in a number that depends on the machine.
    for (int roll = 0; roll < frame % 7; ++roll) std::ignore = RollDice(1, 100);
  }
  // The screen explains itself on its first opening; the explanation stands in front of it.
  if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
  game_.Click(kLeaveRetinue);
  ASSERT_TRUE(HasBattleWorld());
  // Leaving the screen starts the battle, but what it places may still be queued, so the queues
  // are run before the lists are compared.
  ProcessCreationQueues();
  EXPECT_EQ(Objects(), plain);
}

// The display is given back as it was found once the battle shows: the progress screen has made
// way for the retinue already, and the picture cache has its budget of before.
TEST_F(RandomMapTest, TheMakingRaisesThePictureBudgetUntilTheBattleShows) {
  ASSERT_TRUE(Begin(TerrainFamily::kGrass, 128, 3, 4242, 50));
  ASSERT_TRUE(IsRetinueScreenRecruiting());
  // This is a reference to the shared state, not a copy, so the checks after the battle begins
  // read the new values through it.
  const RandomMapGeneration& generation = TheRandomMapGeneration();
  EXPECT_TRUE(generation.generating);
  EXPECT_GE(generation.layouts, 1);
  // The budget from before is kept in the state, so the rise can be checked here and the return to
  // it at the end.
  EXPECT_EQ(TheDisplay().GetSurfaceMemoryBudget(), generation.savedSurfaceBudget + 10'000'000);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kRandomMapProgressScreen))
      << "the retinue would lie behind it";
  game_.Pass(3000);
  if (IsScreenHelpOpen()) game_.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
  game_.Click(kLeaveRetinue);
  game_.Pass(500);
  EXPECT_FALSE(IsRetinueScreenRecruiting());
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_FALSE(generation.generating);
  EXPECT_EQ(TheDisplay().GetSurfaceMemoryBudget(), generation.savedSurfaceBudget);
}

TEST_F(RandomMapTest, OneSeedGivesOneMap) {
  ASSERT_TRUE(Start(TerrainFamily::kSnow, 128, 2, 4242));
  // The terrain and the start are copied out before the world is deleted, since the next map takes
  // their place.
  const std::vector<FourCc> first = Terrain();
  const Cell start = GetSideSlot(1).start;
  DeleteBattleWorld(SpriteBankFate::kDelete);
  ASSERT_TRUE(Start(TerrainFamily::kSnow, 128, 2, 4242));
  EXPECT_EQ(Terrain(), first);
  EXPECT_EQ(GetSideSlot(1).start, start);
  DeleteBattleWorld(SpriteBankFate::kDelete);
  // Another seed must change the terrain; without this check, a generator that ignored its seed
  // would pass.
  ASSERT_TRUE(Start(TerrainFamily::kSnow, 128, 2, 999));
  EXPECT_NE(Terrain(), first);
}

// An installation of the test's own whose templates allow no map: the start gives up, and says so,
// rather than search for ever.
class ImpossibleTemplatesTest : public testing::Test {
 protected:
  // Builds the smallest template needed here: an opening with one piece code throughout, then an
  // end chunk. The right edge is second in the list and the left edge fourth; the other two are
  // always 1.
  static Bytes Template(std::int16_t marker, std::int16_t left, std::int16_t right) {
    MapTemplateOpening opening;
    opening.header.marker = marker;
    opening.header.pieces.fill("TGX0"_cc);
    opening.header.edges = {1, right, 1, left};
    ByteWriter bytes;
    bytes.Write(opening);
    bytes.Write(ChunkHeader{"ENDX"_cc});
    return bytes.Written();
  }

  void Install(const std::vector<TestEntry>& templates) {
    // The whole game folder is copied first, so that the archive written next replaces the copy's
    // templates and leaves the built game untouched.
    std::filesystem::copy(BuildFolder() / "game", folder_,
                          std::filesystem::copy_options::recursive);
    const Bytes archive = MakeArchive(templates);
    std::ofstream(folder_ / "RandomData.xcr", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), std::ssize(archive));
  }

  bool StartGrass() {
    // The driver lives only as long as this call, so the game has closed before TearDown removes
    // the folder it runs from.
    GameDriver game(folder_);
    if (!game.Start()) return false;
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    const bool started = StartRandomMapBattle({.family = TerrainFamily::kGrass, .mapSize = 64});
    // A start that gives up must also leave no half-made world behind.
    EXPECT_FALSE(HasBattleWorld());
    return started;
  }

  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The process number keeps test processes running at the same time out of each other's folders.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("vorundale-templates-" + std::to_string(getpid()));
};

TEST_F(ImpossibleTemplatesTest, NoUsableCorner) {
  // The only template has marker 0 in place of kUsable, so there is nothing to begin the map with.
  Install({{"grass3.GOM", Template(0, 1, 1)}});
  EXPECT_FALSE(StartGrass());
}

TEST_F(ImpossibleTemplatesTest, NoTemplateFitsBesideTheCorner) {
  std::vector<TestEntry> templates;
  // Templates 2 to 6 are the corners, with 7 on the left and 5 on the right; 7 to 80 have 6 on
  // both. No left edge is 5, so nothing matches a corner's right side, although every template is
  // marked usable.
  for (int number = 2; number < 81; ++number) {
    const bool corner = number <= 6;
    templates.push_back({"grass" + std::to_string(number) + ".GOM",
                         Template(MapTemplateHeader::kUsable, corner ? 7 : 6, corner ? 5 : 6)});
  }
  Install(templates);
  EXPECT_FALSE(StartGrass());
}

}  // namespace
}  // namespace kv
