// A sound system with a few effects to play, and an ear on its output.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/music.h"
#include "audio/sound_system.h"
#include "core/settings/options.h"
#include "core/system/switches.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_sounds.h"

namespace kv {

class SoundBench : public testing::Test {
 protected:
  static constexpr int kEffectMs = 300;

  // The effects archive holds a tone under a few names, and whatever else a test needs.
  explicit SoundBench(std::vector<TestEntry> effects = {}) {
    TheOptions() = {.musicVolume = 2, .overallVolume = kFullVolume};
    const Bytes tone = MakeTone(kEffectMs, {1, 8000});
    effects.emplace_back("Junk.wav", "not a sound");
    for (const char* name : {"Tone.wav", "NewClick.wav", "Highlight.wav", "Fire.wav", "Walk.wav"}) {
      effects.emplace_back(name, tone);
    }
    TestArchives::Mount("Assets\\SoundFX.xcr", effects);
    ScratchHome::Write("SoundFX\\Rain.wav", tone);
  }

  ~SoundBench() override {
    ShutdownMusicSystem();
    Component<SoundSystem>::Destroy();
    ApplyCommandLineSwitches("");
    TheOptions() = {};
  }

  SoundSystem& Start(int channels = SoundSystem::kDefaultChannelCount,
                     std::string_view switches = "") {
    ApplyCommandLineSwitches(switches);
    SoundSystem& sound = Component<SoundSystem>::Create(channels, TheSwitches().soundEnabled);
    EXPECT_TRUE(sound.OpenSoundOutput(true));
    return sound;
  }

  ScratchHome home_;
  TestArchives archives_;
  Listener listener_{home_.Machine()};
};

}  // namespace kv
