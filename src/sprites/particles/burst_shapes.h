// The paths along which the particles of a burst fly, rolled once when the program starts.
#pragma once

#include <array>
#include <cstdint>

namespace kv {

inline constexpr int kBurstSpeedClasses = 3;
inline constexpr int kBurstPathGroups = 8;
inline constexpr int kBurstPathsPerGroup = 50;
inline constexpr int kBurstSteps = 42;

struct BurstStep {
  static constexpr std::int16_t kGone = 666;

  std::int16_t dx = 0;  // From the burst's origin, in pixels.
  std::int16_t dy = 0;
  std::uint8_t progressLevel = 0;
  std::uint8_t fadeOutLevel = 0;
  std::uint8_t fadeInLevel = 0;
  std::uint8_t cycleFrame = 0;
  std::uint8_t reverseCycleFrame = 0;
  std::uint8_t growthFrame = 0;
  std::uint8_t shrinkFrame = 0;
  std::uint8_t toAndFroFrame = 0;

  bool IsGone() const { return dx == kGone; }
};

using BurstShape = std::array<BurstStep, kBurstSteps>;

struct BurstShapeRecipe {
  int firstStep = 0;
  int lastStep = 0;
  int turnInterval = 0;  // In steps.
  bool rising = false;   // It curves upwards rather than downwards.
  int direction = 0;     // In steps of 15 degrees, clockwise from straight up: -11 to 12.
  int speedFactor = 1;
  bool bounces = false;
};

BurstShape GenerateBurstShape(const BurstShapeRecipe& recipe);

void PrecomputeEffectShapes();
const BurstShape& GetBurstShape(int speedClass, int path);

}  // namespace kv
