/*
 * Asks the sample bank for sounds from small mounted archives and checks which requests it grants
 * and which samples it keeps. The fixture mounts tones under the names the bank is to find and
 * starts the sound system, then each test opens the bank at a size of its own. Samples are aged by
 * calls to TickBankSlots, so no sound has to play for time to pass.
 */
#include "audio/sample_bank.h"

#include "audio/sound_bench.h"
#include "core/text/language.h"
#include "support/test_types.h"

namespace kv {
namespace {

using enum BankCategory;

class SampleBankTest : public SoundBench {
 protected:
  SampleBankTest() : SoundBench(BankEffects()) {
    const Bytes tone = MakeTone(kEffectMs);
    TestArchives::Mount(LanguageFile("GameSpeech.xcr"), {{"SystemF0.wav", tone}});
    std::vector<TestEntry> voices;
    for (int n = 0; n < 9; ++n)
      voices.emplace_back("Hero" + std::to_string(n) + "Select1.wav", tone);
    TestArchives::Mount("Assets\\Sides\\DefaultVoices" + std::string(LanguageCode()) + ".xcr",
                        voices);
    for (const FourCc code : {"BKA2"_cc, "BWA2"_cc}) types_.AddBuilding(MakeBuildingType(code));
    Start();
  }

  // Runs before the base destructor destroys the sound system, so the bank is shut down while that
  // still exists.
  ~SampleBankTest() override { ShutdownSampleBank(); }

  // Static because its result is an argument to the base constructor, when no member exists yet.
  static std::vector<TestEntry> BankEffects() {
    const Bytes tone = MakeTone(kEffectMs);
    std::vector<TestEntry> effects;
    for (int n = 0; n < 20; ++n) effects.emplace_back("Death" + std::to_string(n) + ".wav", tone);
    for (const char* name : {"BKAX.wav", "BWA2.wav", "BWAXAmbient.wav"}) {
      effects.emplace_back(name, tone);
    }
    return effects;
  }

  static std::optional<SoundId> Death(int n) {
    return GetBankSample({.category = kDeath, .index = n});
  }
  // Binding gives no channel for a sound that is not loaded. It gives none when all channels are
  // taken either, so the probe hands its channel back at once.
  static bool IsLoaded(SoundId sound) {
    const ChannelId channel = TheSoundSystem().BindSoundChannel(sound, {});
    TheSoundSystem().ReleaseSoundChannel(channel);
    return channel != kNoChannel;
  }

  TestTypes types_;
};

TEST_F(SampleBankTest, AFullBankGivesUpTheSampleUnusedLongest) {
  InitSampleBank(3);
  const SoundId first = *Death(0);
  const SoundId second = *Death(1);
  // After this step the first is used again and is back at age 0, the second stays at 1 and the
  // third comes in at 0. The fourth request finds the bank full and pushes out the second.
  TickBankSlots();
  Death(0);  // Young again.
  const SoundId third = *Death(2);
  ASSERT_TRUE(Death(3));
  EXPECT_FALSE(IsLoaded(second));
  EXPECT_TRUE(IsLoaded(first) && IsLoaded(third));

  // Of equals, the first entry goes, and entries are handed out from the last.
  ShutdownSampleBank();
  // The older sample gets entry 1 and the newer entry 0. No step passes, so their ages tie and
  // entry 0 goes.
  InitSampleBank(2);
  const SoundId older = *Death(4);
  const SoundId newer = *Death(5);
  ASSERT_TRUE(Death(6));
  EXPECT_TRUE(IsLoaded(older));
  EXPECT_FALSE(IsLoaded(newer));
}

TEST_F(SampleBankTest, AThrottledAnnouncementWaitsTwentyStepsAfterItsLastUse) {
  InitSampleBank(40);
  const BankRequest throttled{.category = kAnnouncement, .index = 0, .throttled = true};
  ASSERT_TRUE(GetBankSample(throttled));
  EXPECT_FALSE(GetBankSample(throttled));
  for (int step = 0; step < 20; ++step) TickBankSlots();
  EXPECT_FALSE(GetBankSample(throttled));
  TickBankSlots();
  EXPECT_TRUE(GetBankSample(throttled));
  // These steps alone would end the wait, but the plain request counts as a use and starts it
  // afresh.
  for (int step = 0; step < 21; ++step) TickBankSlots();
  EXPECT_TRUE(GetBankSample({.category = kAnnouncement, .index = 0}));
  EXPECT_FALSE(GetBankSample(throttled));
}

TEST_F(SampleBankTest, RequestsAreNamedByTheTableAndCheckedAgainstIt) {
  InitSampleBank(40);
  const int keep = *FindBuildingTypeIndex("BKA2"_cc);
  const int wall = *FindBuildingTypeIndex("BWA2"_cc);
  // No BKA2.wav is mounted, so the keep is found through BKAX.wav, while the wall has BWA2.wav
  // under its full code. Death files run from 0 to 19, and Hero0 has a Select1 file but no fifth.
  for (const auto& [request, found] : {std::pair{BankRequest{kBuildingSelect, keep}, true},
                                       {BankRequest{kBuildingSelect, wall}, true},
                                       {BankRequest{kBuildingAmbient, wall}, true},
                                       {BankRequest{kBuildingAmbient, keep}, false},
                                       {BankRequest{kDeath, 20}, false},
                                       {BankRequest{kDeath, -1}, false},
                                       {BankRequest{kAttack, 3, 6}, false},
                                       {BankRequest{kSelectVoice, 0, 5, false, "Hero0"}, false},
                                       {BankRequest{static_cast<BankCategory>(17), 0}, false}}) {
    EXPECT_EQ(GetBankSample(request).has_value(), found)
        << ToIndex(request.category) << " " << request.index << " " << request.variant;
  }
}

TEST_F(SampleBankTest, EightNamedVoicesFitAndANinthDoesNot) {
  InitSampleBank(40);
  const auto named = [](int n) {
    return GetBankSample(
        {.category = kSelectVoice, .variant = 1, .unitName = "Hero" + std::to_string(n)});
  };
  std::vector<int> ids;
  for (int n = 0; n < 8; ++n) ids.push_back(ToIndex(named(n).value_or(SoundId{-1})));
  EXPECT_THAT(ids, testing::Each(testing::Gt(0)));
  // Hero8Select1.wav is mounted, so the ninth name is refused for want of room, not of a file.
  EXPECT_FALSE(named(8));
  EXPECT_TRUE(named(3));

  ShutdownSampleBank();
  EXPECT_FALSE(Death(0));
}

}  // namespace
}  // namespace kv
