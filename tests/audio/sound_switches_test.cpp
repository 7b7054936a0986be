// The switches that quieten the game change nothing of what happens in it: the same battle, with
// its dice seeded alike, ends the same with sound, without it, with the simple sound and without
// music.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/music.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;
constexpr std::uint32_t kDiceLow = 20261229;
constexpr std::uint32_t kDiceHigh = 4711;

void Place(FourCc code, PlayerId owner, Cell tile) {
  if (code[0] == 'B') {
    RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
  } else {
    RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
  }
}

// Every object at the end: its number, code, side, cell and hit points.
std::string DescribeWorld() {
  std::ostringstream world;
  for (int index = 0; index < kObjectIdCount; ++index) {
    const LogicObjectBase* object = FindObjectById(ObjectId{index});
    if (object == nullptr) continue;
    const Cell cell = object->GetObjectCell();
    world << index << ' ' << object->GetObjectCode().Text() << ' ' << object->GetObjectOwner()
          << ' ' << cell.x << ',' << cell.y;
    if (const UnitLogicObject* unit = AsUnit(object)) world << ' ' << unit->record.hitPoints;
    world << '\n';
  }
  return world.str();
}

// Two squads meet in the middle of the ford while the person's hero walks up behind its own.
std::string PlayTheBattle(std::string_view commandLine) {
  GameDriver game;
  if (!game.Start(commandLine)) return "no start";
  game.Press(Key::kEscape);
  TheOptions().musicVolume = 0;
  HeroRecord hero;
  ApplyRaceToHeroRecord(Race::kKnight, hero);
  BuildStartingSkills(hero);
  hero.name = "Aldric";
  hero.fileName = "Aldric";
  SetCurrentHero(hero);
  BattleLineUp lineUp;
  lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
  lineUp.sides[kEnemy].race = Race::kOrc;
  lineUp.sides[kEnemy].colour = 1;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 2});
  std::ignore = RollDice(1, 2);  // Its first roll seeds itself from the calendar.
  SeedRandom(kDiceLow, kDiceHigh);
  if (!StartScenarioBattle("Twin Fords")) return "no battle";
  game.Pass(500);
  TheMapView().CloseMapViewPanel();
  Place("BKK0"_cc, kPerson, {4, 60});
  Place("BKO0"_cc, kEnemy, {60, 60});
  const Cell middle = TheMapView().GetViewOrigin() + Cell{TheMapView().GetViewWidthTiles() / 2,
                                                          TheMapView().GetViewHeightTiles() / 2};
  for (int row = 0; row < 4; ++row) {
    Place("AHKX"_cc, kPerson, middle + Cell{-2, row});
    Place("AOSX"_cc, kEnemy, middle + Cell{2, row});
  }
  ProcessCreationQueues();
  UnitLogicObject* leader = GetHeroUnit(kPerson);
  if (leader == nullptr) return "no hero";
  std::ignore = IssueUnitOrder(*leader, middle + Cell{-4, 1});
  game.Pass(12000);
  std::string world = DescribeWorld();
  DeleteBattleWorld(SpriteBankFate::kDelete);
  return world;
}

// Each battle is played in a child of its own, so that all of them begin from the same state of
// the process, whatever ran in it before.
std::string PlayTheBattleApart(std::string_view commandLine) {
  char path[] = "/tmp/sound_switches_XXXXXX";
  const int file = mkstemp(path);
  if (file < 0) return "no file";
  close(file);
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream(path) << PlayTheBattle(commandLine);
    _exit(0);
  }
  int status = 0;
  const bool ended = waitpid(child, &status, 0) == child && WIFEXITED(status);
  std::stringstream world;
  world << std::ifstream(path).rdbuf();
  std::remove(path);
  return ended ? world.str() : "no end";
}

TEST(SoundSwitches, ChangeNothingOfWhatHappensInABattle) {
  const std::string withSound = PlayTheBattleApart("vorundale");
  ASSERT_GT(withSound.size(), 200u) << withSound;
  for (const std::string_view switches :
       {"vorundale NOSOUND", "vorundale SIMPLESOUND", "vorundale NOMUSIC"}) {
    EXPECT_EQ(PlayTheBattleApart(switches), withSound) << switches;
  }
}

}  // namespace
}  // namespace kv
