// A battle started with the same line-up and the same dice goes the same way, whatever battles the
// process has played before it: nothing of an earlier battle, in the rules or in their picture, may
// carry over into the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/codes.h"
#include "data/fresh_records.h"
#include "data/race.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;  // Led by nobody.
constexpr PlayerId kComputer = 1;

struct Match {
  const char* map;
  Race computerRace;
  std::uint32_t seed;
  int milliseconds;
};

void WriteObject(std::ostringstream& out, const LogicObjectBase& object) {
  const Cell cell = object.GetObjectCell();
  out << ToIndex(object.GetObjectId()) << ' ' << object.GetObjectCode().Text() << " @" << cell.x
      << ',' << cell.y << " hp " << object.GetHitPoints() << '\n';
}

// Every object of both sides with its cell and health, each side's stock, and the dice.
std::string DescribeBattle() {
  std::ostringstream out;
  for (const PlayerId side : {kPerson, kComputer}) {
    const ResourceAmounts& stock = GetSideSlot(side).stock;
    out << "side " << int{side} << " stock " << stock.gold << ' ' << stock.metal << ' '
        << stock.crystal << ' ' << stock.stone << '\n';
    for (const UnitLogicObject& unit : UnitsOf(side)) {
      WriteObject(out, unit);
      if (unit.command.active) out << "  under command\n";
    }
    for (const BuildingLogicObject& building : BuildingsOf(side)) WriteObject(out, building);
  }
  out << "dice " << GetRandomStateLow() << ' ' << GetRandomStateHigh() << '\n';
  return out.str();
}

constexpr int kLookEvery = 250;  // Milliseconds.

// Each match runs in a program of its own start, as the tests of a run follow each other. It is
// looked at now and then, since two battles that part for a while may come together again.
std::vector<std::string> Play(const Match& match) {
  GameDriver game;
  EXPECT_TRUE(game.Start());
  BattleLineUp lineUp;
  for (const PlayerId side : {kPerson, kComputer}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].resourceLevel = 2;
  }
  lineUp.sides[kComputer].colour = 1;
  lineUp.sides[kComputer].race = match.computerRace;
  lineUp.sides[kComputer].computerLevel = 4;
  lineUp.computerLed[kComputer] = true;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  (void)RollDice(1, 2);  // The first roll of a process reseeds; it must be behind us.
  SeedRandom(match.seed, match.seed ^ 0x5A5A5A5Au);
  EXPECT_TRUE(StartScenarioBattle(match.map));
  game.Pass(500);
  ProcessCreationQueues();
  // The person's side only stands by its hall, which keeps the battle going.
  const Cell start = GetSideSlot(kPerson).start;
  RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre(start),
                        InitStructureFromType(kPerson, "BKK0"_cc));
  for (int n = 0; n < 8; ++n) {
    const Cell tile{start.x - 3 + 2 * (n % 4), start.y + 4 + 2 * (n / 4)};
    RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre(tile),
                      InitUnitFromType(kPerson, "AHKX"_cc));
  }
  ProcessCreationQueues();
  std::vector<std::string> looks;
  for (int passed = 0; passed < match.milliseconds && HasBattleWorld(); passed += kLookEvery) {
    game.Pass(std::min(kLookEvery, match.milliseconds - passed));
    looks.push_back(HasBattleWorld() ? DescribeBattle() : "no battle");
  }
  if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  return looks;
}

// The battle between ends on an odd frame, as most do, so that any count of frames that it leaves
// behind puts the next battle's periodic work on other frames.
TEST(RepeatableBattle, GoesAlikeAfterADifferentBattle) {
  const Match match{"Bramble Gate", Race::kDwarf, 20261229, 120'000};
  const std::vector<std::string> first = Play(match);
  (void)Play({"Bramble Gate", Race::kKnight, 777, 45'725});
  const std::vector<std::string> again = Play(match);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t look = 0; look < first.size(); ++look) {
    ASSERT_EQ(first[look], again[look]) << "after " << (look + 1) * kLookEvery << " ms";
  }
}

}  // namespace
}  // namespace kv
