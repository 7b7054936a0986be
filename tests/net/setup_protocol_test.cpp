// The set-up's messages between three machines of a fake network: who may send what, the rows,
// the scenario's file and its name, and a host that never answers.
#include "frontend/setup_protocol.h"

#include <gtest/gtest.h>

#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/text/game_text.h"
#include "frontend/game_setup.h"
#include "frontend/setup_session.h"
#include "net/dispatch.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/files.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

// Positions follow the session's order of machines, so these are the seats of kHostMachine and
// kSecondMachine.
constexpr int kHostPosition = 0;
constexpr int kSecondPosition = 1;

// Takes the path of real traffic: the message is framed to bytes and handed to the dispatcher. The
// sender is passed beside the bytes, so a test can let a message claim one thing and come from
// someone else.
template <GameMessage Message>
void Arrive(const Message& message, PeerId from) {
  ReceiveSessionMessage(FrameMessage(message), from);
}

// Two sides in use: the host plays the first, the computer the second.
void FillTwoSides() {
  GameSetupState& setup = EditGameSetup();
  setup.playerCount = 2;
  setup.localSession = false;
  // Each row's colour is its own index, so row 1 starts with colour 1; later tests read that value
  // to see that a refused claim changed nothing.
  for (int row = 0; row < 2; ++row) {
    setup.slots[row] = {.inUse = true, .colour = row, .kind = SetupSlotKind::kComputer};
  }
  setup.slots[0].kind = SetupSlotKind::kHuman;
  setup.slots[0].playerName = "Ysolde";
}

// Holds one machine's set-up state for the length of a test. The members are built before the
// constructor's body runs and destroyed after the destructor's body, so the folders are created
// and the set-up is finished while both the scratch home and the network exist. The set-up and the
// game mode are global, which is why they are cleared at both ends.
class SetupProtocol : public testing::Test {
 protected:
  explicit SetupProtocol(PeerId self) : network(self) {
    CreateUserFolders();
    SetGameMode(GameMode::kMultiplayer);
    ClearGameSetup();
  }
  ~SetupProtocol() override {
    FinishNetworkSetup();
    ClearGameSetup();
    SetGameMode(GameMode::kNone);
  }

  ScratchHome home;
  FakeNetwork network;
};

// This machine joins a game that the first machine hosts.
class JoiningMachine : public SetupProtocol {
 protected:
  // The base class clears the set-up first, then the handshake begins, so each test starts in the
  // joining stage with its JoinStartMessage already sent.
  JoiningMachine() : SetupProtocol(kSecondMachine) { BeginJoinHandshake(); }

  // Takes the machine through the handshake up to the scenario.
  void ReachScenario() {
    // The messages come in the order in which the host answers the joiner's requests. Their
    // default contents are enough, since only the progress matters here; the last row makes the
    // machine ask for the scenario.
    Arrive(SlotKindsMessage{}, kHostMachine);
    Arrive(AllianceTableMessage{}, kHostMachine);
    Arrive(JoinSettingsMessage{}, kHostMachine);
    for (int row = 0; row < kSetupRowCount; ++row) {
      Arrive(SlotTableMessage{.row = row}, kHostMachine);
    }
  }

  // Size and check value are taken from the file itself, so the record is true for it. A test gets
  // a mismatch by sending other bytes afterwards.
  SetupScenarioRecord Record(std::string_view name, const Bytes& file) {
    return {.fileName = name,
            .playerCount = 2,
            .fileSize = static_cast<std::int32_t>(file.size()),
            .checkValue = ComputeScenarioCheckValue(file)};
  }

  // Cuts the file into parts numbered from 0, all addressed to the second machine. An empty file
  // sends nothing.
  void SendParts(const Bytes& file, PeerId from = kHostMachine) {
    const std::size_t part = ScenarioFilePart::kPartSize;
    for (std::size_t at = 0, index = 0; at < file.size(); at += part, ++index) {
      ScenarioFilePart message{.recipient = kSecondMachine, .part = static_cast<int>(index)};
      // The last part carries only what is left of the file, so its length may be below the part
      // size.
      message.length = static_cast<int>(std::min(part, file.size() - at));
      std::copy_n(file.begin() + at, message.length, message.bytes.begin());
      Arrive(message, from);
    }
  }

  // The place where a received scenario must end up: the user's own scenario folder, with the
  // extension added to the bare name.
  std::string UserScenario(std::string_view name) {
    return JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(name) + ".SCN");
  }
};

TEST_F(JoiningMachine, WalksThroughTheHandshakeOneAnswerAtATime) {
  // Looks at the latest packet only, so it has to be asked right after the step it checks.
  const auto sentTo = [&](PeerId to) { return network.Peer().sent.back().to == to; };
  ASSERT_EQ(network.Peer().Sent<JoinStartMessage>().size(), 1u);
  Arrive(SlotKindsMessage{}, kHostMachine);
  EXPECT_EQ(network.Peer().Sent<AllianceTableRequest>().size(), 1u);
  AllianceTableMessage alliances;
  alliances.teams[1] = 2;
  Arrive(alliances, kHostMachine);
  EXPECT_EQ(TheGameSetup().slots[1].team, 2);
  EXPECT_EQ(network.Peer().Sent<JoinRequestMessage>().size(), 1u);
  JoinSettingsMessage settings;
  settings.options.hiddenMap = true;
  Arrive(settings, kHostMachine);
  EXPECT_TRUE(TheGameSetup().options.hiddenMap);
  ASSERT_EQ(network.Peer().Sent<JoinerIdentityMessage>().size(), 1u);
  // The joiner identifies itself by its position in the session, which is 1 for the second
  // machine.
  EXPECT_EQ(network.Peer().Sent<JoinerIdentityMessage>()[0].value, kSecondPosition);
  // The scenario is asked for once, after the whole table has come, and not once for each row.
  for (int row = 0; row < kSetupRowCount; ++row) {
    SlotTableMessage slot{.row = row};
    if (row == 1) slot.record = {.kind = SetupRowKind::kHuman, .position = 1, .name = "Brannoc"};
    Arrive(slot, kHostMachine);
  }
  EXPECT_EQ(TheGameSetup().slots[1].playerName, "Brannoc");
  EXPECT_EQ(network.Peer().Sent<ScenarioInfoRequest>().size(), 1u);
  EXPECT_TRUE(sentTo(kHostMachine));
}

// Another member may not speak for the host, whatever it sends.
TEST_F(JoiningMachine, DropsTheHostsMessagesFromAnyoneElse) {
  JoinSettingsMessage settings;
  settings.options.hiddenMap = true;
  Arrive(settings, kThirdMachine);
  EXPECT_FALSE(TheGameSetup().options.hiddenMap);
  EXPECT_TRUE(network.Peer().Sent<JoinRequestMessage>().empty());

  // Each of these would end the join if it came from the host. The same refusal sent by the host
  // below does end it, so the sender alone makes the difference.
  Arrive(JoinRefusedMessage{}, kThirdMachine);
  Arrive(LeaveSetupMessage{}, kThirdMachine);
  Arrive(KickMessage{}, kThirdMachine);
  EXPECT_EQ(GetSetupStage(), SetupStage::kJoining);
  EXPECT_FALSE(TakeJoinFailure());

  Arrive(JoinRefusedMessage{}, kHostMachine);
  EXPECT_EQ(GetSetupStage(), SetupStage::kNone);
  EXPECT_TRUE(TakeJoinFailure());
}

// The host's table of teams arrives whichever teams the players chose from the list.
TEST_F(JoiningMachine, TakesAnAllianceTableWithTheLastTeamsOfTheList) {
  AllianceTableMessage alliances;
  // kMaxTeam is itself a valid team, so a range check that stopped one short would drop the whole
  // table. The table is also taken here without the slot kinds having come first.
  alliances.teams[0] = kMaxTeam;
  alliances.teams[1] = kMaxTeam - 1;
  Arrive(alliances, kHostMachine);
  EXPECT_EQ(TheGameSetup().slots[0].team, kMaxTeam);
  EXPECT_EQ(TheGameSetup().slots[1].team, kMaxTeam - 1);
}

TEST_F(JoiningMachine, RubbishChangesNothing) {
  // The first two bytes are the message's number, low byte first: 0xB8, 0x0B reads as 0x0BB8,
  // which is 3000.
  const std::vector<Bytes> rubbish = {
      {0xB8, 0x0B},                          // 3000 without its row.
      {0xB9, 0x0B, 0xFF},                    // 3001, which nobody sends.
      {0xD5, 0x0B, 0x07, 0x00},              // 3029, too short a number for 3030's sender.
      Bytes(1100, 0xBD),                     // Longer than any message.
      {0xBB, 0x0B, 0x63, 0x00, 0x01, 0x00},  // 3003 cut short.
  };
  // All of it comes from the host, so it has to be turned down for its contents and not for its
  // sender.
  for (const Bytes& bytes : rubbish) ReceiveSessionMessage(bytes, kHostMachine);
  // A row past the table, and a colour that no side has.
  SlotTableMessage row{.row = 9};
  Arrive(row, kHostMachine);
  SlotTableMessage colour{.row = 1, .record = {.colour = 40}};
  Arrive(colour, kHostMachine);
  EXPECT_EQ(GetSetupStage(), SetupStage::kJoining);
  // The refused row leaves the cleared colour 0 in place, and neither row message moves the
  // handshake on to the scenario.
  EXPECT_EQ(TheGameSetup().slots[1].colour, 0);
  EXPECT_TRUE(network.Peer().Sent<ScenarioInfoRequest>().empty());
}

TEST(ScenarioNames, OnlyPlainNamesMayBecomeFiles) {
  // Both kinds of slash are refused on every platform, as are a colon, a leading dot and an empty
  // name. Spaces, digits and hyphens inside a name pass.
  for (const std::string_view name :
       {"../x", "..", "/etc/passwd", "C:\\Games\\x", "a\\b", "a/b", ".hidden", "x:y", ""}) {
    EXPECT_FALSE(IsSafeScenarioName(name)) << name;
  }
  for (const std::string_view name : {"Far Shore", "Twin Fords 2", "Oxbow-March"}) {
    EXPECT_TRUE(IsSafeScenarioName(name)) << name;
  }
}

// A scenario that the joiner lacks comes in parts, and is stored once it is whole and true.
TEST_F(JoiningMachine, StoresAMissingScenarioInItsOwnFolder) {
  ReachScenario();
  Bytes file(2500);
  // The cast keeps the low byte, so byte 37 holds 259 - 256 = 3. Varied contents let the
  // comparison below notice bytes that are lost or misplaced.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
  Arrive(ScenarioInfoMessage{.scenario = Record("Far Shore", file)}, kHostMachine);
  EXPECT_EQ(GetSetupStage(), SetupStage::kLoadingFile);
  ASSERT_EQ(network.Peer().Sent<ScenarioFileRequest>().size(), 1u);

  // Parts from another member, or for another member, are not taken.
  SendParts(file, kThirdMachine);
  ScenarioFilePart stray{.recipient = kThirdMachine, .part = 0, .length = 1002};
  Arrive(stray, kHostMachine);
  EXPECT_FALSE(FileExists(UserScenario("Far Shore")));

  // The earlier strays must not have spoilt the transfer: the host's parts alone complete the
  // file, and the set-up opens.
  SendParts(file);
  EXPECT_EQ(ReadWholeFile(UserScenario("Far Shore")), file);
  EXPECT_EQ(GetSetupStage(), SetupStage::kInSetup);
}

TEST_F(JoiningMachine, WritesNothingForAFileThatDoesNotMatchItsRecord) {
  ReachScenario();
  const Bytes file(1500, 0x2A);
  Bytes forged = file;
  // One byte differs and the size stays at 1500, so only the check value can tell the two files
  // apart. The mismatch ends the join instead of asking for the file again.
  forged[1400] = 0;
  Arrive(ScenarioInfoMessage{.scenario = Record("Far Shore", file)}, kHostMachine);
  SendParts(forged);
  EXPECT_FALSE(FileExists(UserScenario("Far Shore")));
  EXPECT_EQ(GetSetupStage(), SetupStage::kNone);
  EXPECT_TRUE(TakeJoinFailure());
}

// A name that leads elsewhere is refused before a single part is asked for.
TEST_F(JoiningMachine, RefusesAScenarioNamedToLeaveItsFolder) {
  ReachScenario();
  const Bytes file(100, 1);
  Arrive(ScenarioInfoMessage{.scenario = Record("../x", file)}, kHostMachine);
  EXPECT_TRUE(network.Peer().Sent<ScenarioFileRequest>().empty());
  EXPECT_EQ(GetSetupStage(), SetupStage::kNone);
  EXPECT_TRUE(TakeJoinFailure());
  // The join is already over, so parts that still arrive must not be written, neither in the
  // folder nor one level above it.
  SendParts(file);
  EXPECT_FALSE(FileExists(JoinPath(GetScenarioFolder(FolderIndex::kUser), "../x.SCN")));
}

TEST_F(JoiningMachine, GivesUpOnAHostThatNeverLetsItIn) {
  Arrive(SlotKindsMessage{}, kHostMachine);
  // The fake clock moves only when told to. After 15000 without a further answer the machine still
  // waits, and at 25000 in all it gives up, so the limit lies between the two.
  home.Machine().AdvanceClock(15000);
  CheckJoinHandshake();
  EXPECT_EQ(GetSetupStage(), SetupStage::kJoining);
  home.Machine().AdvanceClock(10000);
  CheckJoinHandshake();
  EXPECT_EQ(GetSetupStage(), SetupStage::kNone);
  EXPECT_EQ(TakeJoinFailure(), GetGameString(TextId{2904}));
}

// The set-up as the host keeps it.
class HostingMachine : public SetupProtocol {
 protected:
  // The stage is set directly, without going through BeginHostedSetup. The sides are filled in
  // after the base class has cleared the set-up, which would otherwise wipe them.
  HostingMachine() : SetupProtocol(kHostMachine) {
    TheNetSetup().stage = SetupStage::kInSetup;
    FillTwoSides();
  }
};

TEST_F(HostingMachine, LetsANewcomerIntoTheFirstFreeRowAndTellsEveryone) {
  // Row 1 belongs to the computer, and such a row counts as free for a person. From this message
  // until the newcomer asks for the scenario, the host's input is locked, so the set-up cannot
  // change under a half-joined machine.
  Arrive(JoinStartMessage{}, kSecondMachine);
  EXPECT_FALSE(IsSetupInputAllowed());
  // Nobody else gets in meanwhile.
  Arrive(JoinStartMessage{}, kThirdMachine);
  ASSERT_EQ(network.Peer().Sent<KickMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().sent.back().to, kThirdMachine);
  EXPECT_EQ(network.Peer().Sent<KickMessage>().front().value, ToIndex(JoinRefusal::kBusy))
      << "it is told to come back, not that the game is starting";

  Arrive(JoinerIdentityMessage{}, kSecondMachine);
  const GameSetupSlot& row = TheGameSetup().slots[1];
  EXPECT_EQ(row.kind, SetupSlotKind::kHuman);
  EXPECT_EQ(row.playerId, kSecondPosition);
  const std::vector<PlayerRowUpdate> updates = network.Peer().Sent<PlayerRowUpdate>();
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back().row, 1);
  // The newcomer gets one message for each row of the table, including the rows not in use.
  EXPECT_EQ(network.Peer().Sent<SlotTableMessage>().size(), std::size_t{kSetupRowCount});
  Arrive(ScenarioInfoRequest{}, kSecondMachine);
  EXPECT_TRUE(IsSetupInputAllowed());
}

// The host's screen may still be on its way when the first machine asks to be let in.
TEST_F(HostingMachine, AnswersANewcomerThatAskedBeforeTheSetUpWasUp) {
  // The request cannot be answered at this stage, but it is remembered and answered as soon as the
  // hosted set-up begins.
  TheNetSetup().stage = SetupStage::kNone;
  Arrive(JoinStartMessage{}, kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<SlotKindsMessage>().empty());
  BeginHostedSetup();
  ASSERT_EQ(network.Peer().Sent<SlotKindsMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().sent.back().to, kSecondMachine);
}

TEST_F(HostingMachine, TurnsAwayANewcomerWhenEveryRowIsTaken) {
  EditGameSetup().slots[1].kind = SetupSlotKind::kHuman;
  EditGameSetup().slots[1].playerId = kSecondPosition;
  Arrive(JoinStartMessage{}, kThirdMachine);
  ASSERT_EQ(network.Peer().Sent<JoinRefusedMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().sent.back().to, kThirdMachine);
  // A refused newcomer must not leave the host's input locked.
  EXPECT_TRUE(IsSetupInputAllowed());
}

// A player may change its own row only, and nothing that the scenario fixes.
TEST_F(HostingMachine, TakesAClaimOnlyForThePlayersOwnRow) {
  // A reference into the live set-up, so the assignments below change what the host checks the
  // claims against.
  GameSetupSlot& second = EditGameSetup().slots[1];
  second.kind = SetupSlotKind::kHuman;
  second.playerId = kSecondPosition;
  second.raceLocked = true;
  second.race = Race::kOrc;

  const SetupRowRecord own{.kind = SetupRowKind::kHuman,
                           .race = Race::kOrc,
                           .colour = 3,
                           .team = 2,
                           .position = kSecondPosition};
  // Three claims fail for three reasons: the row is the host's, the race differs from the locked
  // one, and the sender does not sit at the row's position. Each gets its own refusal, and row 1
  // keeps colour 1.
  Arrive(SlotClaimRequest{.row = 0, .record = own}, kSecondMachine);  // The host's row.
  SetupRowRecord otherRace = own;
  otherRace.race = Race::kKnight;
  Arrive(SlotClaimRequest{.row = 1, .record = otherRace}, kSecondMachine);
  Arrive(SlotClaimRequest{.row = 1, .record = own}, kThirdMachine);
  EXPECT_EQ(network.Peer().Sent<SlotClaimRefused>().size(), 3u);
  EXPECT_EQ(TheGameSetup().slots[1].colour, 1);

  Arrive(SlotClaimRequest{.row = 1, .record = own}, kSecondMachine);
  EXPECT_EQ(TheGameSetup().slots[1].colour, 3);
  EXPECT_EQ(TheGameSetup().slots[1].team, 2);
  // Still three, so the valid claim was taken without a refusal.
  EXPECT_EQ(network.Peer().Sent<SlotClaimRefused>().size(), 3u);
}

// Every team that the set-up's team list offers reaches the host in a player's claim.
TEST_F(HostingMachine, TakesEveryTeamThatTheTeamListOffers) {
  GameSetupSlot& second = EditGameSetup().slots[1];
  second.kind = SetupSlotKind::kHuman;
  second.playerId = kSecondPosition;
  // Both ends are included, so having no team is a valid claim as well. The colour is the one that
  // the row already has, which leaves the team as the only change.
  for (int team = kNoTeam; team <= kMaxTeam; ++team) {
    const SetupRowRecord claim{
        .kind = SetupRowKind::kHuman, .colour = 1, .team = team, .position = kSecondPosition};
    Arrive(SlotClaimRequest{.row = 1, .record = claim}, kSecondMachine);
    EXPECT_EQ(TheGameSetup().slots[1].team, team);
  }
  EXPECT_TRUE(network.Peer().Sent<SlotClaimRefused>().empty());
}

TEST_F(HostingMachine, HearsChatOnlyInTheSpeakersOwnName) {
  // The position in the line has to be the sender's own; here the second machine claims the
  // host's, and the line is dropped.
  Arrive(ChatLineMessage{.position = kHostPosition, .text = "I am the host"}, kSecondMachine);
  EXPECT_TRUE(GetSetupChatLines().empty());
  for (const char* line : {"one", "two", "three", "four"}) {
    Arrive(ChatLineMessage{.position = kSecondPosition, .text = line}, kSecondMachine);
  }
  // Only the latest three lines are kept, so the fourth pushes out "one".
  EXPECT_EQ(GetSetupChatLines(),
            (std::vector<std::string>{"Player 11: two", "Player 11: three", "Player 11: four"}));
}

// The start waits for every person's word; the host's start from anyone else is ignored.
TEST_F(HostingMachine, StartsOnlyOnceEveryPlayerIsReady) {
  GameSetupSlot& second = EditGameSetup().slots[1];
  second.kind = SetupSlotKind::kHuman;
  second.playerId = kSecondPosition;
  EXPECT_FALSE(AreAllPlayersReady());
  // The word is given for the second player by the third machine, so it does not count.
  Arrive(PlayerReadyMessage{.position = kSecondPosition, .ready = true}, kThirdMachine);
  EXPECT_FALSE(AreAllPlayersReady());
  Arrive(PlayerReadyMessage{.position = kSecondPosition, .ready = true}, kSecondMachine);
  // The host's own row is human too but needs no message of its own.
  EXPECT_TRUE(AreAllPlayersReady());
  // A change of the rules asks everyone again.
  SendSetupOption(SetupOption::kFog, 1);
  EXPECT_FALSE(AreAllPlayersReady());
}

TEST_F(HostingMachine, FreesTheRowOfAPlayerWhoLeaves) {
  GameSetupSlot& second = EditGameSetup().slots[1];
  second.kind = SetupSlotKind::kHuman;
  second.playerId = kSecondPosition;
  second.playerName = "Brannoc";
  // The session passes the departure on to the set-up. The row goes back to the computer and stays
  // in use, so a later newcomer can take it over.
  TheNetSession().HandlePlayerDestroyed(kSecondMachine);
  EXPECT_EQ(TheGameSetup().slots[1].kind, SetupSlotKind::kComputer);
  EXPECT_EQ(GetSetupChatLines().size(), 1u);  // Who has left.
  EXPECT_FALSE(network.Peer().Sent<PlayerRowUpdate>().empty());
  // Everyone who stays says which row it plays.
  EXPECT_EQ(network.Peer().Sent<SlotQueryMessage>().size(), 1u);
}

}  // namespace
}  // namespace kv
