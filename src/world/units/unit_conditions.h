// A unit's poison, disease and states of mind, as they are saved and as the host reports them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/stored_record.h"
#include "data/damage.h"

namespace kv {

struct Ailments {
  static constexpr std::size_t kStoredSize = 16;

  std::uint8_t diseaseCounter = 0;
  std::uint8_t diseaseLevel = 0;  // Taken off combat and speed.
  bool diseased = false;
  bool diseaseImmune = false;
  int diseaseEnd = 0;  // Game time.
  bool poisoned = false;
  bool poisonImmune = false;
  int poisonEnd = 0;

  constexpr void Fields(auto& io) {
    io(diseaseCounter, diseaseLevel, diseased, diseaseImmune, diseaseEnd);
    io(poisoned, poisonImmune, Padding<2>(), poisonEnd);
  }
};
static_assert(HasStoredSize<Ailments>());

struct UnitConditionRecord {
  static constexpr std::size_t kStoredSize = 20;

  Ailments ailments;
  std::uint8_t conditionTime = 0;  // Counted down by each evaluation of the auras.
  UnitConditions conditions;

  constexpr void Fields(auto& io) { io(ailments, conditionTime, Padding<1>(), conditions); }
};
static_assert(HasStoredSize<UnitConditionRecord>());

}  // namespace kv
