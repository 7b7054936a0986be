// Repeatable noise, from 0 to 1.
#pragma once

#include <cstdint>

#include "content/painting/image.h"

namespace kv::content {

inline float Hash(int x, int y = 0) {
  std::uint32_t bits =
      static_cast<std::uint32_t>(x) * 0x8DA6B343 ^ static_cast<std::uint32_t>(y) * 0xD8163841;
  bits = (bits ^ bits >> 15) * 0x2C1B3C6D;
  bits = (bits ^ bits >> 12) * 0x297A2D39;
  return static_cast<float>(bits >> 8) / (1 << 24);
}

// Smooth, with features about one unit apart.
inline float Noise(vec2 at) {
  const glm::ivec2 cell(glm::floor(at));
  const vec2 blend = glm::smoothstep(0.0f, 1.0f, glm::fract(at));
  const auto row = [&](int y) { return glm::mix(Hash(cell.x, y), Hash(cell.x + 1, y), blend.x); };
  return glm::mix(row(cell.y), row(cell.y + 1), blend.y);
}

// Ever finer and fainter layers, each turned a little so that no grid shows.
inline float Clouds(vec2 at, int layers) {
  float sum = 0;
  float total = 0;
  for (float weight = 1; layers > 0; --layers, weight /= 2) {
    sum += weight * Noise(at);
    total += weight;
    at = vec2(1.6f * at.x - 1.2f * at.y, 1.2f * at.x + 1.6f * at.y) + 17.0f;
  }
  return sum / total;
}

// Sharp crests where the noise crosses its middle.
inline float Crest(float noise) { return 1 - std::abs(2 * noise - 1); }

}  // namespace kv::content
