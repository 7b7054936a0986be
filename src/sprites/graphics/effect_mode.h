// What a sprite does to the pixels beneath it. Every draw has two modes: the blend mode and the
// shadow mode each govern a range of eight codes, and some modes reach the whole sprite.
#pragma once

#include <cstdint>

namespace kv {

enum class EffectMode : std::uint8_t {
  kNone,
  kShadow,  // From here to the yellow tint, a code gives only the strength.
  kLight,
  kRedTint,
  kGreenTint,
  kBlueTint,
  kPurpleTint,
  kYellowTint,
  kSpriteStrong,  // The whole sprite is translucent.
  kSpriteHalf,
  kSpriteFaint,
  kHidden,
  kRangeStrong,  // Only the range is translucent.
  kRangeHalf,
  kRangeFaint,
  kFade,           // The higher the code and the fade offset, the fainter.
  kGlow,           // As the blend mode, the whole sprite is added to what lies beneath.
  kFirstDissolve,  // The whole sprite, a sixteenth fainter with each mode.
  kLastDissolve = 30,
};

// For the shadow mode: step 0 is opaque, and step 14 nearly gone.
constexpr EffectMode DissolveMode(int step) {
  return static_cast<EffectMode>(static_cast<int>(EffectMode::kGlow) + step);
}

// How EffectMode::kGlow adds a sprite.
struct SpriteGlow {
  int bias = 0;  // 0 is full strength, and each step takes away a sixteenth of white.
  bool red = true;
  bool green = true;
  bool blue = true;
};

}  // namespace kv
