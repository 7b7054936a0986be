#include "content/sound/wave.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kv::content::sound {
namespace {

void PutText(Bytes& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

void PutNumber(Bytes& bytes, std::uint32_t number, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
}

}  // namespace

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
    const long value = std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F);
    PutNumber(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
  }
  return bytes;
}

}  // namespace kv::content::sound
