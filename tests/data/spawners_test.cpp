#include "data/spawners.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "battle/battle_screen.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "net/messages/creation.h"
#include "platform/files.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"
#include "support/test_types.h"

namespace kv {
namespace {

constexpr FourCc kHarpyNest = "BLHN"_cc;  // Two or three harpies a group.
constexpr FourCc kBoneMound = "BLBM"_cc;  // Has groups with a second, stronger kind.
constexpr FourCc kHarpy = "AAHA"_cc;
constexpr std::string_view kPath = "Lairs.tmp";

// The creature types are left out of the tables: the host then numbers and places each creature
// and sends it on, but no machine makes it, which keeps the map free for the next one.
class Spawners : public testing::Test {
 protected:
  Spawners() {
    types.AddBuilding(MakeBuildingType(kHarpyNest), {.spawner = true});
    types.AddBuilding(MakeBuildingType(kBoneMound), {.spawner = true});
    SetBattleInputMode(BattleInputMode::kPlaying);
    ResetSpawnTimers();
  }
  ~Spawners() override {
    ClearSpawnTimers();
    SetBattleInputMode(BattleInputMode::kHeld);
  }

  BuildingLogicObject& AddLair(FourCc code, Cell tile, PlayerId owner = kNeutralPlayer) {
    auto& lair = world.Add<BuildingLogicObject>({tile.x, tile.y, 2, 2}, owner);
    lair.typeIndex = FindBuildingIndex(code);
    lair.spawner = true;
    lair.record.hitPoints = lair.record.maxHitPoints = 500;
    world.Show(lair, tile, code);
    return lair;
  }

  // Every creature that the host has sent out so far, and forgets them.
  std::vector<CreateUnitMessage> TakeCreatures() {
    std::vector<CreateUnitMessage> creatures = network.Peer().Sent<CreateUnitMessage>();
    network.Peer().sent.clear();
    return creatures;
  }

  // Checks every two seconds from `from`, as the battle does, until a wave comes. Its time.
  int TickUntilWave(int from, int until) {
    for (int now = from; now <= until; now += 2000) {
      TickSpawnTimers(now);
      if (!network.Peer().Sent<CreateUnitMessage>().empty()) return now;
    }
    return -1;
  }

  static Bytes Save() {
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile(kPath, FileMode::kReplace) && SaveSpawnTimers(file) &&
                file.CloseBinaryFile());
    return ReadWholeFile(kPath).value_or(Bytes{});
  }
  static bool Load(ByteSpan bytes) {
    ScratchHome::Write(kPath, bytes);
    BinaryFile file;
    return file.OpenBinaryFile(kPath, FileMode::kRead) && LoadSpawnTimers(file);
  }

  BareWorld world;
  TestTypes types;
  FakeNetwork network{kHostMachine};
};

bool IsNear(Cell cell, Cell near) {
  return std::abs(cell.x - near.x) <= 3 && std::abs(cell.y - near.y) <= 3;
}

TEST_F(Spawners, ALairSendsItsWavesOnItsTimerAndTheyGrowWithTheBattle) {
  AddLair(kHarpyNest, {20, 20});
  TickSpawnTimers(1999);
  TickSpawnTimers(2000);  // The list is made; the first wave is two to four minutes away.
  EXPECT_TRUE(TakeCreatures().empty());

  const int first = TickUntilWave(4000, 250'000);
  EXPECT_GE(first, 2000 + 120'000);
  EXPECT_LE(first, 2000 + 239'000 + 2000);
  const std::vector<CreateUnitMessage> early = TakeCreatures();
  ASSERT_EQ(early.size(), 1u) << "a sixth or a quarter of three is less than one";
  EXPECT_EQ(early[0].code, kHarpy);
  EXPECT_EQ(early[0].owner, kNeutralPlayer);
  EXPECT_TRUE(IsNear(early[0].cell, {20, 22}));  // Below the lair.
  EXPECT_GE(early[0].experience, 0);
  EXPECT_LE(early[0].experience, 3);
  EXPECT_TRUE(early[0].effectAtCell);
  EXPECT_EQ(early[0].arrivalEffect, "EZ08"_cc);
  EXPECT_EQ(early[0].rallyCell, kNoCell);
  EXPECT_TRUE(early[0].name.IsEmpty());

  // Twenty-five minutes in, the groups of two and three come as two and three.
  const int late = TickUntilWave(1'500'000, 1'500'000);
  ASSERT_EQ(late, 1'500'000);
  const std::vector<CreateUnitMessage> grown = TakeCreatures();
  EXPECT_GE(grown.size(), 2u);
  EXPECT_LE(grown.size(), 3u);
  // The next one is 80 to 119 whole seconds on.
  const int next = TickUntilWave(1'502'000, 1'700'000);
  EXPECT_GE(next, 1'500'000 + 80'000);
  EXPECT_LE(next, 1'500'000 + 119'000 + 2000);
}

TEST_F(Spawners, AHitSetsOffAFullWaveAtMostOnceInHalfAMinute) {
  const BuildingLogicObject& lair = AddLair(kBoneMound, {30, 30});
  TickSpawnTimers(2000);
  for (const auto& [now, waves] : std::vector<std::pair<int, bool>>{
           {60'000, true}, {70'000, false}, {89'999, false}, {90'000, true}}) {
    SetGameClock(now);
    TickSpawnTimerOf(lair.GetObjectId());
    const std::vector<CreateUnitMessage> wave = TakeCreatures();
    if (!waves) {
      EXPECT_TRUE(wave.empty()) << now;
      continue;
    }
    // Three to five skeletons, and at most one of the stronger kind after them.
    ASSERT_GE(wave.size(), 3u) << now;
    ASSERT_LE(wave.size(), 6u) << now;
    std::size_t skeletons = 0;
    while (skeletons < wave.size() && wave[skeletons].code == "AUIX"_cc) ++skeletons;
    EXPECT_GE(skeletons, 3u);
    EXPECT_LE(wave.size() - skeletons, 1u);
    if (skeletons < wave.size()) {
      EXPECT_GE(wave.back().experience, 10) << "level 3 or higher";
    }
  }
}

TEST_F(Spawners, AFallenLairLeavesItsGuardianWhereItStoodAndSendsNoMore) {
  BuildingLogicObject& lair = AddLair(kHarpyNest, {40, 10});
  TickSpawnTimers(2000);
  OnSpawnerRemoved(lair.GetObjectId());
  const std::vector<CreateUnitMessage> guardian = TakeCreatures();
  ASSERT_EQ(guardian.size(), 1u);
  EXPECT_EQ(guardian[0].code, kHarpy);
  EXPECT_EQ(guardian[0].name.View(), CreateUnitMessage::kLairGuardianName);
  EXPECT_GE(guardian[0].experience, 900);  // Level 16, counted one higher.
  EXPECT_LE(guardian[0].experience, 903);
  EXPECT_TRUE(IsNear(guardian[0].cell, {40, 10}));

  SetGameClock(100'000);
  TickSpawnTimerOf(lair.GetObjectId());
  EXPECT_EQ(TickUntilWave(4000, 600'000), -1);
  OnSpawnerRemoved(lair.GetObjectId());  // It may fall again after it is retaken.
  EXPECT_EQ(TakeCreatures().size(), 1u);
}

TEST_F(Spawners, NothingComesFromACapturedOrVanishedLairOrOnAnotherMachine) {
  AddLair(kHarpyNest, {10, 10}, 0);  // Taken before the list was made.
  BuildingLogicObject& ruined = AddLair(kHarpyNest, {30, 10});
  TickSpawnTimers(2000);
  ruined.record.hitPoints = 0;  // Gone without a fall being reported.
  SetGameClock(60'000);
  TickSpawnTimerOf(ruined.GetObjectId());
  EXPECT_EQ(TickUntilWave(4000, 600'000), -1);

  ResetSpawnTimers();
  ruined.record.hitPoints = 500;
  SetBattleInputMode(BattleInputMode::kHeld);
  EXPECT_EQ(TickUntilWave(2000, 600'000), -1) << "only while the battle is played";
}

TEST_F(Spawners, SavingAndLoadingTwiceKeepsTheOrderAndTheTimers) {
  AddLair(kHarpyNest, {10, 10});
  AddLair(kBoneMound, {30, 10});
  TickSpawnTimers(2000);
  const Bytes saved = Save();
  ASSERT_EQ(saved.size(), 20u + 2 * 32);
  ResetSpawnTimers();
  ASSERT_TRUE(Load(saved));
  const Bytes reversed = Save();
  EXPECT_NE(reversed, saved);
  ASSERT_TRUE(Load(reversed));
  EXPECT_EQ(Save(), saved);

  // The loaded list is already made, and keeps its timers.
  const int first = TickUntilWave(4000, 700'000);
  EXPECT_GE(first, 2000 + 100'000);
  EXPECT_LE(first, 2000 + 299'000 + 2000);
}

TEST_F(Spawners, ABadValueOrAShortChunkFailsTheLoadButAMissingOneDoesNot) {
  AddLair(kHarpyNest, {10, 10});
  TickSpawnTimers(2000);
  const Bytes saved = Save();
  const auto with = [&](std::size_t offset, std::uint8_t value) {
    Bytes bytes = saved;
    bytes[offset] = value;
    return bytes;
  };
  struct Case {
    std::size_t offset;
    std::uint8_t value;
    const char* what;
  };
  for (const Case& bad :
       {Case{8, 2, "a built flag of two"}, Case{17, 0x80, "a negative count"},
        Case{17, 0x7F, "more nodes than buildings"}, Case{20, 3, "an active flag of three"},
        Case{28, 6, "an unknown kind"}, Case{27, 0x80, "a negative building id"},
        Case{47, 0x80, "a tile off the map"}}) {
    EXPECT_FALSE(Load(with(bad.offset, bad.value))) << bad.what;
  }
  EXPECT_FALSE(Load(ByteSpan(saved).first(saved.size() - 1)));
  EXPECT_FALSE(Load(ByteSpan(saved).first(18)));

  // Without the chunk, the list is made afresh from the lairs at the next check.
  EXPECT_TRUE(Load(with(0, 'X')));
  const Bytes empty = Save();
  ASSERT_EQ(empty.size(), 20u);
  EXPECT_EQ(empty[8], 0);
  TickSpawnTimers(4000);
  EXPECT_EQ(Save().size(), 20u + 32);
}

}  // namespace
}  // namespace kv
