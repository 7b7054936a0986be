/*
 * Rolls the flight paths of burst particles and keeps them in one table per speed class.
 * PrecomputeEffectShapes resets the dice and goes through the path groups; for each path
 * RollRecipe picks the parameters and GenerateBurstShape flies a Flight through them, storing
 * position and look step by step. The tables are empty until then, so it must run before
 * GetBurstShape. Dice are drawn in a fixed sequence, and an added, dropped or reordered roll
 * changes all paths after it.
 */
#include "sprites/particles/burst_shapes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/geometry.h"
#include "sprites/picture_turns.h"

namespace kv {
namespace {

// Directions count in steps of 15 degrees from straight up, negative to the left.
constexpr int kSideways = 6;
constexpr int kDown = 12;

constexpr int kPixel = 100;  // Speeds are in hundredths of a pixel.
constexpr int kReach = 240;
constexpr int kStepsBetweenBounces = 5;
constexpr int kFadeLevels = 12;
constexpr int kLastFrame = 3;

// These go by how far a direction is from straight up.
constexpr std::array kSidewaysSpeed{0, 25, 50, 70, 85, 95, 100};
// Indexed by the starting tilt, 0 to 12. Heights are in pixels with y growing downwards, so a
// particle sent straight up bounces at 10 above the origin.
constexpr std::array kBounceFloor{-10, -8, -5, -4, -3, -2, 0, 2, 3, 4, 5, 8, 10};
// A particle that flies against the way it is pulled turns sooner. Read backwards for a rising one.
constexpr std::array kTurnHaste{7, 6, 5, 4, 3, 2, 1, 0, 0, 0, -1, -1, 0};

int Sign(int value) { return (value > 0) - (value < 0); }

// One particle in flight, in whole numbers. It keeps a reference to the recipe, which must outlive
// it.
class Flight {
 public:
  explicit Flight(const BurstShapeRecipe& recipe)
      : recipe_(recipe), direction_(recipe.direction), floor_(kBounceFloor[Tilt()]) {}

  Point Position() const { return position_; }
  bool IsOutOfReach() const {
    return std::abs(position_.x) >= kReach || std::abs(position_.y) >= kReach;
  }

  void Move() {
    // Folds the tilt to 0 to 6, its distance from the vertical. Direction 10 gives 2: 50
    // hundredths sideways and, read from the other end of the table, 85 downwards.
    const int fromUpright = std::min(Tilt(), kDown - Tilt());
    Advance(position_.x, travelled_.x, kSidewaysSpeed[fromUpright],
            fromUpright == 0 ? 0 : Sign(direction_));
    Advance(position_.y, travelled_.y, kSidewaysSpeed[kSideways - fromUpright],
            Sign(Tilt() - kSideways));
  }

  void Steer(int step, int span) {
    // Haste applies to intervals shorter than the flight. It can exceed the interval, so the max
    // below keeps the modulus at 2 or more.
    const int haste = kTurnHaste[recipe_.rising ? kDown - Tilt() : Tilt()];
    const int interval = recipe_.turnInterval - (recipe_.turnInterval < span ? haste : 0);
    if ((step + 1) % std::max(interval, 2) == 0 && RollPictureDice(1, 100) < 100) Turn();
    if (recipe_.bounces) Bounce();
  }

 private:
  int Tilt() const { return std::abs(direction_); }
  // Straight down has no side and is stored as plain 12.
  void SetTilt(int tilt, int side) { direction_ = tilt == kDown ? kDown : tilt * side; }

  void Advance(int& coordinate, int& travelled, int speed, int sign) const {
    // The remainder is carried to the next step: 70 at factor 2 adds 140, which moves 1 pixel and
    // leaves 40, then 180 moves 1 and leaves 80, then 220 moves 2 and leaves 20.
    for (travelled += speed * recipe_.speedFactor; travelled > kPixel; travelled -= kPixel) {
      coordinate += sign;
    }
  }

  // One that flies straight against the pull topples to either side.
  void Turn() {
    const int goal = recipe_.rising ? 0 : kDown;
    if (Tilt() == goal) return;
    const bool topples = Tilt() == kDown - goal;
    const int side = topples ? (RollPictureDice(1, 100) > 49 ? -1 : 1) : Sign(direction_);
    SetTilt(Tilt() + Sign(goal - Tilt()), side);
  }

  void Bounce() {
    // Needs a point below the floor, a downward heading and some steps since the last bounce. The
    // tilt is mirrored on the horizontal, 9 becoming 3, and the floor moves half as far out again,
    // 10 to 15 to 22.
    if (position_.y > floor_ && sinceBounce_ >= kStepsBetweenBounces && Tilt() > kSideways) {
      SetTilt(kDown - Tilt(), Sign(direction_));
      floor_ += floor_ / 2;
      sinceBounce_ = 0;
    } else {
      ++sinceBounce_;
    }
  }

  const BurstShapeRecipe& recipe_;
  // Must stay declared before floor_, whose initialiser reads it through Tilt().
  int direction_;
  int floor_;
  int sinceBounce_ = 0;
  Point position_;
  Point travelled_;
};

// For a path from step 1 to 24, step 13 has age 12: progress 6, fade-out 7, fade-in 0, growth
// frame 2 and shrink frame 1. The span must not be zero.
void FillLook(BurstStep& look, int step, const BurstShapeRecipe& recipe, int span) {
  const int age = step - recipe.firstStep;
  look.progressLevel = age * kFadeLevels / span;
  look.fadeOutLevel = std::max(kFadeLevels - (recipe.lastStep - step) / 2, 0);
  look.fadeInLevel = std::max(kFadeLevels - 2 * age, 0);
  look.cycleFrame = step / 2 % (kLastFrame + 1);
  look.reverseCycleFrame = kLastFrame - look.cycleFrame;
  look.growthFrame = std::min(age * (kLastFrame + 1) / span, kLastFrame);
  look.shrinkFrame = kLastFrame - look.growthFrame;
  // Runs 0, 1, 2, 3, 2, 1 and starts again.
  look.toAndFroFrame = kLastFrame - std::abs(age % (2 * kLastFrame) - kLastFrame);
}

enum class Curve { kFalling, kStraight, kRising, kSwirling, kBouncing };

struct PathGroup {
  Curve curve;
  bool upwardsOnly;
};

// The position in this list is the number PathGroupOf returns, so both must change together.
constexpr std::array<PathGroup, kBurstPathGroups> kPathGroups{{
    {Curve::kFalling, false},
    {Curve::kStraight, false},
    {Curve::kFalling, true},
    {Curve::kStraight, true},
    {Curve::kRising, false},
    {Curve::kRising, true},
    {Curve::kSwirling, true},
    {Curve::kBouncing, true},
}};

int RollTurnInterval(Curve curve, int span, int speedClass) {
  constexpr int kShortest = 3;
  if (curve == Curve::kStraight) return span + 2;
  if (curve == Curve::kSwirling) return std::max(RollPictureDice(1, 4), kShortest);
  // Faster classes turn more often: a falling path of span 40 rolls on 40 / 3 = 13 sides in class
  // 0 and on 40 / 7 = 5 in class 2.
  const int turns = 2 * speedClass + (curve == Curve::kBouncing ? 4 : 3);
  return std::max(RollPictureDice(1, span / turns, -1), kShortest);
}

BurstShapeRecipe RollRecipe(const PathGroup& group, int speedClass) {
  const int first = RollPictureDice(1, 4);
  const int last = RollPictureDice(1, 21, group.curve == Curve::kSwirling ? 13 : 20);
  return {.firstStep = first,
          .lastStep = last,
          .turnInterval = RollTurnInterval(group.curve, last - first + 1, speedClass),
          .rising = group.curve == Curve::kRising,
          .direction = group.upwardsOnly ? RollPictureDice(1, 11, -kSideways)
                                         : RollPictureDice(1, 24, -kDown),
          .speedFactor = speedClass + 1,
          .bounces = group.curve == Curve::kBouncing};
}

std::array<std::vector<BurstShape>, kBurstSpeedClasses> burstShapeTables;

}  // namespace

// Steps before the first keep their defaults, so the particle waits at the origin. Once it is out
// of reach it no longer moves, and all later steps are gone too.
BurstShape GenerateBurstShape(const BurstShapeRecipe& recipe) {
  const int span = recipe.lastStep - recipe.firstStep + 1;
  BurstShape shape;
  Flight flight(recipe);
  for (int step = recipe.firstStep; step < kBurstSteps; ++step) {
    if (step <= recipe.lastStep && !flight.IsOutOfReach()) flight.Move();
    if (step > recipe.lastStep || flight.IsOutOfReach()) {
      shape[step] = {BurstStep::kGone, BurstStep::kGone};
      continue;
    }
    shape[step].dx = flight.Position().x;
    shape[step].dy = flight.Position().y;
    FillLook(shape[step], step, recipe, span);
    // Steering follows the recording, so a turn shows from the next step on.
    flight.Steer(step, span);
  }
  return shape;
}

// From the pictures' dice in their first state, so that every run of the game draws the same paths.
void PrecomputeEffectShapes() {
  ThePictureTurns().dice = {};
  for (int speedClass = 0; speedClass < kBurstSpeedClasses; ++speedClass) {
    std::vector<BurstShape>& paths = burstShapeTables[speedClass];
    paths.clear();
    for (const PathGroup& group : kPathGroups) {
      for (int i = 0; i < kBurstPathsPerGroup; ++i) {
        paths.push_back(GenerateBurstShape(RollRecipe(group, speedClass)));
      }
    }
  }
}

// The path is group * 50 + variant, and neither index is checked here.
const BurstShape& GetBurstShape(int speedClass, int path) {
  return burstShapeTables[speedClass][path];
}

}  // namespace kv
