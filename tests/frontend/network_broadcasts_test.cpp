// What the host repeats to everyone during a network battle, and what a hero's owner tells the
// others when the hero changes: two whole games, each in a process of its own, in a network
// namespace that the test makes. The host's statistics and countdown replace the joiner's own,
// and the attribute point that the host's player spends shows in the joiner's copy of that hero.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "frontend/game_setup.h"
#include "frontend/network_players.h"
#include "frontend/setup_protocol.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/dispatch.h"
#include "net/session/net_session.h"
#include "panels/game_panel.h"
#include "panels/hero_panels.h"
#include "scenario/game_options_block.h"
#include "scenario/statistics.h"
#include "support/game_driver.h"

namespace kv {
namespace {

using namespace network_players;

constexpr std::string_view kHostHero = "Ysolde";
constexpr Race kHostRace = Race::kDwarf;
constexpr HeroAttribute kRaised = HeroAttribute::kIntelligence;
// The game type that counts the grace period down on the screen.
constexpr GameType kCountedDown = GameType::kRazeBuildings;
constexpr int kCountdownMs = 5 * 60 * 1000;
// A figure that only the host has counted, and a wrong one that the joiner holds.
constexpr std::int16_t kHostsCount = 4;
constexpr std::int16_t kJoinersCount = 99;

// How long either machine waits for the other to reach a step. Only a fault should run it out, so
// it is ample even for a machine under heavy load.
constexpr int kPatienceMs = 180'000;

// One machine tells the other that it has reached a step, through a pipe made before the two part.
struct Signal {
  int readEnd = -1;
  int writeEnd = -1;

  static Signal Open() {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK) != 0) return {};
    return {ends[0], ends[1]};
  }
  void Give() const {
    const char step = 1;
    if (write(writeEnd, &step, 1) != 1) std::abort();
  }
  // The game plays on meanwhile, held to the real clock.
  bool Await(GameDriver& game) const {
    const auto given = [this] {
      char step = 0;
      return read(readEnd, &step, 1) == 1;
    };
    return PassUntil(game, given, kPatienceMs);
  }
};

Signal hostIsOpen;
Signal joinerIsReady;  // Its battle counts down, and its own figures have gone wrong.
Signal joinerIsDone;

int statsHeard = 0;      // Messages 533 handled here, from another machine.
int summariesHeard = 0;  // Messages 700 handled here, from another machine.

void Count(MessageId id, ByteSpan, PeerId sender) {
  if (sender == TheNetSession().GetLocalPlayerId()) return;
  if (id == MessageId::kPlayerStats) ++statsHeard;
  if (id == MessageId::kPlayerSummary) ++summariesHeard;
}

bool IsCountingDown() { return HasMapView() && TheMapView().IsCountdownRunning(); }

// As the hero's player does at a new level: one point on an attribute, and accept.
bool SpendAnAttributePoint(GameDriver& game) {
  constexpr Point kAccept{161 + 90, 344 + 18};
  const Point plus{69 + 32 + 16, 172 + 37 * static_cast<int>(kRaised) + 16};
  // The box that tells the battle's goal goes first, as a click inside it sends it away.
  if (const GamePanel* goal = TheMapView().GetOpenGameDialog()) {
    game.Click(goal->Area().TopLeft() + Point{goal->Area().width / 2, goal->Area().height / 2});
    game.Pass(60);
  }
  HeroRecord& hero = EditCurrentHero();
  hero.attributePoints = 1;
  hero.levelUpPending = true;
  TheMapView().OpenMapViewPanel(CreateHeroAttributePanel());
  game.Pass(60);
  for (const Point at : {plus, kAccept}) {
    const GamePanel* panel = TheMapView().GetOpenGameDialog();
    if (panel == nullptr) return false;
    game.Click(panel->Area().TopLeft() + at);
    game.Pass(60);
  }
  return GetCurrentHero().attributePoints == 0;
}

int Host(GameDriver& game) {
  WatchHandledMessages(Count);
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 1;
  hostIsOpen.Give();
  const auto joined = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman; };
  if (!PassUntil(game, joined, kPatienceMs)) return 2;
  EditGameSetup().options.gameType = kCountedDown;
  BroadcastAllSetupOptions();
  if (!PassUntil(game, AreAllPlayersReady, kPatienceMs)) return 3;
  game.Click(kStartButton);
  if (!PassUntil(game, IsBattleUnderWay, kPatienceMs)) return 4;
  if (!PassUntil(game, IsCountingDown, kPatienceMs)) return 5;
  // Every message that carries the host's figure has a countdown that has run for a while.
  const auto runAWhile = [] { return TheMapView().GetCountdownElapsed() >= 1000; };
  if (!PassUntil(game, runAWhile, kPatienceMs)) return 8;
  EditSideStatistics(1).spellsCast = kHostsCount;
  if (!joinerIsReady.Await(game)) return 9;
  if (!SpendAnAttributePoint(game)) return 6;
  if (!joinerIsDone.Await(game)) return 10;
  // The host is never told its own figures.
  if (statsHeard != 0 || TheMapView().GetCountdownLimit() != kCountdownMs) return 7;
  return 0;
}

int Joiner(GameDriver& game) {
  WatchHandledMessages(Count);
  if (!hostIsOpen.Await(game)) return 19;
  if (!JoinByAddress(game, "127.0.0.1")) return 11;
  const auto toldTheGameType = [] { return TheGameSetup().options.gameType == kCountedDown; };
  if (!PassUntil(game, toldTheGameType, kPatienceMs)) return 12;
  game.Click(kStartButton);  // "Ready".
  if (!PassUntil(game, IsBattleUnderWay, kPatienceMs)) return 13;
  if (!PassUntil(game, IsCountingDown, kPatienceMs)) return 14;

  // Its own countdown and figures go wrong; the host's next 533 puts them right.
  MapView& view = TheMapView();
  view.SetCountdownLimit(2 * kCountdownMs);
  view.SetCountdownElapsed(0);
  EditSideStatistics(1).spellsCast = kJoinersCount;
  const int heardBefore = statsHeard;
  joinerIsReady.Give();
  const auto putRight = [&] {
    return statsHeard > heardBefore && view.GetCountdownLimit() == kCountdownMs &&
           GetSideStatistics(1).spellsCast == kHostsCount;
  };
  if (!PassUntil(game, putRight, kPatienceMs)) return 15;
  // The host's countdown had run for a while when it sent its figures.
  if (!view.IsCountdownRunning() || view.GetCountdownElapsed() < 1000) return 16;

  // The host's hero, as its player raised it in the battle.
  const int raised = MakeHero(kHostHero, kHostRace).attributes[kRaised] + 1;
  const auto toldOfTheHero = [&] { return GetPlayerHeroRow(0).attributes[kRaised] == raised; };
  if (!PassUntil(game, toldOfTheHero, kPatienceMs)) return 17;
  if (summariesHeard < 2) return 18;  // The one at the start, and the one after the point.
  joinerIsDone.Give();
  PassForReal(game, 3000);
  return 0;
}

int RunPair() {
  hostIsOpen = Signal::Open();
  joinerIsReady = Signal::Open();
  joinerIsDone = Signal::Open();
  const pid_t host = RunInChild(kHostHero, kHostRace, Host);
  const pid_t joiner = RunInChild("Brannoc", Race::kBarbarian, Joiner);
  const int hostResult = Outcome(host);
  const int joinerResult = Outcome(joiner);
  return hostResult != 0 ? hostResult : joinerResult;
}

int RunInNamespace() {
  return RunInANetworkOfItsOwn([] { return RunPair(); });
}

TEST(NetworkBroadcasts, TheHostsFiguresAndCountdownAndAHerosNewPointReachTheJoiner) {
  if (kTooSlowForWholeGames)
    GTEST_SKIP() << "the checking build is too slow for the set-up's waits";
  const int result = RunInNamespace();
  if (result == kNoNamespaces) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv
