#include "content/sound/wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace kv::content::sound {
namespace {

void PutText(Bytes& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void PutNumber(Bytes& bytes, std::uint32_t number, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}

std::int16_t ToSample(float sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
}

// The adaptive step sizes of IMA ADPCM, and how each code moves through them.
constexpr std::array<int, 89> kSteps{
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> kStepMoves{-1, -1, -1, -1, 2, 4, 6, 8};

// The encoder follows the decoder's own arithmetic, so that its guess of the next sample is the
// one that a listener's decoder will make. It takes whichever code lands nearest the sample, but
// never one that lands nearer full scale than half a decibel: the sounds are made a decibel below
// it, and a code that overshoots would clip.
class AdpcmChannel {
 public:
  void Start(std::int16_t sample) { guess_ = sample; }
  int StepIndex() const { return stepIndex_; }

  std::uint8_t Encode(std::int16_t sample) {
    constexpr int kLoudest = 30931;
    constexpr int kCodes = 16;
    const int step = kSteps[static_cast<std::size_t>(stepIndex_)];
    int best = -1;
    int bestGuess = 0;
    for (int code = 0; code < kCodes; ++code) {
      const int guess = GuessAfter(code, step);
      if (std::abs(guess) > kLoudest && std::abs(guess) > std::abs(guess_)) continue;
      if (best < 0 || std::abs(guess - sample) < std::abs(bestGuess - sample)) {
        best = code;
        bestGuess = guess;
      }
    }
    guess_ = bestGuess;
    stepIndex_ = std::clamp(stepIndex_ + kStepMoves[static_cast<std::size_t>(best & 7)], 0, 88);
    return static_cast<std::uint8_t>(best);
  }

 private:
  int GuessAfter(int code, int step) const {
    int change = step >> 3;
    if ((code & 4) != 0) change += step;
    if ((code & 2) != 0) change += step >> 1;
    if ((code & 1) != 0) change += step >> 2;
    return std::clamp((code & 8) != 0 ? guess_ - change : guess_ + change, -32768, 32767);
  }

  int guess_ = 0;
  int stepIndex_ = 0;
};

}  // namespace

Bytes EncodeCompactWave(const Wave& wave) {
  if (wave.channels != 1) return EncodeWave(wave);
  // Each block opens with its first sample whole, then packs two samples a byte, low half first.
  constexpr int kBlockBytes = 512;
  constexpr int kHeaderBytes = 4;
  constexpr int kSamplesPerBlock = (kBlockBytes - kHeaderBytes) * 2 + 1;
  constexpr int kImaAdpcm = 0x11;
  std::vector<std::int16_t> samples(wave.samples.size());
  std::ranges::transform(wave.samples, samples.begin(), ToSample);

  Bytes data;
  AdpcmChannel channel;
  for (std::size_t start = 0; start < samples.size(); start += kSamplesPerBlock) {
    const std::size_t end = std::min(samples.size(), start + kSamplesPerBlock);
    channel.Start(samples[start]);
    PutNumber(data, static_cast<std::uint16_t>(samples[start]), 2);
    PutNumber(data, static_cast<std::uint32_t>(channel.StepIndex()), 1);
    PutNumber(data, 0, 1);
    // The last block may be short, but decoders read codes in groups of eight: its last group is
    // filled up with copies of its last sample.
    constexpr std::size_t kGroup = 8;
    const std::size_t codes = (end - start - 1 + kGroup - 1) / kGroup * kGroup;
    for (std::size_t at = start + 1; at < start + 1 + codes; at += 2) {
      const std::uint8_t low = channel.Encode(samples[std::min(at, end - 1)]);
      const std::uint8_t high = channel.Encode(samples[std::min(at + 1, end - 1)]);
      data.push_back(static_cast<std::uint8_t>(low | (high << 4)));
    }
  }

  constexpr int kFormatChunkSize = 20;
  constexpr int kFactChunkSize = 4;
  const auto dataSize = static_cast<std::uint32_t>(data.size());
  const std::uint32_t padding = dataSize & 1;  // Chunks keep an even length.
  Bytes bytes;
  bytes.reserve(dataSize + 60);
  PutText(bytes, "RIFF");
  PutNumber(bytes, 4 + (8 + kFormatChunkSize) + (8 + kFactChunkSize) + (8 + dataSize + padding), 4);
  PutText(bytes, "WAVEfmt ");
  PutNumber(bytes, kFormatChunkSize, 4);
  PutNumber(bytes, kImaAdpcm, 2);
  PutNumber(bytes, 1, 2);
  PutNumber(bytes, wave.rate, 4);
  PutNumber(bytes, wave.rate * kBlockBytes / kSamplesPerBlock, 4);
  PutNumber(bytes, kBlockBytes, 2);
  PutNumber(bytes, 4, 2);  // Bits a sample.
  PutNumber(bytes, 2, 2);  // The size of what follows: the samples in a block.
  PutNumber(bytes, kSamplesPerBlock, 2);
  PutText(bytes, "fact");
  PutNumber(bytes, kFactChunkSize, 4);
  PutNumber(bytes, static_cast<std::uint32_t>(samples.size()), 4);
  PutText(bytes, "data");
  PutNumber(bytes, dataSize, 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.resize(bytes.size() + padding, 0);
  return bytes;
}

Bytes EncodeWave(const Wave& wave) {
  constexpr int kBytesPerSample = 2;
  constexpr int kFormatChunkSize = 16;
  constexpr int kPcm = 1;
  const auto dataSize = static_cast<std::uint32_t>(wave.samples.size() * kBytesPerSample);
  Bytes bytes;
  bytes.reserve(dataSize + 44);
  PutText(bytes, "RIFF");
  PutNumber(bytes, 36 + dataSize, 4);
  PutText(bytes, "WAVEfmt ");
  PutNumber(bytes, kFormatChunkSize, 4);
  PutNumber(bytes, kPcm, 2);
  PutNumber(bytes, wave.channels, 2);
  PutNumber(bytes, wave.rate, 4);
  PutNumber(bytes, wave.rate * wave.channels * kBytesPerSample, 4);
  PutNumber(bytes, wave.channels * kBytesPerSample, 2);
  PutNumber(bytes, 8 * kBytesPerSample, 2);
  PutText(bytes, "data");
  PutNumber(bytes, dataSize, 4);
  for (const float sample : wave.samples) {
    PutNumber(bytes, static_cast<std::uint16_t>(ToSample(sample)), 2);
  }
  return bytes;
}

}  // namespace kv::content::sound
