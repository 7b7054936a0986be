/*
 * Checks sound in two stages: SoundDecoder turns file images into 16-bit samples, and Playback
 * sends such images through a shared SoundOutput to a Listener that hears the mix. The decoder
 * tests build their files in memory and compare exact sample counts. The playback tests move the
 * pretended clock by listening or waiting, and the output needs Serve to be called along the way
 * if a long sound is to play without a break.
 */
#include <gtest/gtest.h>

#include "platform/sound/sound_output.h"
#include "support/scratch_home.h"
#include "support/test_sounds.h"

namespace kv {
namespace {

// Copies the bytes into shared ownership, so a decoder does not depend on the buffer that the test
// built.
SoundImage ImageOf(ByteSpan file) {
  return std::make_shared<const Bytes>(file.begin(), file.end());
}

// Read adds each portion to the end of the vector and returns false once there is no more, so the
// result holds the whole sound with its channels interleaved.
std::vector<std::int16_t> DecodeAll(SoundDecoder& decoder) {
  std::vector<std::int16_t> samples;
  while (decoder.Read(samples)) continue;
  return samples;
}

// Frames of silence, each of 1152 samples a side at 44,100 Hz.
Bytes MakeMp3(int frames) {
  Bytes frame{0xFF, 0xFB, 0x90, 0x00};
  // An unpadded frame at 128 kbit/s takes 144 * 128000 / 44100 bytes, rounded down to 417. The
  // zeros that fill it decode as silence.
  frame.resize(417);
  ByteWriter file;
  for (int i = 0; i < frames; ++i) file.Append(frame);
  return file.Written();
}

// As the game's music has it: a tag of 35 bytes, and then the frames.
Bytes WithId3Tag(const Bytes& audio) {
  // The last four bytes hold the tag's size at seven bits each, without this header of ten bytes.
  // The audio therefore begins at byte 45.
  Bytes file{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 35};
  file.resize(file.size() + 35);
  file.insert(file.end(), audio.begin(), audio.end());
  return file;
}

TEST(SoundDecoderTest, DecodesByContentAndRewindsExactly) {
  struct Case {
    Bytes file;
    SoundFormat format;
    std::size_t samples;
  };
  // Counts are milliseconds * rate / 1000 * channels: 100 ms of mono at 22050 Hz gives 2205. Six
  // channels are mixed down to two, so 800 frames give 1600 samples. The tag in the last case must
  // add no samples.
  for (const Case& each : {Case{MakeTone(100, {1, 22050}), {1, 22050}, 2205},
                           Case{MakeTone(3000, {2, 8000}), {2, 8000}, 48000},
                           Case{MakeTone(100, {6, 8000}), {2, 8000}, 1600},
                           Case{MakeMp3(40), {2, 44100}, 40 * 2 * 1152},
                           Case{WithId3Tag(MakeMp3(40)), {2, 44100}, 40 * 2 * 1152}}) {
    SoundDecoder decoder(ImageOf(each.file));
    EXPECT_EQ(decoder.Format().channels, each.format.channels);
    EXPECT_EQ(decoder.Format().framesPerSecond, each.format.framesPerSecond);
    const std::vector<std::int16_t> samples = DecodeAll(decoder);
    EXPECT_EQ(samples.size(), each.samples);
    decoder.Rewind();
    // Decoding again after the end shows that Rewind leaves nothing behind from the first pass.
    EXPECT_EQ(DecodeAll(decoder), samples);
  }
}

TEST(SoundDecoderTest, DamagedFilesEndEarly) {
  const Bytes tone = MakeTone(100, {1, 8000});
  // The header takes 44 bytes, so even the longest of these pieces holds no sample.
  for (const std::size_t length : {0, 3, 20, 44}) {
    EXPECT_FALSE(SoundDecoder(ImageOf(ByteSpan(tone).first(length))).HasSound()) << length;
  }
  // 244 - 44 leaves 200 bytes, or 100 samples of two bytes, although the header still promises the
  // full tone.
  SoundDecoder cut(ImageOf(ByteSpan(tone).first(244)));
  EXPECT_EQ(DecodeAll(cut).size(), 100);
  // Some damaged headers may still be playable. What counts is that HasSound agrees with what
  // decoding really yields.
  for (std::size_t place = 0; place < 44; ++place) {
    Bytes damaged = tone;
    damaged[place] ^= 0xFF;
    SoundDecoder decoder(ImageOf(damaged));
    EXPECT_EQ(DecodeAll(decoder).empty(), !decoder.HasSound()) << place;
  }
}

// FFmpeg could play this one. That it does not shows that playlists are kept out too.
TEST(SoundDecoderTest, OnlyTheListedContainersAreOpened) {
  Bytes au{'.', 's', 'n', 'd', 0, 0, 0, 24, 0, 0, 4, 0, 0, 0, 0, 3, 0, 0, 0x1F, 0x40, 0, 0, 0, 1};
  au.resize(au.size() + 1024);
  EXPECT_FALSE(SoundDecoder(ImageOf(au)).HasSound());
}

class PlaybackTest : public testing::Test {
 protected:
  void ServeRegularly() {
    // The timer has to run in waits too, or the output would go unserved while a test lets time
    // pass.
    home_.Machine().StartTimer(50, TimerScope::kAlsoInWaits, [this] { output_->Serve(); });
  }

  // The order matters: listener_ is built from the machine that home_ provides, so home_ must be
  // created first and destroyed last.
  ScratchHome home_;
  Listener listener_{home_.Machine()};
  std::shared_ptr<SoundOutput> output_ = std::make_shared<SoundOutput>();
};

TEST_F(PlaybackTest, MonoAndStereoFollowVolumeAndBalance) {
  for (const int channels : {1, 2}) {
    Playback tone(output_, ImageOf(MakeTone(1000, {channels, 22050})));
    tone.Start();
    const Heard centre = listener_.Listen();
    EXPECT_GT(centre.left, 0.25);
    EXPECT_NEAR(centre.left, centre.right, 0.01);

    tone.SetVolume(64);
    EXPECT_NEAR(listener_.Listen().left, centre.left / 2, 0.01);
    // The volume stays at 64 from here on, so the limits below apply to the halved tone.
    tone.SetBalance(-1);
    const Heard left = listener_.Listen();
    EXPECT_GT(left.left, 8 * left.right) << channels;
    tone.SetBalance(0.4F);
    const Heard leaning = listener_.Listen();
    EXPECT_GT(leaning.right, 1.3 * leaning.left) << channels;
    EXPECT_GT(leaning.left, 0.02) << channels;
  }
}

TEST_F(PlaybackTest, LoopsJoinWithoutAClickAndEndOnTime) {
  ServeRegularly();
  // Both cases last 3000 ms. At 400 Hz, 10 ms holds four whole waves, so the end of one loop meets
  // the start of the next without a step.
  for (const auto& [length, loops] : {std::pair{10, 300}, {1000, 3}}) {
    Playback tone(output_, ImageOf(MakeTone(length)));
    tone.SetLoopCount(loops);
    tone.Start();
    const std::vector<std::int16_t> mix = listener_.Record(2950);
    // A sine of 400 Hz bends by a few units from one sample to the next; a gap bends it sharply.
    int sharpest = 0;
    // Left and right alternate, so a step of two stays on the left side. Samples 100, 103, 106
    // give 0, while a gap such as 100, 103, 0 gives 106 and breaks the limit. The first 500 frames
    // are left out.
    for (std::size_t i = 1000; i < mix.size(); i += 2) {
      sharpest = std::max(sharpest, std::abs(mix[i] - 2 * mix[i - 2] + mix[i - 4]));
    }
    EXPECT_LT(sharpest, 100) << length;
    EXPECT_FALSE(tone.IsFinished());
    listener_.Record(100);
    EXPECT_TRUE(tone.IsFinished());
  }
}

TEST_F(PlaybackTest, PausesResumesAndGoesOnAfterRunningDry) {
  Playback tone(output_, ImageOf(MakeTone(3000)));
  tone.Start();
  tone.SetPaused(true);
  EXPECT_TRUE(listener_.Listen(500).IsSilent());
  tone.SetPaused(false);
  EXPECT_FALSE(listener_.Listen(3000).IsSilent());
  // Nothing calls Serve in this test, so the output falls silent once its queued part is played,
  // though the tone still has some left.
  EXPECT_TRUE(listener_.Listen().IsSilent());
  EXPECT_FALSE(tone.IsFinished());

  output_->Serve();
  EXPECT_FALSE(listener_.Listen(1000).IsSilent());
  EXPECT_TRUE(tone.IsFinished());
  // Resuming a finished tone must not start it over.
  tone.SetPaused(false);
  EXPECT_TRUE(listener_.Listen().IsSilent());
}

TEST_F(PlaybackTest, PlaysOnInSilenceWhenTheDeviceGoes) {
  ServeRegularly();
  Playback tone(output_, ImageOf(MakeTone(5000)));
  tone.Start();
  listener_.PullThePlug();
  home_.Machine().Wait(2000);
  EXPECT_TRUE(output_->Providers().empty());
  EXPECT_FALSE(tone.IsFinished());
  // 2000 + 3100 ms exceeds the tone's 5000, so it ends by the clock even though no device takes
  // its samples.
  home_.Machine().Wait(3100);
  EXPECT_TRUE(tone.IsFinished());

  // A start without any device must keep the same time, to the millisecond.
  tone.Start();
  home_.Machine().Wait(4999);
  EXPECT_FALSE(tone.IsFinished());
  home_.Machine().Wait(1);
  EXPECT_TRUE(tone.IsFinished());
}

}  // namespace
}  // namespace kv
