/*
 * Checks how places on the map become volume and pan, and when announcements and the battle
 * ground's sound are heard. The fixture mounts generated speech, starts the sound system and
 * resets the world's sounds; tests then play something and listen to the recorded output.
 */
#include "audio/world_sounds.h"

#include "audio/sample_bank.h"
#include "audio/sound_bench.h"
#include "audio/world_sound_state.h"
#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/text/language.h"
#include "support/test_map_view.h"
#include "world/events/announcements.h"
#include "world/events/sounds.h"

namespace kv {
namespace {

class WorldSoundsTest : public SoundBench {
 protected:
  WorldSoundsTest() {
    std::vector<TestEntry> speech;
    for (const int id : {2, 4, 7, 8}) {
      speech.emplace_back("SystemF" + std::to_string(id) + ".wav", MakeTone(kEffectMs));
    }
    // The speech archive is mounted before the sound system starts.
    TestArchives::Mount(LanguageFile("GameSpeech.xcr"), speech);
    SetScreenWidthSetting(800);
    Start();
    InitSampleBank(40);
    ResetWorldSounds();
  }
  ~WorldSoundsTest() override {
    ShutdownSampleBank();
    // One test widens the screen to 1024, and the setting outlives the fixture.
    SetScreenWidthSetting(800);
  }

  bool IsHeard() { return !listener_.Listen().IsSilent(); }

  TestMapView view_;  // Its centre is tile (12, 9).
};

TEST_F(WorldSoundsTest, DistanceLowersTheVolumeAndTheColumnSetsThePan) {
  EXPECT_EQ(GetVolumeAtTile({14, 9}), 115);
  EXPECT_EQ(GetVolumeAtTile({12, 9 + 23}), 10);
  EXPECT_EQ(GetVolumeAtTile({12 + 30, 9}), 0);
  EXPECT_FLOAT_EQ(GetPanAtColumn(12), 65);
  // Far columns are held at the ends of the pan range, 3 on the left and 125 on the right, with 65
  // in the centre.
  EXPECT_FLOAT_EQ(GetPanAtColumn(-30), 3);
  EXPECT_FLOAT_EQ(GetPanAtColumn(200), 125);
  SetScreenWidthSetting(1024);
  EXPECT_FLOAT_EQ(GetPanAtColumn(12 - 30), 3);

  TheOptions().overallVolume = 0;
  // Volumes come from a table, so it is rebuilt after the option changes.
  BuildVolumeTable();
  EXPECT_EQ(GetVolumeAtTile({12, 9}), 0);
}

TEST_F(WorldSoundsTest, APlacedSoundIsHeardFromItsSideAndNotFromAfar) {
  PlaySoundAtTile("Tone.wav", {12 - 12, 9});
  const kv::Heard left = listener_.Listen();
  EXPECT_GT(left.left, 2 * left.right);
  EXPECT_GT(left.left, 0.1);

  // The first tone is played out and its channel serviced, or it would still be heard when the far
  // one is tested.
  listener_.Record(kEffectMs);
  TheSoundSystem().ServiceSoundChannels();
  PlaySoundAtTile("Tone.wav", {12, 9 + 25});
  EXPECT_FALSE(IsHeard());
}

TEST_F(WorldSoundsTest, AnnouncementsCloseTogetherAreDroppedUnlessUrgent) {
  EXPECT_TRUE(PlaySystemAnnouncement(Announcement::kUpgradeFinished));
  EXPECT_FALSE(PlaySystemAnnouncement(Announcement::kResearchFinished));
  EXPECT_TRUE(PlaySystemAnnouncement(Announcement::kHeroFallen));
  // The urgent announcement got through without opening the way for an ordinary one.
  EXPECT_FALSE(PlaySystemAnnouncement(Announcement::kResearchFinished));
  EXPECT_TRUE(IsHeard());
}

TEST_F(WorldSoundsTest, AFullArmyIsAnnouncedOnceForEachSize) {
  for (const bool reset : {true, false, true}) {
    if (reset) ResetAnnouncementValue(Announcement::kArmyFull);
    TheWorldSounds().announcementCounter = 40;  // As after a quiet while.
    // True comes back even when the announcement stays silent as a repeat, so the sound is checked
    // separately.
    EXPECT_TRUE(PlaySystemAnnouncement(Announcement::kArmyFull));
    EXPECT_EQ(IsHeard(), reset);
    listener_.Record(kEffectMs);
  }
}

TEST_F(WorldSoundsTest, TheGroundLoopsUnderABattleOnlyFromTheTerrainFolder) {
  SetBattleMode(true);
  ScratchHome::Write("SoundFX\\Terrain\\Plains.wav", MakeTone(kEffectMs));
  // A playable file two folders above the terrain sounds, so silence for it shows that the path
  // was refused.
  ScratchHome::Write("Secret.wav", MakeTone(kEffectMs));
  for (const auto& [ground, heard] : {std::pair{"..\\..\\Secret", false}, {"Plains", true}}) {
    EditBattle().terrainName = ground;
    UpdateTerrainAmbient();
    listener_.Record(kEffectMs * 2);  // Past the end of one round.
    EXPECT_EQ(IsHeard(), heard) << ground;
  }
  TheOptions().overallVolume = 0;
  UpdateTerrainAmbient(true);
  EXPECT_FALSE(IsHeard());
  StopWorldSounds();
  SetBattleMode(false);
}

}  // namespace
}  // namespace kv
