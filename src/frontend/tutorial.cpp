// The tutorial's battles teach in turn moving and fighting, the economy, and the hero. Each is a
// designed map whose triggers show the pages and wait for the player; the last trigger wins it.
#include "frontend/tutorial.h"

#include <array>
#include <string_view>

#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/text/game_text.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_record.h"
#include "net/session/net_session.h"
#include "scenario/side_slot.h"

namespace kv {
namespace {

constexpr TextId kTutorialHeroName{3450};
constexpr std::string_view kSessionName = "Single";

struct TutorialBattle {
  std::string_view scenario;
  // The economy's lesson starts rich enough to build a hall and train in it.
  int resourceLevel;
};

constexpr std::array<TutorialBattle, 3> kBattles{{
    {"Drill at Brackenford", 1},
    {"Gold of Brackenford", 2},
    {"Lord of Brackenford", 1},
}};

// The player leads the Knights against the Orcs.
constexpr Race kPlayerRace = Race::kKnight;
constexpr Race kEnemyRace = Race::kOrc;

int lesson = 0;

// The tutorial lends the player a hero of its own, so that a new player needs none, and an old
// one's hero gains and loses nothing by it.
void LendTutorialHero() {
  HeroRecord hero;
  ApplyRaceToHeroRecord(kPlayerRace, hero);
  ApplyClassToHeroRecord(HeroClass::kWarrior, hero);
  ComputeBaseAttributes(hero);
  BuildStartingSkills(hero);
  hero.name = GetGameString(kTutorialHeroName);
  hero.fileName = hero.name;
  hero.temporary = true;
  hero.level = 1;
  SetCurrentHero(hero);
}

void FillSlot(GameSetupSlot& slot, Race race, int colour, int localSlot) {
  slot.inUse = true;
  slot.race = race;
  slot.colour = colour;
  slot.resourceLevel = kBattles[static_cast<std::size_t>(lesson)].resourceLevel;
  slot.playerId = localSlot;
  slot.raceLocked = slot.teamLocked = slot.resourceLevelLocked = slot.computerLevelLocked = true;
}

void FillTutorialSetup(int localSlot) {
  ClearGameSetup();
  SetSetupScenarioName(kBattles[static_cast<std::size_t>(lesson)].scenario);
  GameSetupState& setup = EditGameSetup();
  setup.playerCount = 2;
  setup.heroName = GetCurrentHero().name.View();
  setup.host = true;
  setup.localSession = true;
  setup.scenarioIndex = 0;
  setup.options.armyPoints = 0;
  GameSetupSlot& player = setup.slots[0];
  FillSlot(player, kPlayerRace, 0, localSlot);
  player.kind = SetupSlotKind::kHuman;
  player.playerName = GetCurrentHero().name.View();
  // Nobody leads the enemy: no computer player and no hero of its own, so that its units only
  // stand where the map puts them until the lesson comes to them.
  GameSetupSlot& enemy = setup.slots[1];
  FillSlot(enemy, kEnemyRace, 1, localSlot + 1);
  enemy.kind = SetupSlotKind::kHuman;
}

void StartLesson() {
  SetGameMode(GameMode::kTutorial);
  LendTutorialHero();
  NetSession& session = TheNetSession();
  session.InitNetSession();
  session.SetLocalPlayerName(GetCurrentHero().name.View());
  static_cast<void>(session.HostNetSession(kSessionName, kSideCount));
  FillTutorialSetup(session.GetLocalPlayerSlot().value_or(0));
  {
    const ScreenChange change;
    if (TheInterface().IsInterfaceScreenOpen(screen::kMainMenu)) {
      TheInterface().CloseInterfaceScreen(screen::kMainMenu);
    }
  }
  // A tutorial starts at once, without the set-up's start message.
  StartGameFromSetup();
}

}  // namespace

void StartTutorial() {
  lesson = 0;
  StartLesson();
}

void ContinueTutorial(bool won) {
  if (!won || lesson + 1 >= std::ssize(kBattles)) {
    lesson = 0;
    ShowMainMenu();
    return;
  }
  ++lesson;
  // The old battle is still being taken down by whoever ended it.
  RunAtSafePoint(StartLesson);
}

}  // namespace kv
