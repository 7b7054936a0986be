// A unit behaviour profile as the ".uai" files hold it: up to ten rules of up to five conditions
// and one action each, a default action, a leash around the unit's home, and two switches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/stored_record.h"

namespace kv {

// Whom a condition or an action is about.
enum class AiSubject : std::int16_t { kUnit, kHero, kTarget };

enum class AiConditionKind : std::int16_t {
  kEnemyNear,
  kEnemyNearHome,
  kAlive,
  kAttacksBuilding,
  kAttacksUnit,
  kHealthBelow,
  kRecentlyHit,
  kEnemyInRange,
  kWithin,
};

enum class AiActionKind : std::int16_t {
  kGoToStart,
  kMoveToSubject,
  kAttackAttacker,
  kAttackInRange,
  kFleeAttacker,
  kAttackAroundSubject,
  kAttackAroundHome,
  kWander,
  kPatrol,
  kReturnHome,
  kFleeEnemies,
};

struct UnitAiCondition {
  static constexpr std::size_t kStoredSize = 16;

  AiConditionKind kind = AiConditionKind::kEnemyNear;  // Unknown kinds always hold.
  AiSubject subject = AiSubject::kUnit;
  bool leash = false;  // Only within the unit's leash square.
  int value = 0;       // A percentage, or tiles.
  bool enabled = false;
  bool expected = true;  // What the test must answer.

  constexpr bool operator==(const UnitAiCondition&) const = default;
  constexpr void Fields(auto& io) {
    io(kind, subject, leash, Padding<1>(), As<std::int16_t>(value), Padding<4>(), enabled);
    io(Padding<1>(), expected, Padding<1>());
  }
};
static_assert(HasStoredSize<UnitAiCondition>());

struct UnitAiAction {
  static constexpr std::size_t kStoredSize = 10;

  bool valid = false;
  AiActionKind kind = AiActionKind::kGoToStart;
  bool withinLeash = false;  // For wandering.
  std::int16_t subject = 0;  // An AiSubject, or none for any other value.

  constexpr bool operator==(const UnitAiAction&) const = default;
  constexpr void Fields(auto& io) {
    io(valid, Padding<1>(), kind, withinLeash, Padding<1>(), subject, Padding<2>());
  }
};
static_assert(HasStoredSize<UnitAiAction>());

struct UnitAiRule {
  static constexpr std::size_t kStoredSize = 118;
  static constexpr int kConditions = 5;

  std::array<UnitAiCondition, kConditions> conditions{};
  UnitAiAction action;
  int priority = 0;
  bool enabled = false;
  FixedText<20> name;
  bool duringOrders = false;  // Also while the unit carries out its player's order.

  constexpr bool operator==(const UnitAiRule&) const = default;
  constexpr void Fields(auto& io) {
    io(conditions, action, Padding<4>(), As<std::int16_t>(priority), enabled, name, duringOrders);
  }
};
static_assert(HasStoredSize<UnitAiRule>());

struct UnitAiProfile {
  static constexpr std::size_t kStoredSize = 1204;
  static constexpr int kRules = 10;

  int leashRadius = 0;  // In tiles.
  std::array<UnitAiRule, kRules> rules{};
  UnitAiAction defaultAction;
  int iconIndex = 0;  // Of the 16 by 16 icons in the command panel's strip.
  bool needsTarget = false;
  bool usesAbilities = false;

  constexpr bool operator==(const UnitAiProfile&) const = default;
  constexpr void Fields(auto& io) {
    io(Padding<2>(), As<std::int16_t>(leashRadius), Padding<2>(), rules, defaultAction);
    io(Padding<4>(), As<std::int16_t>(iconIndex), needsTarget, usesAbilities);
  }
};
static_assert(HasStoredSize<UnitAiProfile>());

struct UnitAiProfileHeader {
  static constexpr std::size_t kStoredSize = 254;
  static constexpr std::string_view kTag = "UnitAIV1";
  static constexpr int kVersion = 1;

  FixedText<40> name;
  FixedText<200> description;
  int version = kVersion;
  FixedText<10> tag = kTag;
  int bodySize = static_cast<int>(UnitAiProfile::kStoredSize);

  constexpr bool IsValid() const {
    return bodySize == static_cast<int>(UnitAiProfile::kStoredSize) && version == kVersion &&
           tag.View() == kTag;
  }
  constexpr void Fields(auto& io) {
    io(name, description, As<std::int16_t>(version), tag, As<std::int16_t>(bodySize));
  }
};
static_assert(HasStoredSize<UnitAiProfileHeader>());

}  // namespace kv
