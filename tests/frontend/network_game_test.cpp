// Two whole games, each in a process of its own, in a network namespace that the test makes: one
// hosts, the other finds it by address, joins, receives the scenario that it lacks, chats,
// receives another that the host then chooses, says that it is ready, and both start the battle.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <thread>

#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/folders.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/network_players.h"
#include "frontend/setup_protocol.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "platform/files.h"
#include "scenario/scenario_list.h"
#include "support/game_driver.h"

namespace kv {
namespace {

using namespace network_players;

constexpr std::string_view kOwnScenario = "Far Shore";
// Chosen once the joiner is in, who has never seen it either.
constexpr std::string_view kLaterScenario = "Low Meadow";

bool ChooseOwnScenario(GameDriver& game, std::string_view name) {
  const std::optional<int> row =
      TheScenarioList().FindScenarioByFileName(std::string(name) + ".SCN");
  if (!row) return false;
  const XciControlItem* list = TheInterface().FindScreenControl(kScenarioList);
  game.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
  return TheGameSetup().scenarioName == name;
}

// The list of the set-up screen shows the scenario of the set-up as the chosen one.
bool ShowsChosen(std::string_view name) {
  return TheGameSetup().scenarioName == name && TheGameSetup().scenarioIndex >= 0 &&
         TheInterface().GetListSelectionText(kScenarioList) == name;
}

// The host brings scenarios of its own, which the joiner has never seen.
int Host(GameDriver& game) {
  const std::optional<Bytes> map =
      ReadWholeFile(FindGameFile("Twin Fords.SCN", FileCategory::kScenario));
  if (!map) return 1;
  for (const std::string_view name : {kOwnScenario, kLaterScenario}) {
    ScratchHome::Write(JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(name) + ".SCN"),
                       *map);
  }
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 2;
  TheScenarioList().RebuildScenarioList();
  if (!ChooseOwnScenario(game, kOwnScenario)) return 3;

  const auto joined = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman; };
  if (!PassUntil(game, joined)) return 5;
  const auto heard = [] {
    const std::vector<std::string>& lines = GetSetupChatLines();
    return !lines.empty() && lines.back() == "Brannoc: Well met";
  };
  if (!PassUntil(game, heard)) return 6;
  if (!ChooseOwnScenario(game, kLaterScenario)) return 4;
  if (!PassUntil(game, AreAllPlayersReady)) return 7;
  game.Pass(200);
  (void)game.SavePng(BuildFolder() / "network_setup_host.png");
  game.Click(kStartButton);
  if (!PassUntil(game, IsBattleUnderWay)) return 8;
  if (GetLocalPlayer() != 0 || GetPlayerName(1) != "Brannoc" || IsComputerPlayer(1)) return 9;
  // The joiner may still be on its way into the battle.
  PassForReal(game, 8000);
  return 0;
}

int Joiner(GameDriver& game) {
  LetTheHostOpen(game);
  game.Click(kAddressField);
  game.Type("127.0.0.1");
  game.Click(kJoinButton);
  game.Pass(500);
  (void)game.SavePng(BuildFolder() / "network_connection.png");
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 11;
  // The scenario came from the host, into the player's own folder.
  const std::string received =
      JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(kOwnScenario) + ".SCN");
  if (!FileExists(received)) return 12;
  if (!ShowsChosen(kOwnScenario)) return 13;
  const GameSetupSlot& own = TheGameSetup().slots[1];
  if (own.kind != SetupSlotKind::kHuman || own.playerName != "Brannoc") return 14;
  if (TheGameSetup().slots[0].playerName != "Ysolde") return 15;
  // The note on where to type speaks of nothing that only the host's screen has (here the button
  // below it says Ready), and fits its place.
  const XciControlItem& noteLabel = *TheInterface().FindScreenControl(kChatNote);
  const std::string& note = noteLabel.text;
  if (note.empty() || note.find("Start") != std::string::npos) return 21;
  if (TheDisplay().MeasureTextWidth(noteLabel.definition->label.font, note) >
      noteLabel.Area().width) {
    return 22;
  }

  game.Click(kChatField);
  game.Type("Well met");
  game.Press(Key::kEnter);
  // The host then chooses another scenario of its own, which comes here while the set-up shows.
  if (!PassUntil(game, [] { return ShowsChosen(kLaterScenario); })) return 19;
  const std::string later =
      JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(kLaterScenario) + ".SCN");
  if (!FileExists(later)) return 20;
  game.Pass(200);
  game.Click(kStartButton);  // "Ready".
  if (!PassUntil(game, [] { return IsPositionReady(1); })) return 16;
  (void)game.SavePng(BuildFolder() / "network_setup_joiner.png");
  if (!PassUntil(game, IsBattleUnderWay)) return 17;
  if (GetLocalPlayer() != 1 || GetPlayerName(0) != "Ysolde") return 18;
  // A joiner that left at once would hand its side to the computer before a slow host had looked.
  PassForReal(game, 8000);
  return 0;
}

// The host and the joiner, each in a process of its own.
int RunPair(const Steps& host, const Steps& joiner) {
  const pid_t hostProcess = RunInChild("Ysolde", Race::kDwarf, host);
  const pid_t joinerProcess = RunInChild("Brannoc", Race::kBarbarian, joiner);
  const int hostResult = Outcome(hostProcess);
  const int joinerResult = Outcome(joinerProcess);
  return hostResult != 0 ? hostResult : joinerResult;
}

// The whole pair runs in a child with a network of its own, so that it meets no other game.
int RunInNamespace(const Steps& host, const Steps& joiner) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) _exit(77);
    _exit(RunPair(host, joiner));
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
  return WEXITSTATUS(status);
}

// The first steps of the host and of the joiner, for the tests of machines that are killed.
int HostUntilJoined(GameDriver& game) {
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 31;
  const auto joined = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman; };
  if (!PassUntil(game, joined)) return 32;
  return 0;
}

int JoinUntilSetup(GameDriver& game) {
  LetTheHostOpen(game);
  game.Click(kAddressField);
  game.Type("127.0.0.1");
  game.Click(kJoinButton);
  return PassUntil(game, IsGameSetupScreenOpen) ? 0 : 41;
}

// A process that dies without a word, as a killed one does.
[[noreturn]] void Die() {
  raise(SIGKILL);
  _exit(1);
}

bool IsToldOfTheEnd() {
  return (TheInterface().IsInterfaceScreenOpen(screen::kMainMenu) && IsMessageBoxOpen()) ||
         TheInterface().IsInterfaceScreenOpen(kGameLeftScreen);
}

// The checking build runs two whole games many times slower than the set-up's waits allow for: a
// joiner's patience, counted on its own quick clock, runs out before the slowed host answers.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTooSlowForTheWaits = true;
#else
constexpr bool kTooSlowForTheWaits = false;
#endif

TEST(NetworkGame, AJoinerGetsTheScenarioChatsAndBothStartTheBattle) {
  if (kTooSlowForTheWaits) GTEST_SKIP() << "the checking build is too slow for the set-up's waits";
  const int result = RunInNamespace(Host, Joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(NetworkGame, AJoinerKilledInTheSetupLeavesItsRowToTheComputer) {
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostUntilJoined(game)) return failed;
    const auto freed = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kComputer; };
    if (!PassUntil(game, freed, 20000)) return 1;
    if (!IsGameSetupScreenOpen() || TheNetSession().GetSlotCount() != 1) return 2;
    return 0;
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinUntilSetup(game)) return failed;
    PassForReal(game, 500);
    Die();
  };
  const int result = RunInNamespace(host, joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  // The joiner's own end is its kill, which the host's result does not hide.
  EXPECT_EQ(result, 0);
}

TEST(NetworkGame, AHostKilledInTheSetupSendsTheJoinerBackWithANote) {
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostUntilJoined(game)) return failed;
    PassForReal(game, 1000);
    Die();
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinUntilSetup(game)) return failed;
    if (!PassUntil(game, IsToldOfTheEnd, 20000)) return 1;
    (void)game.SavePng(BuildFolder() / "network_host_gone.png");
    return IsGameSetupScreenOpen() ? 2 : 0;
  };
  const int result = RunInNamespace(host, joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

// The host dies as soon as it has told everyone to start.
TEST(NetworkGame, AHostKilledAsTheBattleLoadsLeavesTheJoinerToldNotWaiting) {
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostUntilJoined(game)) return failed;
    if (!PassUntil(game, AreAllPlayersReady)) return 1;
    game.Click(kStartButton);
    Die();
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinUntilSetup(game)) return failed;
    game.Click(kStartButton);
    if (!PassUntil(game, IsToldOfTheEnd, 30000)) return 1;
    (void)game.SavePng(BuildFolder() / "network_host_gone_loading.png");
    return IsBattleUnderWay() ? 2 : 0;
  };
  const int result = RunInNamespace(host, joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

TEST(NetworkGame, AJoinerKilledAsTheBattleLoadsLeavesTheHostPlaying) {
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostUntilJoined(game)) return failed;
    if (!PassUntil(game, AreAllPlayersReady)) return 1;
    game.Click(kStartButton);
    if (!PassUntil(game, IsBattleUnderWay, 30000)) return 2;
    // The joiner may have died before or after its battle began; either way its side is
    // taken out or played on by the computer.
    const auto handedOver = [] { return IsComputerPlayer(1) || !IsSidePresent(1); };
    return PassUntil(game, handedOver, 20000) ? 0 : 3;
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinUntilSetup(game)) return failed;
    game.Click(kStartButton);
    if (!PassUntil(game, [] { return !IsGameSetupScreenOpen(); })) return 1;
    Die();
  };
  const int result = RunInNamespace(host, joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// Both sides start the battle, then one of the two is killed in it.
int HostIntoBattle(GameDriver& game) {
  if (const int failed = HostUntilJoined(game)) return failed;
  if (!PassUntil(game, AreAllPlayersReady)) return 21;
  game.Click(kStartButton);
  return PassUntil(game, IsBattleUnderWay, 30000) ? 0 : 22;
}

int JoinIntoBattle(GameDriver& game) {
  if (const int failed = JoinUntilSetup(game)) return failed;
  game.Click(kStartButton);  // "Ready".
  return PassUntil(game, IsBattleUnderWay, 30000) ? 0 : 23;
}

TEST(NetworkGame, AJoinerKilledInBattleLeavesItsSideToTheComputer) {
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostIntoBattle(game)) return failed;
    if (!PassUntil(
            game, [] { return IsComputerPlayer(1); }, 20000))
      return 1;
    // The host plays on, and the battle with it.
    PassForReal(game, 2000);
    return IsBattleUnderWay() && TheNetSession().IsHost() ? 0 : 2;
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinIntoBattle(game)) return failed;
    PassForReal(game, 2000);
    Die();
  };
  const int result = RunInNamespace(host, joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

TEST(NetworkGame, AHostKilledInBattleLeavesTheJoinerPlayingAsTheNewHost) {
  const Steps host = [](GameDriver& game) {
    if (const int failed = HostIntoBattle(game)) return failed;
    PassForReal(game, 2000);
    Die();
  };
  const Steps joiner = [](GameDriver& game) {
    if (const int failed = JoinIntoBattle(game)) return failed;
    if (!PassUntil(
            game, [] { return TheNetSession().IsHost(); }, 20000))
      return 1;
    if (!PassUntil(
            game, [] { return IsComputerPlayer(0); }, 5000))
      return 2;
    PassForReal(game, 2000);
    (void)game.SavePng(BuildFolder() / "network_host_gone_battle.png");
    return IsBattleUnderWay() ? 0 : 3;
  };
  const int result = RunInNamespace(host, joiner);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

constexpr ScreenId kRandomMapScreen{354};
constexpr ControlRef kDropList{screen::kPopupMenu, ControlId{9021}};
constexpr int kDropRowHeight = 20;
enum RandomMapRow { kTerrainRow, kSizeRow };

ControlRef RandomMapButton(RandomMapRow row) { return {kRandomMapScreen, ControlId{630}, row}; }

bool ChooseRandomMapRow(GameDriver& game, RandomMapRow button, int row) {
  game.Click(RandomMapButton(button));
  const XciControlItem* const list = TheInterface().FindScreenControl(kDropList);
  if (!TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu) || list == nullptr) return false;
  game.Click(list->Area().TopLeft() + Point{8, row * kDropRowHeight + kDropRowHeight / 2});
  return !TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu);
}

bool HasRandomMap(TerrainFamily family, int size) {
  const GameSetupState& setup = TheGameSetup();
  return setup.IsRandomMap() && setup.randomMap.family == family &&
         setup.randomMap.mapSize == size && TheInterface().IsInterfaceScreenOpen(kRandomMapScreen);
}

bool IsRandomMapBattle(int size) { return TheBattle().randomMap && TheBattle().mapSize == size; }

// The host chooses a random map before anyone joins, and changes it once someone has.
int HostRandomMap(GameDriver& game) {
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 51;
  const XciControlItem* list = TheInterface().FindScreenControl(kScenarioList);
  game.Click(list->Area().TopLeft() + Point{40, kListRowHeight / 2});
  if (!TheGameSetup().IsRandomMap()) return 52;
  if (!ChooseRandomMapRow(game, kTerrainRow, 9) || !ChooseRandomMapRow(game, kSizeRow, 0))
    return 53;
  if (!HasRandomMap(TerrainFamily::kJungle, 64)) return 54;
  const auto joined = [] { return TheGameSetup().slots[1].kind == SetupSlotKind::kHuman; };
  if (!PassUntil(game, joined)) return 55;
  if (!PassUntil(game, IsSetupInputAllowed)) return 56;
  PassForReal(game, 1000);
  if (!ChooseRandomMapRow(game, kTerrainRow, 3)) return 57;
  if (!PassUntil(game, AreAllPlayersReady)) return 58;
  if (!PassUntil(game, IsSetupInputAllowed)) return 59;
  game.Pass(200);
  game.Click(kStartButton);
  if (!PassUntil(game, IsBattleUnderWay)) return 60;
  if (!IsRandomMapBattle(64)) return 61;
  PassForReal(game, 8000);
  return 0;
}

// The joiner sees the host's map and its choices, and may not change them.
int JoinRandomMap(GameDriver& game) {
  LetTheHostOpen(game);
  game.Click(kAddressField);
  game.Type("127.0.0.1");
  game.Click(kJoinButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 71;
  if (!PassUntil(game, [] { return HasRandomMap(TerrainFamily::kJungle, 64); })) return 72;
  if (TheInterface().GetListSelectionText(kScenarioList) != "Random Map") return 73;
  const XciControlItem* const terrain =
      TheInterface().FindScreenControl(RandomMapButton(kTerrainRow));
  if (terrain == nullptr || terrain->text != "Jungle" || !terrain->IsDisabledOrInactive())
    return 74;
  (void)game.SavePng(BuildFolder() / "network_random_map_joiner.png");
  if (!PassUntil(game, [] { return HasRandomMap(TerrainFamily::kOasis, 64); })) return 75;
  if (terrain->text != "Oasis") return 76;
  if (!PassUntil(game, IsSetupInputAllowed)) return 81;
  game.Pass(200);
  game.Click(kStartButton);  // "Ready".
  if (!PassUntil(game, [] { return IsPositionReady(1); })) return 78;
  if (!PassUntil(game, IsBattleUnderWay)) return 79;
  if (!IsRandomMapBattle(64)) return 80;
  PassForReal(game, 8000);
  return 0;
}

TEST(NetworkGame, AJoinerPlaysTheHostsRandomMap) {
  if (kTooSlowForTheWaits) GTEST_SKIP() << "the checking build is too slow for the set-up's waits";
  const int result = RunInNamespace(HostRandomMap, JoinRandomMap);
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kv
