/*
 * Loads and unloads the fixed sets of interface and unit sounds and checks what can still be heard
 * or bound afterwards. Interface sounds are judged by the loudness at the output, unit sounds by
 * whether a channel can be bound to them.
 */
#include "audio/sound_bench.h"

namespace kv {
namespace {

class SoundSetsTest : public SoundBench {
 protected:
  float LoudnessOf(ChannelId handle) {
    PlayInterfaceSound(handle);
    // The extra 50 ms let the effect run out, so it cannot leak into the next measurement.
    const Heard heard = listener_.Listen(kEffectMs + 50);
    return heard.IsSilent() ? 0 : heard.left;
  }

  static bool IsLoaded(SoundId sound) {
    const ChannelId channel = TheSoundSystem().BindSoundChannel(sound, {});
    TheSoundSystem().ReleaseSoundChannel(channel);
    return channel != kNoChannel;
  }
};

TEST_F(SoundSetsTest, InterfaceSoundsPlayWhileLoadedAtTheChosenVolume) {
  Start();
  ResetInterfaceSoundHandles();
  LoadBasicInterfaceSounds();
  ResetInterfaceSoundHandles();
  const float full = LoudnessOf(NewClickChannel());
  EXPECT_GT(full, 0);
  EXPECT_EQ(LoudnessOf(HighlightChannel()), 0);

  TheOptions().overallVolume = 64;
  LoadInterfaceSoundSet();
  EXPECT_NEAR(LoudnessOf(HighlightChannel()), full / 2, 0.01);
  // The click was loaded at full volume, so it needs this call to follow the option. It belongs to
  // the basic set and outlives the unloading of the other one.
  ApplyInterfaceVolumes();
  UnloadInterfaceSoundSet();
  EXPECT_NEAR(LoudnessOf(NewClickChannel()), full / 2, 0.01);
  EXPECT_EQ(LoudnessOf(HighlightChannel()), 0);
}

TEST_F(SoundSetsTest, ThePanelClickComesAndGoesWithTheBasicSet) {
  SoundSystem& sound = Start();
  LoadBasicInterfaceSounds();
  LoadInterfaceSoundSet();
  UnloadBasicInterfaceSounds();
  // Another sound takes the freed channels, and must not be played in its place.
  sound.LoadSound("Tone.wav", SoundId{100}, SoundSource::kEffects);
  for (int i = 0; i < 2; ++i) sound.BindSoundChannel(SoundId{100}, {});
  EXPECT_EQ(LoudnessOf(PanelClickChannel()), 0);
  LoadBasicInterfaceSounds();
  EXPECT_GT(LoudnessOf(PanelClickChannel()), 0);
}

TEST_F(SoundSetsTest, TheUnitSetLoadsOnceAndLeavesNothingBehind) {
  Start();
  for (const bool editor : {false, true}) {
    LoadUnitSoundSet(editor);
    // The second load changes nothing: after an editor load the movement sounds stay out although
    // this call asks for them. One unload then clears both loads.
    LoadUnitSoundSet(false);
    EXPECT_TRUE(IsLoaded(kFireSound));
    EXPECT_EQ(IsLoaded(kMovementSounds[0]), !editor);
    UnloadUnitSoundSet();
    EXPECT_FALSE(IsLoaded(kFireSound) || IsLoaded(kMovementSounds[0]));
  }
}

}  // namespace
}  // namespace kv
