// The built sounds, as the game decodes them: levels even within each kind of sound, no sample at
// full scale, and every loop running from its end into its start without a step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/archives/xcr_manager.h"
#include "platform/case_blind.h"
#include "platform/files.h"
#include "platform/sound/sound_decoder.h"
#include "support/game_driver.h"

namespace kv {
namespace {

// Decodes whole archives and folders of sound into memory and measures the samples. Archive and
// Folder return maps from name to Decoded, ExpectLevels holds each sound to the band of its Kind,
// and ExpectSeamless checks the join of a loop. A sound that fails to decode is left out of the
// map and noted in undecodable_, so each test ends by checking that this set is empty.
struct Decoded {
  SoundFormat format;
  std::vector<std::int16_t> samples;

  double Seconds() const {
    // The channels are interleaved in one vector: 88200 samples in stereo at 44100 frames a second
    // make 1 second.
    return static_cast<double>(samples.size()) / format.channels / format.framesPerSecond;
  }
};

std::optional<Decoded> Decode(Bytes bytes) {
  SoundDecoder decoder(std::make_shared<const Bytes>(std::move(bytes)));
  if (!decoder.HasSound()) return std::nullopt;
  Decoded decoded{decoder.Format(), {}};
  // Read does its work in the condition. The lengths and levels measured later count on it adding
  // to the samples until the sound ends.
  while (decoder.Read(decoded.samples)) {
  }
  return decoded;
}

// Full scale (1.0) gives 0 dB and half of it about -6. The floor of 1e-9 turns silence into -180
// dB, where log10(0) would give minus infinity.
double Decibels(double share) { return 20 * std::log10(std::max(share, 1e-9)); }

struct Levels {
  double peak = 0;
  double rms = 0;
};

// Takes the channels together. A steady 16384 has both peak and RMS at about -6 dB, while short
// spikes raise the peak far more than the RMS.
Levels Measure(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  int peak = 0;
  for (const std::int16_t sample : samples) {
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
    sum += static_cast<double>(sample) * sample;
  }
  // Dividing by at least 1 keeps an empty sound from becoming 0 / 0; it measures -180 dB.
  return {Decibels(peak / 32768.0),
          Decibels(std::sqrt(sum / std::max<std::size_t>(samples.size(), 1)) / 32768.0)};
}

// The loudness each kind of sound is made to, in dB of RMS, and how far a sound may lie from it.
struct Kind {
  std::string name;
  // Both bounds are in dB below full scale, and a sound that lies exactly on one passes.
  double lowest;
  double highest;
};

class BuiltSounds : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.Start()); }

  // Every entry of an archive, decoded.
  std::map<std::string, Decoded> Archive(std::string_view path) {
    std::map<std::string, Decoded> sounds;
    // Mounted afresh, since an archive that the game mounted cannot be opened twice.
    TheArchives().CloseXcrArchive(path);
    const ArchiveId archive = TheArchives().OpenXcrArchive(path);
    // An EXPECT, since a fatal ASSERT cannot be used in a function that returns a value. If no
    // count comes back, the loop is skipped and the empty map fails later in ExpectLevels.
    EXPECT_NE(archive, ArchiveId::kNone) << path;
    const int count = TheArchives().GetXcrEntryCount(archive).value_or(0);
    for (int i = 0; i < count; ++i) {
      const std::string name = TheArchives().GetXcrEntryName(archive, i).value_or("");
      if (!EndsWithNoCase(name, ".wav")) continue;
      std::optional<Decoded> decoded =
          Decode(TheArchives().ReadWholeEntry(archive, name).value_or(Bytes()));
      if (decoded) {
        sounds.emplace(name, std::move(*decoded));
      } else {
        undecodable_.insert(std::string(path) + ": " + name);
      }
    }
    // The archive stays closed afterwards: the mount that the game had is not put back for the
    // rest of the test.
    TheArchives().CloseXcrArchiveByIndex(archive);
    return sounds;
  }

  std::map<std::string, Decoded> Folder(std::string_view folder, std::string_view extension) {
    std::map<std::string, Decoded> sounds;
    // The names come back without their folder, so it is put in front again to read each file.
    for (const std::string& name :
         ListFolder(std::string(folder) + "\\*" + std::string(extension))) {
      std::optional<Decoded> decoded =
          Decode(ReadWholeFile(std::string(folder) + "\\" + name).value_or(Bytes()));
      if (decoded) {
        sounds.emplace(name, std::move(*decoded));
      } else {
        undecodable_.insert(std::string(folder) + ": " + name);
      }
    }
    return sounds;
  }

  void ExpectLevels(const std::map<std::string, Decoded>& sounds, const Kind& kind) {
    // Without this check a wrong path or an empty archive would pass, as the loop would have
    // nothing to measure.
    EXPECT_FALSE(sounds.empty()) << kind.name;
    for (const auto& [name, sound] : sounds) {
      const Levels levels = Measure(sound.samples);
      // -0.3 dB is about 0.966 of full scale, so the highest peak that passes is 31655 of 32768.
      EXPECT_LT(levels.peak, -0.3) << kind.name << " " << name << " clips";
      EXPECT_GE(levels.rms, kind.lowest) << kind.name << " " << name << " is too quiet";
      EXPECT_LE(levels.rms, kind.highest) << kind.name << " " << name << " is too loud";
    }
  }

  GameDriver game_;
  std::set<std::string> undecodable_;
};

std::vector<std::int16_t> Channel(const Decoded& sound, int channel) {
  std::vector<std::int16_t> samples;
  // Steps over whole frames: from left, right, left, right, channel 1 takes the second and fourth
  // samples.
  for (std::size_t i = channel; i < sound.samples.size(); i += sound.format.channels) {
    samples.push_back(sound.samples[i]);
  }
  return samples;
}

// The step from the last sample to the first may be no bigger than the loop's own steps.
void ExpectSeamless(const std::string& name, const Decoded& sound) {
  for (int channel = 0; channel < sound.format.channels; ++channel) {
    const std::vector<std::int16_t> samples = Channel(sound, channel);
    // Ends the check of this sound alone, and ensures that there are enough steps for the
    // percentile below.
    ASSERT_GT(samples.size(), 4096u) << name;
    std::vector<int> steps;
    for (std::size_t i = 1; i < samples.size(); ++i)
      steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::ranges::sort(steps);
    // The 99.9th percentile, not the maximum, so that a few stray jumps inside the loop cannot
    // excuse a big one at the seam. Of 4999 sorted steps it takes index 4994, leaving four above
    // it.
    const int usual = steps[steps.size() * 999 / 1000];
    const int seam = std::abs(samples.front() - samples.back());
    // The floor of 64, about 0.2% of full scale, spares very quiet loops, whose usual steps are
    // tiny.
    EXPECT_LE(seam, std::max(usual, 64)) << name << " steps at its seam";
  }
}

// Loops that the "Ambient.wav" ending does not reveal. The set compares without case, so the
// spelling in the archive may differ.
const std::set<std::string, LessNoCase> kMovementLoops{
    "Walk.wav",   "Stomp.wav",    "Trot.wav",       "Flap.wav",     "Soar.wav",
    "Splash.wav", "Wagon.wav",    "Pad.wav",        "Fire.wav",     "Sparkles.wav",
    "Clank.wav",  "Skeleton.wav", "SplashMove.wav", "MarshMove.wav"};

TEST_F(BuiltSounds, EffectsAreEvenAndNothingClips) {
  std::map<std::string, Decoded> effects = Archive("Assets\\SoundFX.xcr");
  std::map<std::string, Decoded> loops;
  for (auto it = effects.begin(); it != effects.end();) {
    const bool loop =
        kMovementLoops.contains(it->first) || EndsWithNoCase(it->first, "Ambient.wav");
    // The iterator moves on before its old element is extracted, since extraction invalidates it.
    // The node changes maps without copying its samples.
    if (loop)
      loops.insert(effects.extract(it++));
    else
      ++it;
  }
  ExpectLevels(effects, {"effect", -28, -14});
  ExpectLevels(loops, {"loop", -33, -20});
  for (const auto& [name, sound] : effects) {
    // Only the sounds left after the split have a length limit; loops may run longer.
    EXPECT_GT(sound.Seconds(), 0.05) << name;
    EXPECT_LT(sound.Seconds(), 6) << name;
  }
  for (const auto& [name, sound] : loops) ExpectSeamless(name, sound);
  EXPECT_TRUE(undecodable_.empty()) << *undecodable_.begin();
}

TEST_F(BuiltSounds, AmbiencesAndWeatherLoopWithoutAClick) {
  const std::map<std::string, Decoded> terrain = Folder("SoundFX\\Terrain", ".wav");
  // Five grounds, each with a day and a night sound.
  EXPECT_EQ(terrain.size(), 10u);
  ExpectLevels(terrain, {"terrain", -33, -24});
  for (const auto& [name, sound] : terrain) ExpectSeamless(name, sound);
  const std::map<std::string, Decoded> weather = Folder("SoundFX\\Weather", ".wav");
  ExpectLevels(weather, {"weather", -26, -14});
  // Rain alone is checked for its seam; the other weather sounds are held to levels only. If it is
  // absent, at() throws and the test fails.
  ExpectSeamless("Rain.wav", weather.at("Rain.wav"));
  EXPECT_TRUE(undecodable_.empty()) << *undecodable_.begin();
}

TEST_F(BuiltSounds, VoicesAndAnnouncementsSpeakAtOneLevel) {
  const std::map<std::string, Decoded> announcements = Archive("English\\GameSpeech.xcr");
  // 29 announcements, each in a System and a SystemF recording.
  EXPECT_EQ(announcements.size(), 58u);
  ExpectLevels(announcements, {"announcement", -19, -13});
  int voices = 0;
  for (const std::string& archive : ListFolder("Assets\\Sides\\*VoicesEN.xcr")) {
    const std::map<std::string, Decoded> spoken = Archive("Assets\\Sides\\" + archive);
    // The archive's name serves as the kind, so a failure tells which side's voices are off.
    ExpectLevels(spoken, {archive, -22, -13});
    for (const auto& [name, sound] : spoken) {
      EXPECT_GT(sound.Seconds(), 0.15) << archive << " " << name;
      EXPECT_LT(sound.Seconds(), 4) << archive << " " << name;
    }
    voices += static_cast<int>(spoken.size());
  }
  EXPECT_GT(voices, 2000);
  EXPECT_TRUE(undecodable_.empty()) << *undecodable_.begin();
}

TEST_F(BuiltSounds, TheSoundtrackIsLongAndEven) {
  const std::map<std::string, Decoded> music = Folder("Music", ".mp3");
  EXPECT_GE(music.size(), 8u);
  ExpectLevels(music, {"music", -20, -12});
  int longAmbient = 0;
  for (const auto& [name, track] : music) {
    EXPECT_EQ(track.format.channels, 2) << name;
    // Counts only ambient tracks of two minutes or more; shorter ones are allowed but do not help
    // to reach the five.
    if (StartsWithNoCase(name, "Ambient") && track.Seconds() >= 120) ++longAmbient;
  }
  EXPECT_GE(longAmbient, 5);
  EXPECT_TRUE(undecodable_.empty()) << *undecodable_.begin();
}

}  // namespace
}  // namespace kv
