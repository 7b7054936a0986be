// A type of unit or hero, as its ".ARM" entry stores it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/enums.h"
#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/damage.h"
#include "data/resources.h"
#include "data/types/type_fields.h"

namespace kv {

// Flyers use the upper layer of the path grid, and all others the ground layer.
enum class MovementKind : std::uint8_t { kGround, kFlying, kWater, kAmphibious };

enum class UnitDisplayFlag : std::uint16_t {
  kTurnsBeforeWalking = 0x01,
  kDiesFacingNorth = 0x02,
  kIdleFlourish = 0x04,
  kTurnsWhenIdle = 0x08,
  kStepsWhenTurning = 0x10,
  kNoFrames = 0x20,  // One picture for each facing, whatever it does.
  kTurnsWhileWalking = 0x100,
};

enum class AbilityId : std::int32_t { kNone = 0, kBuild = 50 };

struct AbilitySlot {
  AbilityId id = AbilityId::kNone;
  int value = 0;  // For a builder its rate.

  constexpr void Fields(auto& io) { io(id, As<std::int16_t>(value), Padding<18>()); }
};

inline constexpr int kNormalBuildRate = 10;

// Scales the number of pictures in one step.
struct StepRatio {
  int numerator = 1;
  int denominator = 1;

  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(numerator), As<std::int16_t>(denominator));
  }
};

struct ArmyType {
  static constexpr std::size_t kStoredSize = 332;

  FourCc code;
  bool canBeVeteran = false;
  MovementKind movement = MovementKind::kGround;
  FixedText<20> name;
  int buildTime = 0;  // In seconds.
  ResourceAmounts cost;
  int size = 0;  // The room that it takes in an army, a carrier or a garrison.
  int retinueCost = 0;

  int combat = 0;
  int speed = 0;
  int resistance = 0;
  int hitPoints = 0;
  int sightClass = 0;
  DefenceValues defence;
  AttackValues attack;
  SpecialAttack special;
  AttackTargets targets = AttackTargets::kNone;
  TypeFootprint footprint;  // A unit fills the whole rectangle, which ends at its tile.
  std::array<AbilitySlot, 4> abilities{};
  int defaultBehaviour = 0;  // The profile that a new unit starts with: 0, or the guardian's.

  // Its picture.
  Flags<UnitDisplayFlag> displayFlags;
  int idleChance = 0;                          // Of a flourish, in percent.
  std::array<std::uint8_t, 32> walkWeights{};  // How far it moves in each frame of its walk.
  StepRatio straightStep;
  StepRatio diagonalStep;
  int remainsKind = 0;      // 1: the three corpses in turn; 2 to 5: the first; otherwise none.
  int selectionMarker = 0;  // 1 to 6.
  FacingOffsets launchOffsets{};  // Of its missiles; one whose x is 0 is not used.
  FacingOffsets positionOffsets{};

  // Its sounds.
  int footKind = 0;        // Chooses the sound of its steps, and its tracks.
  int attackSoundSet = 0;  // One more than the set's number.
  bool idleSounds = false;
  int voiceVariants = 0;  // How many ways it has of answering a selection or an order.
  int impactSoundClass = 0;
  int deathSound = 0;  // None unless it is above 0.

  constexpr bool IsValid() const {
    return movement <= MovementKind::kAmphibious && footprint.IsValid() &&
           IsDamageType(attack.damageType);
  }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(code, canBeVeteran, movement, name, Padding<2>(), At<28>(), As<int16_t>(buildTime));
    io(As<int16_t>(combat), As<int16_t>(speed), As<int16_t>(resistance), As<int16_t>(hitPoints));
    io(As<int16_t>(sightClass), defence, attack, At<56>(), footprint, special, cost, Padding<2>());
    io(At<104>(), abilities, As<int16_t>(size), As<int16_t>(retinueCost), As<int16_t>(idleChance));
    io(As<int16_t>(footKind), As<int16_t>(attackSoundSet), idleSounds, walkWeights, Padding<1>());
    io(At<244>(), As<int16_t>(remainsKind), As<int16_t>(defaultBehaviour), straightStep);
    io(diagonalStep, At<256>(), targets, As<int16_t>(selectionMarker), displayFlags);
    io(As<int16_t>(voiceVariants), As<int16_t>(impactSoundClass), As<int16_t>(deathSound));
    io(At<268>(), launchOffsets, positionOffsets);
  }
};
static_assert(HasStoredSize<ArmyType>());

}  // namespace kv
