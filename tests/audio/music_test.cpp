/*
 * Plays short generated tracks through the music player and compares what a listener hears with
 * what IsMusicPlaying reports. StartMusic writes a soundtrack and its tracks into a scratch home,
 * then starts the sound and after it the music. From there time passes through the listener: Run
 * records in short steps with a music tick after each, and Listen measures the level at one point.
 */
#include "audio/sound_bench.h"
#include "audio/soundtrack.h"

namespace kv {
namespace {

using testing::Each;
using testing::SizeIs;

// The first ambient track is the only one in mono, by whose lower level a test knows it.
class MusicTest : public SoundBench {
 protected:
  static constexpr int kTrackMs = 3000;

  void StartMusic(std::string_view ambientTracks = "2", std::string_view switches = "") {
    ScratchHome::Write("Music\\Own.ini",
                       "[SOUNDTRACK]\nTracks=" + std::string(ambientTracks) +
                           "\nAmbient0=\\Mono.mp3\nAmbient1=Music\\KVD3_Theme.mp3\n");
    ScratchHome::Write("Music\\KVD3_Theme.mp3", MakeTone(kTrackMs, {2, 8000}));
    ScratchHome::Write("Music\\Mono.mp3", MakeTone(kTrackMs, {1, 8000}));
    TheOptions().musicIniFile = "Music\\Own.ini";
    Start(16, switches);
    StartMusicSystem();
  }

  // Time moves in steps of 50 ms, so a length between two steps is rounded up: Run(120) records
  // 150 ms.
  void Run(int milliseconds) {
    for (; milliseconds > 0; milliseconds -= 50) {
      listener_.Record(50);
      TickMusic();
    }
  }
};

TEST_F(MusicTest, AFinishedTrackIsFollowedButAStoppedOneIsNot) {
  StartMusic();
  Run(100);
  EXPECT_FALSE(IsMusicPlaying());
  PlayMusicTrack(MusicTrackKind::kIntro);
  EXPECT_NEAR(listener_.Listen().left, 0.25, 0.01);
  // The 3000 ms track is over by now, but the quiet after it is not. The next 300 ms bring the
  // following track.
  Run(4900);
  EXPECT_FALSE(IsMusicPlaying());
  Run(300);
  EXPECT_FALSE(listener_.Listen().IsSilent());

  StopMusic();
  // Longer than the track and the quiet above took together, so a successor would have shown
  // itself.
  Run(5500);
  EXPECT_FALSE(IsMusicPlaying());
  PauseMusic();
  // Resuming lifts the stop but plays nothing by itself; the tick below starts the track.
  ResumeMusic();
  EXPECT_TRUE(listener_.Listen().IsSilent());
  TickMusic();
  EXPECT_TRUE(IsMusicPlaying());
}

TEST_F(MusicTest, NoAmbientTrackPlaysTwiceInARow) {
  StartMusic();
  float last = 0;
  for (int i = 0; i < 12; ++i) {
    PlayMusicTrack(MusicTrackKind::kAmbient);
    const float level = listener_.Listen().left;
    EXPECT_GT(level, 0.1);
    // The exchange stores the new level and yields the one before. The first pass compares with 0,
    // which any audible track passes.
    EXPECT_GT(std::abs(level - std::exchange(last, level)), 0.03) << i;
  }
}

TEST_F(MusicTest, APauseHoldsTheTrackWhereItIs) {
  StartMusic();
  PlayMusicTrack(MusicTrackKind::kVictory);
  Run(kTrackMs - 500);
  PauseMusic();
  Run(6000);
  EXPECT_TRUE(IsMusicPlaying());
  EXPECT_TRUE(listener_.Listen().IsSilent());
  ResumeMusic();
  EXPECT_FALSE(listener_.Listen(600).IsSilent());
  EXPECT_FALSE(IsMusicPlaying());
}

TEST_F(MusicTest, LevelZeroIsOffAndRaisingItStartsATrack) {
  StartMusic();
  PlayMusicTrack(MusicTrackKind::kIntro);
  SetMusicVolume(kMaxMusicLevel);
  EXPECT_NEAR(listener_.Listen().left, 0.5, 0.01);
  SetMusicVolume(0);
  PlayMusicTrack(MusicTrackKind::kIntro);
  EXPECT_FALSE(IsMusicPlaying());
  SetMusicVolume(1);
  EXPECT_NEAR(listener_.Listen().left, 0.1, 0.03);
}

TEST_F(MusicTest, NothingPlaysWithoutTracksOrWhenSwitchedOff) {
  // With a single ambient track the second call has no other to change to, and must still play.
  for (const auto& [tracks, switches, plays] : {std::tuple{"1", "", true},
                                                {"0", "", false},
                                                {"-3", "", false},
                                                {"2", "nomusic", false},
                                                {"2", "nosound", false}}) {
    StartMusic(tracks, switches);
    PlayMusicTrack(MusicTrackKind::kAmbient);
    PlayMusicTrack(MusicTrackKind::kAmbient);
    EXPECT_EQ(IsMusicPlaying(), plays) << tracks << switches;
  }
}

TEST_F(MusicTest, ALostSoundtrackGivesWayToTheStandardOne) {
  ScratchHome::Write("Music\\Vorundale3.ini", "[SOUNDTRACK]\nTracks=30\nIntro=SoundFX\\Rain.wav\n");
  TheOptions().musicIniFile = "Gone.ini";
  Start();
  StartMusicSystem();
  // The count of 30 is cut to 20, and entries that the ini leaves out all get the same default
  // name.
  EXPECT_THAT(ReadSoundtrack(TheOptions().musicIniFile).value().ambient,
              testing::AllOf(SizeIs(20), Each("\\Ambient0.mp3")));
  EXPECT_FALSE(IsMusicPlaying());
  ReadMusicConfig(true);
  EXPECT_TRUE(IsMusicPlaying());
}

}  // namespace
}  // namespace kv
