// Two people in a network game with army points: each spends them before the battle on the screen
// of the retinue, one recruit each, and every machine sees both armies stand beside their heroes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "frontend/network_players.h"
#include "scenario/scenario_list.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using namespace network_players;

int SoldiersOf(PlayerId side) {
  int soldiers = 0;
  for (int index = 0; index < kObjectIdCount; ++index) {
    const auto* unit = ObjectAs<UnitLogicObject>(FindObjectById(ObjectId{index}));
    if (unit && unit->GetObjectOwner() == side && !unit->IsHero()) ++soldiers;
  }
  return soldiers;
}

// Once the battle is under way both sides' recruits stand on this machine too.
int SeeBothArmies(GameDriver& game) {
  const auto bothStand = [] { return SoldiersOf(0) == 1 && SoldiersOf(1) == 1; };
  if (!PassUntil(game, bothStand, 20000)) return 51;
  PassForReal(game, 3000);  // The other machine may still be looking.
  return 0;
}

int Host(GameDriver& game) {
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 1;
  const std::optional<int> row = TheScenarioList().FindScenarioByFileName("Three Wells.SCN");
  if (!row) return 2;
  const XciControlItem* list = TheInterface().FindScreenControl(kScenarioList);
  game.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
  if (!ChooseArmyPoints(game) || TheGameSetup().options.armyPoints != 20) return 4;
  const auto joined = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman; };
  if (!PassUntil(game, joined, 60000)) return 5;
  if (!PassUntil(game, AreAllPlayersReady, 60000)) return 6;
  if (!PassUntil(game, IsSetupInputAllowed, 30000)) return 7;
  game.Click(kStartButton);
  if (!PassUntilTheBattle(game, 90000)) return 8;
  return SeeBothArmies(game);
}

int Joiner(GameDriver& game) {
  LetTheHostOpen(game);
  if (!JoinByAddress(game, "127.0.0.1")) return 11;
  if (!PassUntil(game, [] { return TheGameSetup().options.armyPoints == 20; })) return 12;
  if (!StayReadyUntilTheBattle(game, 90000)) return 13;
  return SeeBothArmies(game);
}

int PlayInNamespace() {
  return RunInANetworkOfItsOwn([] {
    const std::array machines{RunInChild("Ysolde", Race::kDwarf, Host),
                              RunInChild("Brannoc", Race::kBarbarian, Joiner)};
    return FirstFailure(machines);
  });
}

TEST(NetworkArmyPoints, EachPersonSpendsThemAndEveryMachineSeesBothArmies) {
  if (kTooSlowForWholeGames) GTEST_SKIP() << "the checking build is too slow for two games";
  const int result = PlayInNamespace();
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv
