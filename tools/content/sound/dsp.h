// The small tools that shape a sound: filters, a room, pitch, drive and levels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "content/sound/wave.h"

namespace kv::content::sound {

// The same numbers for the same seed, on every machine, so that a build repeats itself.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  float Next();  // From -1 to 1.

 private:
  std::uint64_t state_;
};

enum class FilterKind { kLowPass, kHighPass, kBandPass };

// A two-pole filter whose corner may move while it runs.
class Biquad {
 public:
  Biquad(FilterKind kind, double rate) : kind_(kind), rate_(rate) {}
  void Tune(double frequency, double q);
  float Process(float in);

 private:
  FilterKind kind_;
  double rate_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void Filter(std::vector<float>& samples, int rate, FilterKind kind, double frequency,
            double q = 0.707);

// A small room: parallel combs into allpasses. `size` from 0 to 1 sets how long it rings.
void AddRoom(std::vector<float>& samples, int rate, double mix, double size);
void AddEcho(std::vector<float>& samples, int rate, double delaySeconds, double feedback,
             double mix);
// A ratio above 1 shortens the sound and raises it, as tape played fast does.
std::vector<float> Resample(std::span<const float> samples, double ratio);
void Drive(std::vector<float>& samples, double amount);
void RingModulate(std::vector<float>& samples, int rate, double frequency, double mix);

struct Levels {
  double peak = 0;  // Of the loudest sample.
  double rms = 0;   // Over the whole sound.
};
Levels MeasureLevels(std::span<const float> samples);
double DecibelsToGain(double decibels);

// Evens out a sound whose peaks stand far above its body, as speech does: above the threshold (dB
// below its own peak) each decibel counts for 1 / ratio.
void Compress(std::vector<float>& samples, int rate, double thresholdDecibels, double ratio);
// Brings the sound to a loudness without letting any sample pass the ceiling.
void FitLevel(std::vector<float>& samples, double rmsDecibels, double peakCeilingDecibels);
// Peaks above the ceiling are rounded off rather than cut, so that a loud word never clips.
void SoftLimit(std::vector<float>& samples, double ceilingDecibels);
// Short fades at either end, so that a sound neither starts nor stops with a click.
void SoftenEdges(std::vector<float>& samples, int rate, double seconds = 0.004);
// For a loop: the sound's tail, beyond `frames`, is faded into its head, so that the end runs into
// the start without a step. The result has `frames` frames.
void JoinLoop(Wave& wave, int frames);
// The whole sound at one rate; stereo is made from mono by copying.
Wave ToStereo(const Wave& mono);

}  // namespace kv::content::sound
