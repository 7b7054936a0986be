// What lasts of a unit: it travels in creation messages, scenarios, saved games and retinues.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/stored_record.h"
#include "data/damage.h"
#include "data/players.h"

namespace kv {

struct UnitRecord {
  static constexpr std::size_t kStoredSize = 136;
  static constexpr int kHighestStoredLevel = 20;

  int level = 0;  // Shown as one more.
  int experience = 0;
  int typeIndex = 0;       // In the army table, whose hero types follow the ordinary ones.
  FixedText<40> name;      // Empty when the unit goes by its type's name.
  bool ownValues = false;  // Named units and heroes: the type's values never replace these.
  int combat = 0;
  int speed = 0;
  int resistance = 0;
  int maxHitPoints = 0;
  int sightClass = 0;
  int hitPoints = 0;
  AttackValues attack;
  DefenceValues defence;
  SpecialAttack special;
  int size = 0;  // The room that it takes in a carrier or a garrison.
  bool isHero = false;
  UnitConditions conditions;
  PlayerId owner = 0;
  bool fromTypeTable = false;

  // No rule reads these; they are only carried along.
  std::array<std::uint8_t, 3> spareFlags{};
  std::array<std::uint8_t, 32> spareBytes{};

  // A hero has no last level: a long-lived one rises far past the others, and a titan battle's
  // computer heroes begin at the hundredth.
  constexpr bool IsValid() const {
    return level >= 0 && (isHero || level <= kHighestStoredLevel) && IsPlayer(owner) &&
           IsDamageType(attack.damageType);
  }

  constexpr bool operator==(const UnitRecord&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(level), Padding<2>(), experience, spareBytes, At<40>(), As<int16_t>(typeIndex));
    io(name, spareFlags, At<85>(), ownValues, As<int16_t>(combat), As<int16_t>(speed));
    io(As<int16_t>(resistance), As<int16_t>(maxHitPoints), As<int16_t>(sightClass));
    io(As<int16_t>(hitPoints), attack, defence, At<114>(), special, As<int16_t>(size), isHero);
    io(Padding<5>(), conditions, Padding<4>(), At<132>(), As<int16_t>(owner), fromTypeTable);
    io(Padding<1>());
  }
};
static_assert(HasStoredSize<UnitRecord>());

}  // namespace kv
