// The set of computer players in a battle: whose turn it is, what a saved game keeps of them, and
// which personality each side gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_army_manager.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/race_ai_players.h"
#include "ai/river_battle.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "net/session/departures.h"
#include "platform/files.h"
#include "support/fake_peer.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr std::string_view kSaveFile = "computer_players";

class PlayersSet : public RiverBattle {
 protected:
  // And a keep for the person, whose side would be beaten at once without anything.
  static void PlaceKnights(int count) {
    Place("BKK0"_cc, kPerson, {12, 28});
    for (int row = 0; row < count; ++row) Place("AHKX"_cc, kComputer, {50, 27 + 2 * row});
    ProcessCreationQueues();
  }

  static int ArmyCount() {
    const StrategicAiPlayer* player = FindAiPlayer(kComputer);
    return player && player->GetArmyManager() ? player->GetArmyManager()->GetArmyCount() : -1;
  }

  static Bytes Save() {
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile(kSaveFile, FileMode::kReplace));
    EXPECT_TRUE(SaveAiPlayers(file));
    EXPECT_TRUE(file.CloseBinaryFile());
    return ReadWholeFile(kSaveFile).value_or(Bytes{});
  }

  static bool Load(const Bytes& content) {
    ScratchHome::Write(kSaveFile, content);
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile(kSaveFile, FileMode::kRead));
    return LoadAiPlayers(file);
  }

  // Names the side's personality as a scenario or the set-up would.
  static void ChoosePersonality(std::string_view name) {
    SideAiSettings settings = GetScenarioAiSettings(kComputer);
    settings.personalityFile = name;
    SetScenarioAiSettings(kComputer, settings);
    ApplyCustomAiFiles();
  }

  static void WritePersonality(std::string_view name, int garrisonPercent, std::size_t cutBy = 0) {
    AiPersonalityHeader header;
    header.name = "Bold";
    AiPersonalityBody body;
    body.garrisonPercent = garrisonPercent;
    const auto head = WriteRecord(header);
    const auto rest = WriteRecord(body);
    Bytes bytes(head.size() + rest.size());
    std::ranges::copy(rest, std::ranges::copy(head, bytes.begin()).out);
    bytes.resize(bytes.size() - cutBy);
    ScratchHome::Write(JoinPath(GetCustomAiFolder(FolderIndex::kUser), name), bytes);
  }
};

TEST_F(PlayersSet, EachComputerPlayerTakesItsTurn) {
  StrategicAiPlayer* computer = FindAiPlayer(kComputer);
  StrategicAiPlayer* neutral = FindAiPlayer(kNeutralPlayer);
  ASSERT_NE(computer, nullptr);
  ASSERT_NE(neutral, nullptr);
  PlaceKnights(6);
  game_.Pass(3000);
  game_.Pass(3000);
  EXPECT_GT(computer->GetNow(), 0);
  EXPECT_GT(ArmyCount(), 0);

  // A side that is out thinks no more; the others go on.
  SetSideOut(kComputer, true);
  const int computerSince = computer->GetNow();
  game_.Pass(3000);
  EXPECT_EQ(computer->GetNow(), computerSince);
}

// A new set starts the turns from the first slot, whoever thought last in the set before, so
// that a battle goes the same way whatever was played before it.
TEST_F(PlayersSet, ANewSetStartsTheTurnsAfresh) {
  for (const int thoughtBefore : {1, 2}) {
    SCOPED_TRACE(thoughtBefore);
    CreateAiPlayersSet();
    for (int turn = 0; turn < thoughtBefore; ++turn) ThinkNextAiPlayer();
    CreateAiPlayersSet();
    ThinkNextAiPlayer();
    ASSERT_NE(FindAiPlayer(kComputer), nullptr);
    ASSERT_NE(FindAiPlayer(kNeutralPlayer), nullptr);
    EXPECT_GT(FindAiPlayer(kComputer)->GetNow(), 0);
    EXPECT_EQ(FindAiPlayer(kNeutralPlayer)->GetNow(), 0);
  }
}

// The turn passes to the next slot that has a computer player, round the seven slots; a side
// that is out spends its turn doing nothing, and no other thinks in its place.
TEST_F(PlayersSet, TheTurnGoesRoundTheSlotsThatHaveAComputerPlayer) {
  const auto whoThinks = [](int turn) {
    const std::int32_t now = 10'000 + 1000 * turn;
    SetGameClock(now);
    ThinkNextAiPlayer();
    std::vector<PlayerId> thinkers;
    for (PlayerId slot = 0; slot < kPlayerCount; ++slot) {
      if (FindAiPlayer(slot) != nullptr && FindAiPlayer(slot)->GetNow() == now) {
        thinkers.push_back(slot);
      }
    }
    return thinkers;
  };
  using Turns = std::vector<std::vector<PlayerId>>;
  CreateAiPlayersSet();
  Turns turns;
  for (int turn = 0; turn < 4; ++turn) turns.push_back(whoThinks(turn));
  EXPECT_EQ(turns, (Turns{{kComputer}, {kNeutralPlayer}, {kComputer}, {kNeutralPlayer}}));

  SetSideOut(kComputer, true);
  turns.clear();
  for (int turn = 4; turn < 8; ++turn) turns.push_back(whoThinks(turn));
  EXPECT_EQ(turns, (Turns{{}, {kNeutralPlayer}, {}, {kNeutralPlayer}}));
}

// A side whose player has dropped out plays on under a computer player of its own race, at the
// middle level and with the built-in personality; a second notice changes nothing.
TEST_F(PlayersSet, ASideThatLosesItsPlayerIsTakenOverByItsRace) {
  EditSideSlot(kPerson).race = Race::kUndead;
  ASSERT_EQ(FindAiPlayer(kPerson), nullptr);
  HandlePlayerDroppedMessage(kPerson);
  StrategicAiPlayer* player = FindAiPlayer(kPerson);
  ASSERT_NE(player, nullptr);
  EXPECT_NE(dynamic_cast<UndeadAiPlayer*>(player), nullptr);
  EXPECT_TRUE(IsComputerPlayer(kPerson));
  EXPECT_EQ(GetSideSlot(kPerson).computerLevel, 3);
  const AiPersonality* personality = GetAiPersonality(kPerson);
  ASSERT_NE(personality, nullptr);
  EXPECT_EQ(personality->body.garrisonPercent, 20);  // The built-in one's.

  HandlePlayerDroppedMessage(kPerson);
  EXPECT_EQ(FindAiPlayer(kPerson), player);
}

// Only the host runs computer players: elsewhere the set stays empty, even for a side that a
// person has left, and its turns think nothing.
TEST_F(PlayersSet, AMachineThatIsNotTheHostRunsNone) {
  FakeNetwork network{kSecondMachine};
  CreateAiPlayersSet();
  HandlePlayerDroppedMessage(kPerson);
  ThinkNextAiPlayer();
  for (PlayerId slot = 0; slot < kPlayerCount; ++slot) EXPECT_EQ(FindAiPlayer(slot), nullptr);
}

TEST_F(PlayersSet, TheBattleStartSetsTheComputerPlayerAgainstThePerson) {
  // The only computer side of a skirmish is the one set against the person.
  EXPECT_EQ(GetAiRivalry(kComputer, kPerson), 200);
  EXPECT_EQ(GetAiRivalry(kPerson, kComputer), 200);
  for (PlayerId other = 2; other < kPlayerCount; ++other) {
    SCOPED_TRACE(other);
    EXPECT_EQ(GetAiRivalry(kComputer, other), GetAiRivalry(other, kComputer));
    EXPECT_LE(GetAiRivalry(kComputer, other), 100 / 4);
    EXPECT_GE(GetAiRivalry(kPerson, other), 1);
    EXPECT_LE(GetAiRivalry(kPerson, other), 100);
  }
  EXPECT_EQ(GetAiRivalry(kNoPlayer, kPerson), 0);
}

TEST_F(PlayersSet, ASavedGameHoldsABlockForEachComputerPlayer) {
  PlaceKnights(6);
  game_.Pass(6000);
  const Bytes saved = Save();
  ASSERT_GT(saved.size(), 24u);
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "SAIH");
  EXPECT_EQ(saved[8] | saved[9] << 8, kComputer);
  EXPECT_EQ(std::string(saved.end() - 8, saved.end() - 4), "SAIE");

  // A fresh set, as a loaded game makes, takes the blocks and plays on: its units find armies
  // again, since armies are not saved.
  CreateAiPlayersSet();
  EXPECT_EQ(ArmyCount(), 0);
  ASSERT_TRUE(Load(saved));
  game_.Pass(6000);
  EXPECT_GT(ArmyCount(), 0);

  Bytes otherSlot = saved;
  otherSlot[8] = 4;  // A slot that no computer plays.
  Bytes otherTag = saved;
  otherTag[0] = 'X';
  const Bytes cut(saved.begin(), saved.end() - 6);
  for (const Bytes& damaged : {otherSlot, otherTag, cut}) EXPECT_FALSE(Load(damaged));
}

TEST_F(PlayersSet, AScenarioNamesThePersonality) {
  const AiPersonality* personality = GetAiPersonality(kComputer);
  ASSERT_NE(personality, nullptr);
  EXPECT_EQ(personality->body.garrisonPercent, 20);  // The built-in one's.

  WritePersonality("Bold.ai", 5);
  ChoosePersonality("Bold.ai");
  EXPECT_EQ(personality->body.garrisonPercent, 5);
}

// A damaged file, or a name that could lead out of the folder, leaves the built-in one.
TEST_F(PlayersSet, ABadPersonalityIsIgnored) {
  WritePersonality("Broken.ai", 5, 300);
  WritePersonality("Bold.ai", 5);
  for (const std::string_view name : {"Broken.ai", "../CustomAI/Bold.ai", "Missing.ai"}) {
    CreateAiPlayersSet();
    ChoosePersonality(name);
    const AiPersonality* personality = GetAiPersonality(kComputer);
    ASSERT_NE(personality, nullptr);
    EXPECT_EQ(personality->body.garrisonPercent, 20) << name;  // The built-in one's.
  }
}

}  // namespace
}  // namespace kv
