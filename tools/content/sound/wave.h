// Sound as the builder works on it: samples from -1 to 1, and the wave files that the game reads.
#pragma once

#include <cstdint>
#include <vector>

#include "core/stored_record.h"

namespace kv::content::sound {

struct Wave {
  int rate = 22050;
  int channels = 1;            // 1 or 2, interleaved left first.
  std::vector<float> samples;  // From -1 to 1.

  int Frames() const { return static_cast<int>(samples.size()) / channels; }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

// 16-bit PCM in a RIFF file.
Bytes EncodeWave(const Wave& wave);

// Four bits a sample (IMA ADPCM in a RIFF file): a quarter of the size, where a listener hears no
// difference. The end may gain up to seven copies of the last sample. A wave of more than one
// channel is stored as PCM.
Bytes EncodeCompactWave(const Wave& wave);

}  // namespace kv::content::sound
