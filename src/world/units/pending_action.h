// A step, an attack or a gesture as a message brought it, kept while it is played.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/damage.h"
#include "data/players.h"
#include "world/direction.h"
#include "world/object_id.h"

namespace kv {

enum class PendingActionKind : std::uint8_t { kStep = 1, kAttack, kStrike = 6, kNone = 255 };

// A tower keeps its shot in one too.
struct PendingAction {
  static constexpr std::size_t kStoredSize = 30;

  PendingActionKind kind = PendingActionKind::kNone;
  AttackValues attack;  // A range of 0 is a blow at close quarters, whose damage is resolved.
  int roll = 0;         // 1 to 100, against which a missile hits or misses.
  ObjectId target = kNoObject;
  PlayerId targetOwner = 0;
  Cell cell;      // Where a step leads, or where the attacker stands.
  int speed = 0;  // Of the step or the attack.
  int counter = 0;
  Direction facing{};
  HitKind hitKind{};
  int hitValue = 0;
  Cell targetCell;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(kind, Padding<1>(), attack, As<int16_t>(roll), As<int16_t>(target));
    io(As<int16_t>(targetOwner), At<14>(), cell, As<int16_t>(speed), As<int16_t>(counter));
    io(As<int16_t>(facing), At<24>(), hitKind, As<std::uint8_t>(hitValue), targetCell);
  }
};
static_assert(HasStoredSize<PendingAction>());

}  // namespace kv
