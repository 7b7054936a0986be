/*
 * Messages are fed to the dispatcher as if a given machine had sent them, and the tests then read
 * what changed in the side slots, hero rows and world objects. Where the byte layout itself is
 * under test a message is built by hand with Wire; elsewhere FrameMessage packs the struct. What
 * this machine sends in turn is read back from the fake network's peer. The sender passed to the
 * dispatcher matters, since a machine may not resign or report ready for another. Battle mode,
 * input mode and ready marks outlive a test, so the fixture sets them on the way in and resets
 * them on the way out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "data/experience.h"
#include "data/sides/side_resources.h"
#include "heroes/hero_rows.h"
#include "net/dispatch.h"
#include "net/handlers/buildings.h"
#include "net/message_routes.h"
#include "net/messages/garrisons.h"
#include "net/messages/hero_row.h"
#include "net/messages/session.h"
#include "net/messages/sides.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

// A message as raw bytes: its id, then little-endian 16-bit words, or bytes where asked.
class Wire {
 public:
  // The id is written as two bytes, and Payload() cuts off sizeof(MessageId) bytes, so the two
  // agree only while the enum is 16 bits wide.
  explicit Wire(MessageId id) { Word(static_cast<int>(id)); }
  // The low byte goes first: 300 becomes 0x2c, 0x01. A negative value keeps its low 16 bits, so -1
  // becomes 0xff, 0xff, which a signed reader sees as -1 again.
  Wire& Word(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xff));
    bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    return *this;
  }
  Wire& Byte(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Wire& Zeros(int count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  // A view into bytes_, valid until the next append or the end of the Wire. A temporary Wire in a
  // call's arguments lives until that call has returned.
  ByteSpan Bytes() const { return bytes_; }
  ByteSpan Payload() const { return Bytes().subspan(sizeof(MessageId)); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A message too short for an id fails the test but does not stop it, and the zero id is returned.
MessageId IdOf(ByteSpan message) {
  MessageId id{};
  ByteReader reader(message);
  EXPECT_TRUE(reader.Read(id));
  return id;
}

// This machine is the second of three, and runs side 1; the host runs side 0.
class SideMessages : public testing::Test {
 protected:
  // The members are built before this body runs, so the network already knows which machine this
  // is when the global battle state is set. The host gets side 0 and any other machine side 1.
  explicit SideMessages(PeerId self = kSecondMachine) : network{self} {
    ClearPlayerReadyMarks();
    SetBattleMode(true);
    EditBattle().localPlayer = self == kHostMachine ? 0 : 1;
    SetBattleInputMode(BattleInputMode::kPlaying);
  }
  // The body runs before world and network are destroyed, so the global state is reset while both
  // still exist.
  ~SideMessages() override {
    SetBattleInputMode(BattleInputMode::kHeld);
    SetBattleMode(false);
    ClearPlayerReadyMarks();
  }

  BareWorld world;
  FakeNetwork network;
};

// The side is a single byte in a stock message but a 16-bit word in a gain or a spending. Four
// different amounts make any swap of two counters show.
TEST_F(SideMessages, StocksTravelAsGoldMetalStoneCrystal) {
  // Another machine's side takes the stock as it comes; the words are in the counters' order.
  DispatchGameMessage(
      Wire(MessageId::kPlayerResources).Byte(0).Word(1).Word(2).Word(3).Word(4).Bytes(),
      kHostMachine);
  const ResourceAmounts& host = GetSideSlot(0).stock;
  EXPECT_EQ(host.gold, 1);
  EXPECT_EQ(host.metal, 2);
  EXPECT_EQ(host.stone, 3);
  EXPECT_EQ(host.crystal, 4);

  // The stock of the side run here is never overwritten, not even by its own copy.
  AddSideResources(1, {.gold = 50});
  DispatchGameMessage(
      Wire(MessageId::kPlayerResources).Byte(1).Word(9).Word(9).Word(9).Word(9).Bytes(),
      kSecondMachine);
  EXPECT_EQ(GetSideSlot(1).stock.gold, 50);
  EXPECT_EQ(GetSideSlot(1).stock.stone, 0);

  // A gain of crystal alone, the fourth word, goes to the crystal stock.
  DispatchGameMessage(
      Wire(MessageId::kGainResources).Word(1).Word(0).Word(0).Word(0).Word(7).Bytes(),
      kSecondMachine);
  EXPECT_EQ(GetSideSlot(1).stock.crystal, 7);
  EXPECT_EQ(GetSideSlot(1).stock.stone, 0);
  // The spending is taken from what the earlier steps left: 50 - 20 = 30 gold, and 7 - 2 = 5
  // crystal.
  DispatchGameMessage(
      Wire(MessageId::kSpendResources).Word(1).Word(20).Word(0).Word(0).Word(2).Bytes(),
      kSecondMachine);
  EXPECT_EQ(GetSideSlot(1).stock.gold, 30);
  EXPECT_EQ(GetSideSlot(1).stock.crystal, 5);
}

// Petrifying pays in stone and crystallizing in crystal, so the two rewards of 5 and 3 must end up
// in separate counters, with gold untouched.
TEST_F(SideMessages, AHardeningPaysItsRewardOnceInItsOwnResource) {
  PetrifyListMessage petrify;
  petrify.attackerOwner = 1;
  petrify.reward = 5;
  petrify.units.Add(ObjectId{4321}, 0);  // Gone long ago: skipped, and the reward still paid.
  DispatchGameMessage(FrameMessage(petrify), kHostMachine);
  CrystallizeListMessage crystallize;
  crystallize.attackerOwner = 1;
  crystallize.reward = 3;
  DispatchGameMessage(FrameMessage(crystallize), kHostMachine);
  // The same list sent again with no reward must add nothing, so stone stays at 5.
  petrify.reward = 0;
  DispatchGameMessage(FrameMessage(petrify), kHostMachine);

  EXPECT_EQ(GetSideSlot(1).stock.stone, 5);
  EXPECT_EQ(GetSideSlot(1).stock.crystal, 3);
  EXPECT_EQ(GetSideSlot(1).stock.gold, 0);

  // An assassin of the neutral side is not paid.
  const AssassinationMessage assassination{.victimCell = {3, 3}, .assassinOwner = 0, .gold = 8};
  DispatchGameMessage(FrameMessage(assassination), kHostMachine);
  // The copy differs in its owner alone, so a missing payment can come only from the assassin
  // being neutral.
  AssassinationMessage neutral = assassination;
  neutral.assassinOwner = kNeutralPlayer;
  DispatchGameMessage(FrameMessage(neutral), kHostMachine);
  EXPECT_EQ(GetSideSlot(0).stock.gold, 8);
  EXPECT_EQ(GetSideSlot(kNeutralPlayer).stock.gold, 0);
}

// The route is run directly here, not through the dispatcher, because the test needs the outcome
// that the handler reports.
TEST_F(SideMessages, MalformedPayloadsAreDropped) {
  struct Case {
    const char* what;
    Wire message;
    MessageRoute::Outcome expected;
  };
  using enum MessageRoute::Outcome;
  // The entries take 192 zero bytes whatever the count says, so a list of 33 is as long as a list
  // of 32 and is refused for its count, not for its length. The tail is for messages that carry
  // more after the list.
  const auto list = [](MessageId id, int count, int tail) {
    Wire wire(id);
    wire.Word(count).Zeros(192 + tail);
    return wire;
  };
  // Word and Byte return an lvalue reference, so std::move is what lets a temporary Wire be moved
  // into its case and not copied. The counts 32 and 33 sit on either side of the limit.
  const Case cases[] = {
      {"a list of 32", list(MessageId::kMorphEffectList, 32, 0), kHandled},
      {"a list of 33", list(MessageId::kMorphEffectList, 33, 0), kOutOfRange},
      {"a negative count", list(MessageId::kPetrifyList, -1, 6), kOutOfRange},
      {"a stun of an unknown kind", std::move(list(MessageId::kStunList, 1, 0).Byte(3)),
       kOutOfRange},
      {"a critical for owner 7",
       std::move(Wire(MessageId::kIceCritical).Word(5).Word(7).Word(0).Byte(1)), kOutOfRange},
      {"a stock for side 7",
       std::move(Wire(MessageId::kPlayerResources).Byte(7).Word(1).Word(1).Word(1).Word(1)),
       kOutOfRange},
      {"a gain for side 9",
       std::move(Wire(MessageId::kGainResources).Word(9).Word(1).Word(1).Word(1).Word(1)),
       kOutOfRange},
      {"a computer level of 8", std::move(Wire(MessageId::kComputerLevel).Word(2).Word(8)),
       kOutOfRange},
      {"a score operation 4", std::move(Wire(MessageId::kScoreBox).Word(2).Word(4).Word(1)),
       kOutOfRange},
      {"a resignation of side 6", std::move(Wire(MessageId::kResign).Word(6)), kOutOfRange},
      {"a summary of side 7", std::move(Wire(MessageId::kPlayerSummary).Word(7).Zeros(30)),
       kOutOfRange},
      {"a hero row for player 7", std::move(Wire(MessageId::kPlayerHeroRecord).Word(7).Zeros(337)),
       kOutOfRange},
      {"a weather of 14", std::move(Wire(MessageId::kWeather).Word(14)), kOutOfRange},
      {"a ready mark for position 9", std::move(Wire(MessageId::kBattleReady).Word(9)),
       kOutOfRange},
  };
  for (const Case& test : cases) {
    const MessageRoute* route = FindMessageRoute(IdOf(test.message.Bytes()));
    // This must stop the test, as the next line dereferences the route.
    ASSERT_NE(route, nullptr) << test.what;
    EXPECT_EQ(route->run(test.message.Payload(), kSecondMachine), test.expected) << test.what;
  }

  // A payload that is too short never reaches its handler, nor a cut one inside a bundle.
  DispatchGameMessage(Wire(MessageId::kGainResources).Word(1).Word(40).Bytes(), kHostMachine);
  // Gold would stand at 40 if the cut message had been read as a gain with its last three words
  // missing.
  EXPECT_EQ(GetSideSlot(1).stock.gold, 0);
}

// A building counts as a mine here through its rates: five have a gold rate of 1, and the sixth
// keeps its default rates and must not be listed.
TEST_F(SideMessages, MineDepositsTravelFourMinesAtATimeInTurn) {
  std::vector<BuildingLogicObject*> mines;
  for (int i = 0; i < 5; ++i) {
    BuildingLogicObject& mine = world.Add<BuildingLogicObject>({}, 1);
    mine.record.rates[Resource::kGold] = 1;
    mines.push_back(&mine);
  }
  world.Add<BuildingLogicObject>({}, 1);  // No mine.
  // Builds the list that a message should hold, with the unused places at kNoObject: ids({4}) is
  // the fifth mine followed by three empty places.
  const auto ids = [&](std::initializer_list<int> which) {
    std::array<ObjectId, MineDepositsMessage::kMines> listed{kNoObject, kNoObject, kNoObject,
                                                             kNoObject};
    int place = 0;
    for (const int mine : which) listed[place++] = mines[mine]->GetObjectId();
    return listed;
  };

  // Five mines need two messages, of four and of one. The short one is not filled up from the
  // front of the list; the third broadcast starts again at the first mine.
  for (int cycle = 0; cycle < 3; ++cycle) BroadcastMineDeposits();
  const std::vector<MineDepositsMessage> sent = network.Peer().Sent<MineDepositsMessage>();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].mines, ids({0, 1, 2, 3}));
  EXPECT_EQ(sent[1].mines, ids({4}));
  EXPECT_EQ(sent[2].mines, ids({0, 1, 2, 3}));
  EXPECT_EQ(sent[0].sender, 1);
}

// A resignation counts only from the machine that runs the side: the third machine cannot resign
// for side 0, while the second can for side 1.
TEST_F(SideMessages, EventsOfSidesAndObjects) {
  DispatchGameMessage(FrameMessage(ResignMessage{.side = 0}), kThirdMachine);  // Not its side.
  EXPECT_FALSE(IsSideOut(0));
  DispatchGameMessage(FrameMessage(ResignMessage{.side = 1}), kSecondMachine);
  EXPECT_TRUE(IsSideOut(1));

  DispatchGameMessage(FrameMessage(ComputerLevelMessage{.side = 0, .level = 3}), kHostMachine);
  DispatchGameMessage(FrameMessage(ComputerLevelMessage{.side = 4, .level = 3}), kHostMachine);
  EXPECT_EQ(GetSideSlot(0).computerLevel, 3);
  EXPECT_EQ(GetSideSlot(4).computerLevel, kNoComputerLevel);  // Not in the battle.

  BuildingLogicObject& tower = world.Add<BuildingLogicObject>({}, 0);
  tower.garrison.count = 3;
  // The limits are applied to the same tower one after another, so each starts from the last
  // result: 5 leaves the 3, 2 cuts them to 2, and 0 empties it. A limit lowers the count and never
  // fills it up.
  for (const auto& [limit, expected] : {std::pair{5, 3}, {2, 2}, {0, 0}}) {
    DispatchGameMessage(FrameMessage(PassengerLimitMessage{tower.GetObjectId(), limit}),
                        kHostMachine);
    EXPECT_EQ(tower.garrison.count, expected) << limit;
  }

  UnitLogicObject& unit = world.Add<UnitLogicObject>({}, 0);
  // Set by hand so that the restoring message below has something to clear; putting the unit back
  // on the map must also end its embarkation.
  unit.embarked = true;
  DispatchGameMessage(FrameMessage(UnitStowMessage{.unit = unit.GetObjectId()}), kHostMachine);
  EXPECT_TRUE(unit.IsObjectStowed());
  DispatchGameMessage(
      FrameMessage(UnitStowMessage{.unit = unit.GetObjectId(), .cell = {4, 4}, .restore = true}),
      kHostMachine);
  EXPECT_FALSE(unit.IsObjectStowed());
  EXPECT_FALSE(unit.embarked);
}

TEST_F(SideMessages, AHeroRowKeepsWhatDoesNotTravel) {
  PlayerHeroRow sent;
  sent.name = "Orsolde";
  sent.level = 4;
  sent.attributes = {3, 4, 5, 6};
  sent.skills[9].level = 2;
  sent.voiceCode = "VX01"_cc;  // Does not travel.
  // The row here gets a different code from the one sent, so that overwriting it would show.
  EditPlayerHeroRow(0).voiceCode = "VK22"_cc;

  DispatchGameMessage(FrameMessage(PlayerHeroRecordMessage{.side = 0, .row = sent}), kHostMachine);
  const PlayerHeroRow& row = GetPlayerHeroRow(0);
  EXPECT_EQ(std::string_view(row.name), "Orsolde");
  EXPECT_EQ(row.level, 4);
  EXPECT_EQ(row.skills[9].level, 2);
  EXPECT_EQ(row.voiceCode, "VK22"_cc);
  // The sent row never sets this field; it has to match the level that arrived, here 4.
  EXPECT_EQ(row.levelStartExperience, GetHeroLevelExperience(4));
  // Hero rows are global and the fixture does not reset them, so the test clears what it wrote.
  ClearPlayerHeroRows();
}

// The same three machines seen from the host, which runs side 0 and is the one to send the start.
class StartOfPlay : public SideMessages {
 protected:
  StartOfPlay() : SideMessages(kHostMachine) {}
};

TEST_F(StartOfPlay, TheHostStartsOnceEveryMachineIsReady) {
  // The host reports itself by sending, while the other machines' reports come in through the
  // dispatcher. With positions 0 and 1 marked, position 2 still holds the start back.
  SendGameMessage(BattleReadyMessage{.position = 0});
  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 1}), kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<BattleStartMessage>().empty());

  // A machine cannot report for another.
  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 2}), kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<BattleStartMessage>().empty());

  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 2}), kThirdMachine);
  EXPECT_EQ(network.Peer().Sent<BattleStartMessage>().size(), 1u);
}

TEST_F(StartOfPlay, AMachineThatLeavesIsNotAwaited) {
  // Positions 0 and 2 are ready and 1 is not, so with three machines the battle could not start
  // yet.
  SendGameMessage(BattleReadyMessage{.position = 0});
  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 2}), kThirdMachine);
  // The second machine goes, and the third moves up into its place. While the departure is
  // reported the peer still counts the machine that left.
  TheNetSession().ApplyPlayerOrderList({{kHostMachine, kThirdMachine}, 2});
  // Taking out entry 1 moves the third machine's mark from 2 down to 1. Marks 0 and 1 then fill
  // the order list of two, and the start goes out without a further report.
  RemoveReadyEntry(1);
  EXPECT_EQ(network.Peer().Sent<BattleStartMessage>().size(), 1u);
}

// After a battle of one's own, the next network battle still waits for every machine, and then
// starts.
TEST_F(StartOfPlay, ANetworkBattleAfterALocalOneWaitsForItsOwnStart) {
  SetGameMode(GameMode::kSkirmish);
  SetUpBattleScreen();
  CloseBattleScreen();
  // The precondition of the test: a local battle starts with no reports, and closing its screen
  // leaves it marked as started. Setting up the network battle has to clear that.
  ASSERT_TRUE(IsBattleStarted());
  SetGameMode(GameMode::kMultiplayer);
  SetUpBattleScreen();
  EXPECT_FALSE(IsBattleStarted());
  SendGameMessage(BattleReadyMessage{.position = 0});
  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 1}), kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<BattleStartMessage>().empty());
  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 2}), kThirdMachine);
  EXPECT_EQ(network.Peer().Sent<BattleStartMessage>().size(), 1u);
  // The fixture resets neither the screen nor the game mode, so both are put back here.
  CloseBattleScreen();
  SetGameMode(GameMode::kNone);
}

TEST_F(SideMessages, AClientOnlyMarksThoseThatAreReady) {
  // With each of the three marks set, a host would send the start on the next report. This machine
  // is the second, so it must send nothing.
  for (int position = 0; position < 3; ++position) SetPlayerReadyMark(position);
  DispatchGameMessage(FrameMessage(BattleReadyMessage{.position = 1}), kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<BattleStartMessage>().empty());
}

}  // namespace
}  // namespace kv
