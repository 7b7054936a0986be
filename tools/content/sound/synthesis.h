// Sound effects made from a recipe: layers of tones and noise, each with its own envelope, pitch
// sweep and filter, mixed, driven, put in a room and brought to a level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/sound/dsp.h"
#include "content/sound/wave.h"

namespace kv::content::sound {

enum class Shape { kSine, kSquare, kSaw, kTriangle, kNoise, kPink, kBrown };

struct Layer {
  Shape shape = Shape::kSine;
  double from = 440;  // Hz, at the layer's start.
  double to = 440;    // Reached after `glide` seconds, along an even musical slope.
  double glide = 0;   // 0: over the whole layer.
  double start = 0;   // Seconds after the sound's start.
  double attack = 0.002;
  double hold = 0;
  double decay = 0.2;  // Seconds in which it falls to a third, after attack and hold; 0 holds.
  double volume = 1;
  std::optional<FilterKind> filter;
  double cutoffFrom = 1000;
  double cutoffTo = 1000;
  double q = 0.707;
  double vibratoRate = 0;
  double vibratoDepth = 0;  // A share of the pitch.
  double fmRatio = 0;       // A second tone that bends the first: bells, metal, growls.
  double fmIndex = 0;
  int repeats = 1;
  double every = 0;   // Seconds between repeats.
  double jitter = 0;  // Each repeat's pitch and level wander by this share.
};

struct Recipe {
  std::string name;
  double length = 0.5;
  bool loop = false;
  int rate = 22050;
  double level = -18;  // Loudness, as dB of RMS below full scale.
  double drive = 0;
  double room = 0;
  double roomSize = 0.5;
  double pitch = 1;  // Scales every layer's pitch, for the members of a family.
  std::uint64_t seed = 1;
  std::vector<Layer> layers;
};

// No sample passes this; it leaves room for the game's mixer.
inline constexpr double kPeakCeilingDecibels = -1;

Wave Synthesize(const Recipe& recipe);

}  // namespace kv::content::sound
