// What lasts of a building: it travels in creation messages, scenarios and saved games.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/damage.h"
#include "data/players.h"
#include "data/resources.h"

namespace kv {

struct ProductionState {
  static constexpr FourCc kAwaitingPayment{0xFFFFFFFF};

  FourCc code;           // What is being made, if anything; or kAwaitingPayment.
  ResourceAmounts cost;  // Refunded when it is cancelled.
  int percent = 0;
  int endTime = 0;  // Game time.
  int startTime = 0;

  constexpr void Fields(auto& io) {
    io(code, Padding<4>(), cost, As<std::int16_t>(percent), endTime, startTime);
  }
};

struct BuildingRecord {
  static constexpr std::size_t kStoredSize = 128;
  static constexpr int kFastestAttackSpeed = 16;

  int typeIndex = 0;
  FixedText<40> name;
  bool ownValues = false;  // It has its own name and values, which the type's never replace.
  int combat = 0;
  int attackSpeed = 0;
  int resistance = 0;
  int maxHitPoints = 0;
  int sightClass = 0;
  DefenceValues defence;
  AttackValues attack;  // With any damage at all, the building shoots.
  int hitPoints = 0;
  std::int32_t spareValue = 0;  // Copied from the type; no rule reads it.
  PlayerId owner = 0;
  int upgradeCount = 0;
  ResourceAmounts deposits;  // What is left in a mine,
  ResourceAmounts rates;     // and what it yields in one step of income.
  ProductionState production;
  Cell rallyCell = kNoCell;
  bool toldArmyIsFull = false;
  bool productionPaused = false;  // While it is being built.

  constexpr bool IsValid() const {
    return IsPlayer(owner) && attackSpeed >= 0 && attackSpeed <= kFastestAttackSpeed &&
           IsDamageType(attack.damageType);
  }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(typeIndex), true, name, At<43>(), ownValues, As<int16_t>(combat));
    io(As<int16_t>(attackSpeed), As<int16_t>(resistance), As<int16_t>(maxHitPoints));
    io(As<int16_t>(sightClass), defence, At<64>(), attack, As<int16_t>(hitPoints), spareValue);
    io(At<76>(), As<int16_t>(owner), As<std::uint8_t>(upgradeCount), Padding<1>(), deposits, rates);
    io(At<96>(), production, At<122>(), rallyCell, toldArmyIsFull, productionPaused);
  }
};
static_assert(HasStoredSize<BuildingRecord>());

}  // namespace kv
