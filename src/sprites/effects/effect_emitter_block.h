// The few numbers that make a burst of particles, and the emitter that repeats one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/enums.h"
#include "core/geometry.h"
#include "core/stored_record.h"

namespace kv {

// Pixels take turns among the colours of a set. Sprites all take its first.
enum class BurstColour : std::uint16_t {
  kPale = 1,
  kRed = 2,
  kGreen = 4,
  kBlue = 8,
  kCyan = 16,
  kYellow = 32,
  kBrown = 64,
};

enum class BurstMotion : std::int16_t { kFalling = 1, kStraight = 2, kRising = 4 };
enum class BurstSpread : std::int16_t { kAllRound = 1, kUpward = 2, kSwirl = 4, kBounce = 8 };

enum class BurstFrames : std::int16_t {
  kFixed,
  kCycle,
  kGrow,
  kReverseCycle,
  kShrink,
  kToAndFro,
  kFirst,
  kSecond,
  kThird,
  kFourth,
  kOnePerParticle,
};

enum class BurstTint : std::int16_t { kNone, kFadeOut, kProgress, kFadeIn, kFadeInAndOut };

struct BurstSettings {
  static constexpr int kPixels = -1;

  int count = 0;
  Flags<BurstColour> colours;
  BurstMotion motion = BurstMotion::kFalling;
  BurstSpread spread = BurstSpread::kAllRound;
  int row = kPixels;   // Of the particles' sprite.
  int speedClass = 0;  // 0 to 2.
  BurstFrames frames = BurstFrames::kFixed;
  BurstTint tint = BurstTint::kNone;
  int repeats = 0;    // How many finished particles start again.
  int sizeClass = 0;  // 0 to 3: how much of the screen it may cover.

  constexpr bool operator==(const BurstSettings&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(count), colours, motion, spread, As<int16_t>(row), As<int16_t>(speedClass));
    io(frames, tint, As<int16_t>(repeats), As<int16_t>(sizeClass));
  }
};

constexpr BurstSettings BloodSpray(int count) {
  return {.count = count,
          .colours = BurstColour::kRed,
          .row = 4,
          .speedClass = 1,
          .frames = BurstFrames::kOnePerParticle,
          .tint = BurstTint::kFadeOut,
          .sizeClass = 1};
}

struct EmitterLight {
  bool on = false;
  std::uint8_t tint = 0;       // 0 to 6.
  std::uint8_t intensity = 0;  // 0 to 2, like the next.
  std::uint8_t duration = 0;

  constexpr bool operator==(const EmitterLight&) const = default;
  constexpr void Fields(auto& io) { io(on, tint, intensity, duration); }
};

struct EffectEmitterBlock {
  static constexpr std::size_t kStoredSize = 34;

  BurstSettings burst;  // None when its count is 0.
  int interval = 0;     // In its carrier's steps.
  Point offset;         // Of the burst, in pixels.
  Cell tileOffset;      // Of the burst and the light, for the order of drawing.
  EmitterLight light;

  constexpr bool operator==(const EffectEmitterBlock&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(burst, As<int16_t>(interval), As<int16_t>(offset.x), As<int16_t>(offset.y), tileOffset);
    io(At<30>(), light);
  }
};
static_assert(HasStoredSize<EffectEmitterBlock>());

}  // namespace kv
