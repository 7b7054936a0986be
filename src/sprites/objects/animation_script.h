// What a unit's picture will do and when: a walk to the next tile, a blow, a turn or a death.
#pragma once

#include <array>
#include <optional>

#include "core/geometry.h"
#include "sprites/sprite_action.h"

namespace kv {

struct AnimationStep {
  int due = 0;   // Game time.
  Point offset;  // Added to the position as the step is passed.
  int row = 0;
  int frame = 0;
  std::optional<SpriteAction> drawAction;  // A sheet to show in place of the action's own.
};

struct AnimationScript {
  static constexpr int kMaxSteps = 45;
  static constexpr int kHighestLastStep = kMaxSteps - 1;  // So a script has at most 44 pictures.
  static constexpr int kNotBegun = -1;

  std::array<AnimationStep, kMaxSteps> steps{};
  int lastStep = 0;     // Never shown: when it is due, the rules are asked what comes next.
  int currentStep = 0;  // The last that was passed.
};

// The milliseconds that a walk over one tile takes. The speed is cut to 0..30.
int GetStepTimeForSpeed(int speed);

}  // namespace kv
