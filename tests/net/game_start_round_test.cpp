// The host's start of a network game: each machine confirms its row, every machine shows that
// the game is ready for a few seconds, and only then does the host send the start.
#include <gtest/gtest.h>

#include "core/component.h"
#include "core/game_mode.h"
#include "core/settings/global_rankings.h"
#include "frontend/game_setup.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "net/creation.h"
#include "net/deferred_messages.h"
#include "net/dispatch.h"
#include "net/messages/creation.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

template <GameMessage Message>
void Arrive(const Message& message, PeerId from) {
  ReceiveSessionMessage(FrameMessage(message), from);
}

// Three rows, one for each machine, and everyone ready.
void FillThreePeople() {
  GameSetupState& setup = EditGameSetup();
  setup.playerCount = 3;
  setup.localSession = false;
  for (int row = 0; row < 3; ++row) {
    setup.slots[row] = {
        .inUse = true, .colour = row, .playerId = row, .kind = SetupSlotKind::kHuman};
  }
  setup.slots[3] = {.inUse = true, .colour = 3, .kind = SetupSlotKind::kComputer};
  TheNetSetup().stage = SetupStage::kInSetup;
  TheNetSetup().ready = {true, true, true};
}

class GameStartRound : public testing::Test {
 protected:
  explicit GameStartRound(PeerId self) : network(self) {
    SetGameMode(GameMode::kMultiplayer);
    ClearGameSetup();
    FillThreePeople();
  }
  ~GameStartRound() override {
    CancelMessageDeferral();  // A start that was sent or received began to keep the battle's news.
    FinishNetworkSetup();
    ClearGameSetup();
    SetGameMode(GameMode::kNone);
  }

  void Wait(std::uint32_t milliseconds) {
    home.Machine().AdvanceClock(milliseconds);
    CheckGameReadyCount();
  }

  ScratchHome home;
  FakeNetwork network;
};

class HostStartsTheGame : public GameStartRound {
 protected:
  HostStartsTheGame() : GameStartRound(kHostMachine) {}

  void AllAnswer() {
    Arrive(SlotRequestAnswer{.row = 1}, kSecondMachine);
    Arrive(SlotRequestAnswer{.row = 2}, kThirdMachine);
  }
};

TEST_F(HostStartsTheGame, StartsOnlyAfterEveryRowIsConfirmedAndTheReadyScreenHasShown) {
  EditGameSetup().advanced.randomWeather = false;
  EditGameSetup().advanced.tournamentModePoints = 40;
  EditGameSetup().options.hiddenMap = true;
  EditGameSetup().options.rules[BattleRule{6}] = true;
  StartNetworkGame();
  EXPECT_EQ(network.Peer().Sent<SlotRequestMessage>().size(), 1u);
  EXPECT_TRUE(IsNetworkGameStartUnderWay());
  EXPECT_FALSE(IsSetupInputAllowed());

  // The same machine twice is still one answer.
  Arrive(SlotRequestAnswer{.row = 1}, kSecondMachine);
  Arrive(SlotRequestAnswer{.row = 1}, kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<GameReadyMessage>().empty());
  Arrive(SlotRequestAnswer{.row = 2}, kThirdMachine);
  ASSERT_EQ(network.Peer().Sent<GameReadyMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().sent.back().to, kEveryPeer);

  EXPECT_EQ(GetGameReadySecondsLeft(), 5);
  Wait(4900);
  EXPECT_EQ(GetGameReadySecondsLeft(), 1);
  EXPECT_TRUE(network.Peer().Sent<StartGameMessage>().empty());
  Wait(100);
  EXPECT_EQ(network.Peer().Sent<StartGameMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().Sent<RandomMapParamsMessage>().size(), 1u);
  const std::vector<SlotValuesMessage> rows = network.Peer().Sent<SlotValuesMessage>();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].hostValue, 0);
  const std::array<std::int16_t, kSetupRowCount> positions{0, 1, 2, -1, -1, -1};
  EXPECT_EQ(rows[0].rowValues, positions);
  const std::vector<SettingsBlockMessage> settings = network.Peer().Sent<SettingsBlockMessage>();
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_FALSE(settings[0].advanced.randomWeather);
  EXPECT_EQ(settings[0].advanced.tournamentModePoints, 40);
  std::vector<SetupFlagsMessage> flags = network.Peer().Sent<SetupFlagsMessage>();
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_TRUE(flags[0].Flag(SetupFlag::kHiddenMap));
  EXPECT_FALSE(flags[0].Flag(SetupFlag::kFog));
  EXPECT_TRUE(flags[0].Rule(BattleRule{6}));
  EXPECT_FALSE(IsNetworkGameStartUnderWay());
}

// Answers that nobody asked for, or that come from outside the game, start nothing.
TEST_F(HostStartsTheGame, IgnoresAnswersBeforeItAsks) {
  AllAnswer();
  EXPECT_TRUE(network.Peer().Sent<GameReadyMessage>().empty());
  StartNetworkGame();
  Arrive(SlotRequestAnswer{.row = 1}, kSecondMachine);
  Arrive(SlotRequestAnswer{.row = 2}, PeerId{77});
  EXPECT_TRUE(network.Peer().Sent<GameReadyMessage>().empty());
}

TEST_F(HostStartsTheGame, AMachineThatLeavesDuringTheCountStopsTheStart) {
  StartNetworkGame();
  AllAnswer();
  Wait(2000);
  ClearRemoteSlotAnswers(2);
  Wait(5000);
  EXPECT_TRUE(network.Peer().Sent<StartGameMessage>().empty());
  EXPECT_FALSE(IsNetworkGameStartUnderWay());
}

// A machine that never confirms its row holds up the set-up only for a while.
TEST_F(HostStartsTheGame, GivesUpOnAMachineThatDoesNotAnswer) {
  StartNetworkGame();
  Arrive(SlotRequestAnswer{.row = 1}, kSecondMachine);
  Wait(9000);
  EXPECT_FALSE(IsSetupInputAllowed());
  Wait(2000);
  EXPECT_TRUE(IsSetupInputAllowed());
  Arrive(SlotRequestAnswer{.row = 2}, kThirdMachine);
  EXPECT_TRUE(network.Peer().Sent<GameReadyMessage>().empty());
  StartNetworkGame();
  EXPECT_EQ(network.Peer().Sent<SlotRequestMessage>().size(), 2u);
}

TEST_F(HostStartsTheGame, APlayerWhoIsNoLongerReadyStopsTheStart) {
  StartNetworkGame();
  AllAnswer();
  Arrive(PlayerReadyMessage{.position = 1, .ready = false}, kSecondMachine);
  Wait(5000);
  EXPECT_TRUE(network.Peer().Sent<StartGameMessage>().empty());
}

class ClientAwaitsTheStart : public GameStartRound {
 protected:
  ClientAwaitsTheStart() : GameStartRound(kSecondMachine) {}
};

TEST_F(ClientAwaitsTheStart, ConfirmsItsRowAndRankingToTheHostAlone) {
  home.Write("GlobalRankings.txt", "[Brannoc]\nRanked=1\nA=\nB=\n");
  LoadGlobalRankings("Brannoc");
  Arrive(SlotRequestMessage{}, kThirdMachine);
  EXPECT_TRUE(network.Peer().Sent<SlotRequestAnswer>().empty());
  Arrive(SlotRequestMessage{}, kHostMachine);
  const std::vector<SlotRequestAnswer> answers = network.Peer().Sent<SlotRequestAnswer>();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].row, 1);
  EXPECT_EQ(answers[0].rankings, 1);
  EXPECT_EQ(network.Peer().sent.back().to, kHostMachine);
  home.Write("GlobalRankings.txt", "");
  LoadGlobalRankings("Brannoc");
}

// The start is the host's to send; a client only shows the count, and a forged one not at all.
TEST_F(ClientAwaitsTheStart, CountsDownWithoutStartingOnItsOwn) {
  Arrive(GameReadyMessage{.value = 1}, kThirdMachine);
  EXPECT_FALSE(IsNetworkGameStartUnderWay());
  Arrive(GameReadyMessage{.value = 1}, kHostMachine);
  EXPECT_TRUE(IsNetworkGameStartUnderWay());
  Wait(5000);
  EXPECT_FALSE(IsNetworkGameStartUnderWay());
  EXPECT_TRUE(network.Peer().Sent<StartGameMessage>().empty());
}

// The host's rules at the start hold on every machine; nobody else may set them.
TEST_F(ClientAwaitsTheStart, TakesTheHostsRulesAtTheStart) {
  SettingsBlockMessage settings;
  settings.advanced.noItems = true;
  SetupFlagsMessage flags;
  flags.Flag(SetupFlag::kSites) = true;
  flags.Rule(BattleRule{2}) = true;
  Arrive(settings, kThirdMachine);
  Arrive(flags, kThirdMachine);
  EXPECT_FALSE(TheGameSetup().advanced.noItems);
  EXPECT_FALSE(TheGameSetup().options.sitesEnabled);

  Arrive(settings, kHostMachine);
  Arrive(flags, kHostMachine);
  EXPECT_TRUE(TheGameSetup().advanced.noItems);
  EXPECT_TRUE(TheGameSetup().options.sitesEnabled);
  EXPECT_TRUE(TheGameSetup().options.rules[BattleRule{2}]);
  EXPECT_FALSE(TheGameSetup().options.rules[BattleRule{3}]);
}

// The host builds its battle at once and tells of the mines that it begins with, which may come
// in the same pump as a start that a lost datagram held back; this machine has no world yet.
TEST_F(ClientAwaitsTheStart, KeepsWhatFollowsTheStartUntilItsWorldIsBuilt) {
  static std::vector<MessageId> handled;
  handled.clear();
  WatchHandledMessages([](MessageId id, ByteSpan, PeerId) { handled.push_back(id); });
  const BuildingCreationRequest mine{
      .id = ObjectId{12001}, .owner = kNeutralPlayer, .code = "BRG1"_cc, .position = {400, 300}};
  Arrive(StartGameMessage{}, kHostMachine);
  Arrive(mine, kHostMachine);
  EXPECT_EQ(std::ranges::count(handled, MessageId::kCreateBuildingRequest), 0);

  Component<ObjectManager>::Create();
  EndMessageDeferral();
  EXPECT_EQ(std::ranges::count(handled, MessageId::kCreateBuildingRequest), 1);
  ClearCreationQueues();
  Component<ObjectManager>::Destroy();
  WatchHandledMessages(nullptr);
}

}  // namespace
}  // namespace kv
