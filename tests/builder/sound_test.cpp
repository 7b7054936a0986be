// The sound builder's own pieces: how scores are read, and that levels and loops come out as asked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "content/sound/dsp.h"
#include "content/sound/score.h"
#include "content/sound/synthesis.h"
#include "content/sound/wave.h"
#include "platform/sound/sound_decoder.h"

namespace kv::content::sound {
namespace {

// Checks the sound builder from score text to encoded file. Scores are read into notes and
// compared as tuples, recipes are synthesised into waves whose peaks and loop seams are measured,
// and a generated sweep goes through EncodeCompactWave and back through the game's SoundDecoder.
// The tests share no state: each builds its own input, and failures carry the case in their
// message.
struct NoteCase {
  std::string_view text;
  std::vector<std::tuple<double, double, int, int>> notes;  // Beat, length, key, loudness.
};

TEST(Scores, NotesAreReadWithTheirTimesKeysAndLoudness) {
  // The notes of a chord share one beat, length and loudness. In the second case A4 fills beats 0
  // to 2 and the rest takes one more, so both notes of the chord begin at 3. C-1 and G9 are the
  // ends of the key range, 0 and 127.
  const std::vector<NoteCase> cases{
      {"C4:1 D4:0.5", {{0, 1, 60, 80}, {1, 0.5, 62, 80}}},
      {"| A4:2 | r:1 Bb3+F#4:1@100 |", {{0, 2, 69, 80}, {3, 1, 58, 100}, {3, 1, 66, 100}}},
      {"C-1:1 G9:1", {{0, 1, 0, 80}, {1, 1, 127, 80}}},
  };
  for (const NoteCase& each : cases) {
    std::string mistake;
    const std::optional<std::vector<Note>> notes = ReadNotes(each.text, 80, mistake);
    ASSERT_TRUE(notes.has_value()) << each.text << ": " << mistake;
    std::vector<std::tuple<double, double, int, int>> read;
    for (const Note& note : *notes) {
      // A rest stays in the list with a negative key, which is how LengthInBeats can count it, so
      // it is passed over here.
      if (note.key >= 0) read.emplace_back(note.beat, note.beats, note.key, note.velocity);
    }
    EXPECT_EQ(read, each.notes) << each.text;
  }
}

TEST(Scores, ATrailingRestCountsInTheLength) {
  std::string mistake;
  EXPECT_EQ(LengthInBeats(*ReadNotes("C4:1 r:3", 80, mistake)), 4);
}

TEST(Scores, AWordThatIsNoNoteIsRefusedWithItsReason) {
  // The last one is well formed, but C10 would be key 132, past the highest key of 127.
  for (const std::string_view text : {"C4", "H4:1", "C4:0", "C4:1@200", "C4:x", "C10:1"}) {
    std::string mistake;
    EXPECT_FALSE(ReadNotes(text, 80, mistake).has_value()) << text;
    EXPECT_FALSE(mistake.empty()) << text;
  }
}

Recipe LoudNoise(bool loop) {
  Recipe recipe;
  recipe.length = 1;
  recipe.loop = loop;
  recipe.level = -6;  // Louder than the ceiling lets a noise be.
  // Both layers hold for longer than the recipe lasts, so the sound is still at full strength
  // where it ends.
  recipe.layers.push_back({.shape = Shape::kNoise, .hold = 2, .decay = 0});
  recipe.layers.push_back({.shape = Shape::kSine, .from = 50, .to = 50, .hold = 2, .decay = 0});
  return recipe;
}

TEST(Synthesis, NoSampleEverPassesTheCeiling) {
  for (const bool loop : {false, true}) {
    const Wave wave = Synthesize(LoudNoise(loop));
    EXPECT_LE(MeasureLevels(wave.samples).peak, DecibelsToGain(kPeakCeilingDecibels) + 1e-6);
  }
}

TEST(Synthesis, ALoopHasItsLengthAndRunsFromItsEndIntoItsStart) {
  Recipe recipe = LoudNoise(true);
  // 97.3 cycles do not fit whole into the recipe's one second: a bare sine would stop about a
  // third of a cycle away from its start and jump at the seam.
  recipe.layers = {{.shape = Shape::kSine, .from = 97.3, .to = 97.3, .hold = 3, .decay = 0}};
  const Wave wave = Synthesize(recipe);
  ASSERT_EQ(wave.Frames(), recipe.rate);
  double largestStep = 0;
  for (std::size_t i = 1; i < wave.samples.size(); ++i) {
    largestStep =
        std::max(largestStep, static_cast<double>(std::abs(wave.samples[i] - wave.samples[i - 1])));
  }
  EXPECT_LE(std::abs(wave.samples.front() - wave.samples.back()), largestStep * 1.01);
}

TEST(Levels, SoftLimitingRoundsOffOnlyWhatPassesHalfTheCeiling) {
  std::vector<float> samples{0.1F, -0.3F, 0.9F, -2.0F, 5.0F};
  SoftLimit(samples, -3);
  // About 0.708, and half of that is 0.354: 0.1 and -0.3 lie under it and keep their values, the
  // other three are bent below the ceiling.
  const double ceiling = DecibelsToGain(-3);
  EXPECT_FLOAT_EQ(samples[0], 0.1F);
  EXPECT_FLOAT_EQ(samples[1], -0.3F);
  for (const float sample : samples) EXPECT_LT(std::abs(sample), ceiling);
  EXPECT_LT(samples[3], 0);
  EXPECT_GT(samples[4], samples[2]);
}

// A sweep from a low hum to a whistle with a sudden loud stretch in its middle: what speech asks of
// a coder, its quick changes of pitch and of level.
Wave Sweep(int frames) {
  Wave wave{.rate = 16000, .channels = 1, .samples = {}};
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double pitch = 80.0 + 3000.0 * i / std::max(frames, 1);
    // The phase is summed step by step, so the wave stays continuous while its pitch changes.
    phase += 2 * std::numbers::pi * pitch / wave.rate;
    const double level = (i > frames / 3 && i < frames / 2) ? 0.9 : 0.2;
    wave.samples.push_back(static_cast<float>(level * std::sin(phase)));
  }
  return wave;
}

std::vector<std::int16_t> DecodeAll(Bytes bytes, SoundFormat& format) {
  SoundDecoder decoder(std::make_shared<const Bytes>(std::move(bytes)));
  format = decoder.Format();
  std::vector<std::int16_t> samples;
  // The body is empty because Read itself adds to the samples until nothing is left.
  while (decoder.Read(samples)) {
  }
  return samples;
}

TEST(CompactWaves, TheGameDecodesEveryLengthWholeAndNearlyAsSaid) {
  constexpr int kBlock = 1017;  // Samples in one block of the speech format.
  // The lengths around kBlock end just before, on and just after a block's edge, so the last block
  // may hold only one or two samples.
  for (const int frames : {1, 2, 3, kBlock - 1, kBlock, kBlock + 1, kBlock + 2, 5 * kBlock + 400}) {
    const Wave wave = Sweep(frames);
    const Bytes compact = EncodeCompactWave(wave);
    SoundFormat format;
    const std::vector<std::int16_t> heard = DecodeAll(compact, format);
    EXPECT_EQ(format.framesPerSecond, 16000) << frames;
    EXPECT_EQ(format.channels, 1) << frames;
    ASSERT_GE(static_cast<int>(heard.size()), frames) << frames;
    EXPECT_LE(static_cast<int>(heard.size()), frames + 7) << frames;  // A last group filled up.
    double signal = 0;
    double noise = 0;
    for (int i = 0; i < frames; ++i) {
      const double said = wave.samples[static_cast<std::size_t>(i)] * 32767.0;
      signal += said * said;
      noise +=
          (heard[static_cast<std::size_t>(i)] - said) * (heard[static_cast<std::size_t>(i)] - said);
    }
    // Coding noise never carries a loud stretch nearer full scale than half a decibel.
    EXPECT_LE(std::ranges::max(heard, {}, [](std::int16_t x) { return std::abs(x); }), 30931)
        << frames;
    // In the shortest waves the fixed parts of the file outweigh the samples, so size and quality
    // are judged on the longer ones. 20 decibels means a signal with a hundred times the energy of
    // the noise.
    if (frames > 100) {
      EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 20.0) << frames;
      EXPECT_LT(compact.size() * 3.5, EncodeWave(wave).size()) << frames;
    }
  }
}

TEST(CompactWaves, AWaveOfTwoChannelsStaysWhole) {
  Wave wave = Sweep(300);
  // The same 300 samples now count as 150 frames of two channels.
  wave.channels = 2;
  EXPECT_EQ(EncodeCompactWave(wave), EncodeWave(wave));
}

}  // namespace
}  // namespace kv::content::sound
