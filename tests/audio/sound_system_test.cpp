/*
 * Tests the sound system from the outside, through channel numbers, callbacks and the recorded
 * output. Time moves when the listener records, and ends are reported when the channels are
 * serviced, so a test has to do both to see a sound finish. Channels are handed out from 0
 * upwards, which is why many expectations name them by plain numbers.
 */
#include "audio/sound_bench.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "platform/files.h"

namespace kv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SoundId kTone{100};
constexpr std::string_view kRain = "SoundFX\\Rain.wav";

class SoundSystemTest : public SoundBench {
 protected:
  ~SoundSystemTest() override { FreeGameTexts(); }

  // The callbacks write down channel numbers in the order they arrive, so tests can check the
  // order as well as the count.
  SoundSystem& StartWithTone(int channels, std::string_view switches = "") {
    SoundSystem& sound = Start(channels, switches);
    sound.LoadSound("Tone.wav", kTone, SoundSource::kEffects);
    sound.SetChannelStealCallback([this](ChannelId id) { stolen_.push_back(ToIndex(id)); });
    sound.SetSampleDoneCallback([this](ChannelId id) { ended_.push_back(ToIndex(id)); });
    return sound;
  }

  void PassAndService(int milliseconds) {
    listener_.Record(milliseconds);
    TheSoundSystem().ServiceSoundChannels();
  }

  // A channel has a volume to report only while it is bound or playing.
  static bool IsInUse(ChannelId channel) {
    return TheSoundSystem().GetChannelVolume(channel).has_value();
  }

  // Whether anything rings on after a 3D sound has ended.
  bool HasEcho() {
    // The long wait lets an earlier sound and its tail die away. The tone then plays for its full
    // length, so whatever is heard after that is echo.
    listener_.Record(3000);
    EXPECT_NE(TheSoundSystem().PlaySoundFile("Tone.wav", {.want3d = true}), kNoChannel);
    listener_.Record(kEffectMs);
    return !listener_.Listen().IsSilent();
  }

  std::vector<int> stolen_;
  std::vector<int> ended_;
};

TEST_F(SoundSystemTest, TheNumberOfChannelsFollowsRequestAndSwitches) {
  for (const auto& [asked, switches, granted] : {std::tuple{16, "", 16},
                                                 {40, "", 30},
                                                 {0, "", 1},
                                                 {16, "simplesound", 8},
                                                 {16, "nosound", 0}}) {
    SoundSystem& sound = StartWithTone(asked, switches);
    // Bindings of equal weight do not steal from each other, so the loop ends once the channels
    // run out. A request for 40 is cut to 30 and one for 0 raised to 1.
    int bound = 0;
    while (sound.BindSoundChannel(kTone, {}) != kNoChannel) ++bound;
    EXPECT_EQ(bound, granted) << asked << switches;
  }
}

TEST_F(SoundSystemTest, AWeightierSoundTakesTheFirstChannelThatItMay) {
  SoundSystem& sound = StartWithTone(4);
  // Channels 0, 1 and 3 all carry movement sounds, but 0 is protected and 1 is a stream, so only 2
  // and 3 can be taken.
  sound.BindSoundChannel(kTone, {.group = SoundGroup::kMovement, .isProtected = true});
  sound.OpenStreamChannel(kRain, SoundGroup::kMovement);
  sound.BindSoundChannel(kTone, {SoundGroup::kCombat});
  sound.BindSoundChannel(kTone, {SoundGroup::kMovement});

  // A request that cannot be met must fail before it steals, or a playing sound would be lost for
  // nothing.
  EXPECT_EQ(sound.BindSoundChannel(SoundId{5}, {SoundGroup::kVoice}), kNoChannel);
  EXPECT_EQ(sound.LastError(), SoundError::kNoSuchSound);
  EXPECT_EQ(sound.OpenStreamChannel("Missing.wav", SoundGroup::kVoice), kNoChannel);
  EXPECT_THAT(stolen_, IsEmpty());

  EXPECT_EQ(sound.BindSoundChannel(kTone, {SoundGroup::kVoice}), ChannelId{2});
  EXPECT_EQ(sound.BindSoundChannel(kTone, {SoundGroup::kVoice}), ChannelId{3});
  // Channels 2 and 3 now hold voices, which a further voice does not outweigh. A file played with
  // default options does, and takes channel 2 again.
  EXPECT_EQ(sound.BindSoundChannel(kTone, {SoundGroup::kVoice}), kNoChannel);
  EXPECT_EQ(sound.LastError(), SoundError::kAllChannelsBusy);
  EXPECT_EQ(sound.PlaySoundFile("Tone.wav"), ChannelId{2});
  EXPECT_THAT(stolen_, ElementsAre(2, 3, 2));
}

TEST_F(SoundSystemTest, TheServiceReportsEachEndOnceAndFreesWhatWasLent) {
  SoundSystem& sound = StartWithTone(16);
  // The calls below fill channels 0 to 4 in order: kept, stream, once, looping and the junk file.
  const ChannelId kept = sound.BindSoundChannel(kTone, {});
  const ChannelId stream = sound.OpenStreamChannel(kRain, SoundGroup::kStream);
  sound.PlaySoundChannel(kept, 2);
  sound.PlaySoundChannel(stream);
  const ChannelId once = sound.PlaySoundFile("Tone.wav");
  const ChannelId looping = sound.PlaySoundFile("Tone.wav", {.loops = kLoopForEver});
  sound.PlaySoundFile("Junk.wav");

  // At 250 ms only the junk file on channel 4 has ended, as it holds nothing to play. At 350 ms
  // the stream and the single file are over, both 300 ms long. The kept channel, started with a
  // loop count of 2, follows by 950 ms.
  PassAndService(kEffectMs - 50);
  EXPECT_THAT(ended_, ElementsAre(4));
  PassAndService(100);
  EXPECT_THAT(ended_, ElementsAre(4, 1, 2));
  PassAndService(kEffectMs);
  PassAndService(kEffectMs);
  EXPECT_THAT(ended_, ElementsAre(4, 1, 2, 0));
  // The kept channel was bound by the caller and stays bound after its end. The stream and the
  // played file were lent by the system, which takes them back.
  EXPECT_TRUE(IsInUse(kept) && IsInUse(looping));
  EXPECT_FALSE(IsInUse(stream) || IsInUse(once));

  sound.StopSoundChannel(looping);
  PassAndService(0);
  EXPECT_EQ(ended_.back(), 3);
  EXPECT_FALSE(IsInUse(looping));
}

TEST_F(SoundSystemTest, StolenRefusedAndFinishedFilesGiveTheirSlotsBack) {
  SoundSystem& sound = StartWithTone(1);
  // Each round loads a file that is stolen, one that is refused and one that is stopped. If any of
  // them kept its slot, the table would be full before the rounds are over.
  for (int round = 0; round < SoundSystem::kMaxLoadedSounds + 5; ++round) {
    ASSERT_NE(sound.PlaySoundFile("Tone.wav"), kNoChannel) << round;
    ASSERT_EQ(sound.PlaySoundFile("Tone.wav"), kNoChannel);
    // The announcement outweighs the file and takes the single channel from it. Without that, the
    // next file would find no channel.
    sound.ReleaseSoundChannel(sound.BindSoundChannel(kTone, {SoundGroup::kAnnouncement}));
    sound.StopSoundChannel(sound.PlaySoundFile("Tone.wav"));
    sound.ServiceSoundChannels();
  }
}

TEST_F(SoundSystemTest, ASoundStartedByTheListenerSurvivesTheService) {
  SoundSystem& sound = StartWithTone(16);
  // The new sound gets the very channel whose end is being reported, so the service must not free
  // that channel after the callback returns. The callback removes itself first, so the new sound's
  // end starts nothing more.
  sound.SetSampleDoneCallback([&](ChannelId channel) {
    sound.SetSampleDoneCallback({});
    sound.ReleaseSoundChannel(channel);
    EXPECT_EQ(sound.PlaySoundFile("Tone.wav"), channel);
  });
  sound.PlaySoundFile("Tone.wav");
  PassAndService(kEffectMs + 50);
  EXPECT_FALSE(listener_.Listen().IsSilent());
}

TEST_F(SoundSystemTest, UnloadingReleasesIdleChannelsToo) {
  SoundSystem& sound = StartWithTone(16);
  const ChannelId idle = sound.BindSoundChannel(kTone, {});
  sound.PlaySoundChannel(sound.BindSoundChannel(kTone, {}), kLoopForEver);
  sound.UnloadSound(kTone);
  EXPECT_FALSE(IsInUse(idle));
  // Playing a released channel does nothing. The silence also shows that the looping channel was
  // stopped by the unloading.
  sound.PlaySoundChannel(idle);
  EXPECT_TRUE(listener_.Listen().IsSilent());
}

TEST_F(SoundSystemTest, FilesArePannedAndPausedButSimpleSoundStaysCentred) {
  SoundSystem& sound = Start();
  sound.PlaySoundFile("Tone.wav", {.pan = 127, .volume = 64});
  // The pause outlasts the 300 ms tone, so hearing it afterwards proves that it was held and did
  // not run on unheard.
  sound.PauseAllSounds(true);
  EXPECT_TRUE(listener_.Listen(1000).IsSilent());
  sound.PauseAllSounds(false);
  const Heard right = listener_.Listen();
  EXPECT_NEAR(right.right, 0.25, 0.03);
  EXPECT_LT(right.left, 0.03);

  Component<SoundSystem>::Destroy();
  Listener listener(home_.Machine());
  // Simple sound plays a 3D request without any provider and ignores the pan of 127, so both sides
  // come out alike.
  Start(16, "simplesound").PlaySoundFile("Tone.wav", {.want3d = true, .pan = 127});
  const Heard centred = listener.Listen();
  EXPECT_FALSE(centred.IsSilent());
  EXPECT_NEAR(centred.left, centred.right, 0.01);
}

TEST_F(SoundSystemTest, EachSourceHasItsPlaceAndNamesCannotLeadOutside) {
  SoundSystem& sound = Start();
  sound.SetCurrentSoundArchive("Other.xcr");
  const std::string voices = "Assets\\Sides\\DefaultVoices" + std::string(LanguageCode()) + ".xcr";
  for (const auto& [source, archive] : std::vector<std::pair<SoundSource, std::string>>{
           {SoundSource::kGameSpeech, "English\\GameSpeech.xcr"},
           {SoundSource::kCampaignSpeech, "English\\CampaignSpeech.xcr"},
           {SoundSource::kSideVoices, voices},
           {SoundSource::kCurrentArchive, "Other.xcr"}}) {
    // The file holds the name of its own archive, so the bytes read tell which archive was opened.
    // Asking for it in lower case shows that case does not matter.
    TestArchives::Mount(archive, {{"Hail.wav", archive}});
    EXPECT_EQ(sound.ReadSoundData("hail.wav", source), Bytes(archive.begin(), archive.end()));
  }

  EXPECT_TRUE(sound.ReadSoundData(kRain, SoundSource::kLooseFile));
  // An absolute path, a climb out of the game folder and back, and a detour inside it all lead to
  // the existing rain file. The refusal therefore comes from the form of the name.
  for (const std::string& name : {ResolvePath(kRain).string(), "..\\game\\" + std::string(kRain),
                                  "SoundFX/../" + std::string(kRain)}) {
    ASSERT_TRUE(FileExists(name));
    EXPECT_FALSE(sound.ReadSoundData(name, SoundSource::kLooseFile)) << name;
  }
}

TEST_F(SoundSystemTest, AProviderIsListedOpenedAndGivesItsRoomAnEcho) {
  // Text 256 is the name shown for no provider, and text 257 marks the end of the provider list.
  ScratchHome::Write("English\\GAME.TXT", "300\n[0256] none\n[0257] end\n");
  ASSERT_TRUE(LoadGameTexts());
  SoundSystem& sound = StartWithTone(16);
  EXPECT_EQ(sound.PlaySoundFile("Tone.wav", {.want3d = true}), kNoChannel);
  EXPECT_EQ(sound.LastError(), SoundError::kNo3dProvider);

  const std::string provider = sound.GetNext3DProviderName();
  EXPECT_EQ(sound.GetNext3DProviderName(), "end");
  EXPECT_TRUE(sound.CheckEaxAvailable(provider));
  ASSERT_TRUE(sound.Open3DSoundProvider(provider));
  EXPECT_TRUE(sound.Is3DSoundEnabled());
  EXPECT_FALSE(HasEcho());
  sound.SetEaxEnvironment(EaxRoom::kStoneRoom);
  sound.SetEaxEnvironment(EaxRoom{8});
  EXPECT_TRUE(HasEcho());
  // With 3D switched off a 3D file still plays, but setting a room no longer gives it an echo.
  sound.Enable3DSound(false);
  sound.SetEaxEnvironment(EaxRoom::kStoneRoom);
  EXPECT_FALSE(HasEcho());

  const ChannelId placed = sound.BindSoundChannel(kTone, {.want3d = true});
  const ChannelId plain = sound.BindSoundChannel(kTone, {});
  // A failed opening still closes the provider that was open. The channel bound for 3D goes with
  // it, while the plain one is untouched.
  EXPECT_FALSE(sound.Open3DSoundProvider("Unheard Of"));
  EXPECT_EQ(sound.ProviderName(), "none");
  EXPECT_FALSE(IsInUse(placed));
  EXPECT_TRUE(IsInUse(plain));
}

TEST_F(SoundSystemTest, TheOptionsKeepAProviderWithReverbUnlessSoundIsSimple) {
  ScratchHome::Write("English\\GAME.TXT", "300\n[0256] none\n[0257] end\n");
  ASSERT_TRUE(LoadGameTexts());
  for (const auto& [switches, chosen] : {std::pair{"", true}, {"simplesound", false}}) {
    SoundSystem& sound = StartWithTone(16, switches);
    // The options start with reverb wanted but not available. Under simple sound the wish itself
    // is cleared and no provider is named.
    GameOptions options{.eaxOn = true, .eaxAvailable = false};
    ChooseReverbProvider(sound, options);
    EXPECT_EQ(options.provider3d.IsEmpty(), !chosen) << switches;
    EXPECT_EQ(options.eaxAvailable, chosen) << switches;
    EXPECT_EQ(options.eaxOn, chosen) << switches;
    if (chosen) {
      EXPECT_TRUE(sound.Open3DSoundProvider(options.provider3d));
    }
  }
}

}  // namespace
}  // namespace kv
