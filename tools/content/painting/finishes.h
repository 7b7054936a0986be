// What things are made of.
#pragma once

#include <functional>

#include "content/painting/image.h"

namespace kv::content {

// A spot of some material.
struct Grain {
  vec3 colour{};
  float bump = 0;   // In pixels.
  float metal = 0;  // How much it mirrors the sky.
  float gloss = 0;
  float glow = 0;  // How much it ignores the light.
};

using Finish = std::function<Grain(vec2)>;

Finish Stone(vec3 colour);
Finish Parchment(vec3 colour);
Finish Metal(vec3 colour);
Finish Enamel(vec3 colour);
Finish Leather(vec3 colour);
Finish Flat(vec3 colour);
// Unlit, as paint is: only shadows fall on it. Long, faint swells give it some depth.
Finish Water(vec3 colour);

inline const vec3 kGranite = Tint(0x6B6862);
inline const vec3 kVellum = Tint(0xE2CFA0);
inline const vec3 kGold = Tint(0xE0B04A);
inline const vec3 kSteel = Tint(0xB4BAC4);
inline const vec3 kIron = Tint(0x77736E);
inline const vec3 kCrimson = Tint(0x8A1F1A);
inline const vec3 kSoot = Tint(0x231F1C);

}  // namespace kv::content
