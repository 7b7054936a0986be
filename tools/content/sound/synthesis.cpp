/*
 * Turns a recipe into a one-channel wave. Synthesize plays the repeats of each layer through
 * AddLayer, which sums them into one shared mix: an oscillator or coloured noise, its pitch bent
 * on the way, then filtered if asked and shaped by the envelope. The finished mix goes through
 * drive, high-pass, room and level, in that order, and ends as a joined loop or with softened
 * edges.
 */
#include "content/sound/synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::content::sound {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kSilent = 1e-4;

// Rises in a line, holds at 1, then falls exponentially: with a decay of 0.2, the gain is about
// 0.37 after 0.2 seconds of fall. An attack of 0 never reaches the division.
double Envelope(const Layer& layer, double t) {
  if (t < 0) return 0;
  if (t < layer.attack) return t / layer.attack;
  t -= layer.attack;
  if (t < layer.hold || layer.decay <= 0) return 1;
  return std::exp(-(t - layer.hold) / layer.decay);
}

double LayerSpan(const Layer& layer, double length) {
  if (layer.decay <= 0) return length;
  return std::min(length, layer.attack + layer.hold + layer.decay * 9.2);  // Down to 1e-4.
}

// Noise of three colours from one white source.
class ColouredNoise {
 public:
  ColouredNoise(Shape shape, std::uint64_t seed) : shape_(shape), white_(seed) {}
  float Next() {
    const float white = white_.Next();
    if (shape_ == Shape::kBrown) {
      brown_ = (brown_ + 0.02F * white) * 0.998F;
      return brown_ * 3.5F;
    }
    if (shape_ == Shape::kPink) {
      b0_ = 0.99765F * b0_ + white * 0.0990460F;
      b1_ = 0.96300F * b1_ + white * 0.2965164F;
      b2_ = 0.57000F * b2_ + white * 1.0526913F;
      return (b0_ + b1_ + b2_ + white * 0.1848F) * 0.25F;
    }
    return white;
  }

 private:
  Shape shape_;
  Noise white_;
  float brown_ = 0, b0_ = 0, b1_ = 0, b2_ = 0;
};

double Oscillate(Shape shape, double phase) {
  const double cycle = phase - std::floor(phase);
  switch (shape) {
    case Shape::kSine: return std::sin(kTwoPi * cycle);
    case Shape::kSquare: return cycle < 0.5 ? 0.7 : -0.7;
    case Shape::kSaw: return 2 * cycle - 1;
    case Shape::kTriangle: return 4 * std::abs(cycle - 0.5) - 1;
    default: return 0;
  }
}

void AddLayer(const Layer& layer, const Recipe& recipe, double startAt, double variation,
              std::uint64_t seed, std::vector<float>& mix) {
  const int rate = recipe.rate;
  // The extra second lets a held layer sound on through a loop's crossfade, which is at most half
  // a second.
  const double span = LayerSpan(layer, recipe.length + (recipe.loop ? 1 : 0));
  const auto first = static_cast<std::size_t>(startAt * rate);
  // The inner min stops the unsigned subtraction from wrapping when a layer starts past the end:
  // 100 - min(150, 100) leaves 0 samples.
  const auto count =
      std::min(mix.size() - std::min(first, mix.size()), static_cast<std::size_t>(span * rate));
  const bool noisy =
      layer.shape == Shape::kNoise || layer.shape == Shape::kPink || layer.shape == Shape::kBrown;
  ColouredNoise noise(layer.shape, seed);
  std::optional<Biquad> filter;
  if (layer.filter) filter.emplace(*layer.filter, rate);
  const double glide = layer.glide > 0 ? layer.glide : std::max(span, 1e-3);
  const double pitchScale = recipe.pitch * variation;
  double phase = 0, modulatorPhase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double amplitude = Envelope(layer, t) * layer.volume;
    // The attack starts from 0, so silence may end the layer only once the attack is over.
    if (amplitude < kSilent && t > layer.attack) break;
    const double along = std::min(t / glide, 1.0);
    // Equal times give equal ratios: from 440 to 880, the halfway pitch is 622 Hz, not 660. `from`
    // divides, so it must not be 0.
    double frequency = layer.from * std::pow(layer.to / layer.from, along) * pitchScale;
    if (layer.vibratoRate > 0) {
      frequency *= 1 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
    }
    double value = 0;
    if (noisy) {
      value = noise.Next();
    } else {
      if (layer.fmRatio > 0) {
        modulatorPhase += frequency * layer.fmRatio / rate;
        frequency *= 1 + layer.fmIndex * std::sin(kTwoPi * modulatorPhase);
      }
      // Adding up small steps, rather than multiplying frequency by time, keeps the wave unbroken
      // while the pitch moves.
      phase += frequency / rate;
      value = Oscillate(layer.shape, phase);
    }
    if (filter) {
      // About 689 times a second at 22050 Hz. Index 0 qualifies, so the filter is tuned before its
      // first sample.
      if (i % 32 == 0) {
        filter->Tune(layer.cutoffFrom * std::pow(layer.cutoffTo / layer.cutoffFrom, along) *
                         (noisy ? 1 : pitchScale),
                     layer.q);
      }
      value = filter->Process(static_cast<float>(value));
    }
    mix[first + i] += static_cast<float>(value * amplitude);
  }
}

}  // namespace

Wave Synthesize(const Recipe& recipe) {
  // A loop is made longer, and its tail then faded into its head.
  const double crossfade = recipe.loop ? std::min(0.5, recipe.length * 0.25) : 0;
  // A loop of 2 seconds at 22050 Hz gets 0.5 seconds more: 55125 frames, of which JoinLoop is told
  // 44100.
  const auto frames = static_cast<std::size_t>((recipe.length + crossfade) * recipe.rate);
  Wave wave{.rate = recipe.rate, .channels = 1, .samples = std::vector<float>(frames)};
  Noise wander(recipe.seed);
  std::uint64_t seed = recipe.seed;
  for (const Layer& layer : recipe.layers) {
    for (int repeat = 0; repeat < std::max(layer.repeats, 1); ++repeat) {
      // Two draws are taken per repeat even at a jitter of 0, so giving one layer jitter leaves
      // the draws of the others unchanged.
      const double variation = 1 + layer.jitter * wander.Next();
      Layer played = layer;
      played.volume *= 1 + layer.jitter * 0.5 * wander.Next();
      AddLayer(played, recipe, layer.start + repeat * layer.every, variation, ++seed, wave.samples);
    }
  }
  Drive(wave.samples, recipe.drive);
  // Nothing below hearing: it would only eat headroom.
  Filter(wave.samples, recipe.rate, FilterKind::kHighPass, 30);
  AddRoom(wave.samples, recipe.rate, recipe.room, recipe.roomSize);
  FitLevel(wave.samples, recipe.level, kPeakCeilingDecibels);
  if (recipe.loop) {
    JoinLoop(wave, static_cast<int>(recipe.length * recipe.rate));
    FitLevel(wave.samples, recipe.level, kPeakCeilingDecibels);
  } else {
    SoftenEdges(wave.samples, recipe.rate);
  }
  return wave;
}

}  // namespace kv::content::sound
