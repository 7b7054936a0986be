// A type of building, as its ".BUI" entry stores it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/damage.h"
#include "data/resources.h"
#include "data/types/type_fields.h"

namespace kv {

struct BuildingType {
  static constexpr std::size_t kStoredSize = 200;
  static constexpr int kFastestAttackSpeed = 16;

  FourCc code;
  FixedText<21> name;
  int buildTime = 0;  // In seconds.
  ResourceAmounts cost;

  int combat = 0;
  int attackSpeed = 0;
  int resistance = 0;
  int hitPoints = 0;
  int sightClass = 0;
  DefenceValues defence;
  AttackValues attack;  // With any damage at all, the building shoots.
  AttackTargets targets = AttackTargets::kNone;
  TypeFootprint footprint;
  std::int32_t spareValue = 0;  // Copied to each building; no rule reads it.

  bool ambientSound = false;
  int ruinsKind = 0;         // 1 to 3 choose a wreck; otherwise it leaves none.
  TypeFootprint foundation;  // Here a set bit lays a patch of bare ground.
  PixelOffsets<3> fireOffsets{};
  PixelOffsets<3> emitterOffsets{};  // Its chimneys; one whose x is 0 is not used.
  FacingOffsets launchOffsets{};

  constexpr bool IsValid() const {
    return attackSpeed >= 0 && attackSpeed <= kFastestAttackSpeed && footprint.IsValid() &&
           IsDamageType(attack.damageType);
  }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(code, Padding<1>(), name, As<int16_t>(buildTime), cost, At<36>(), As<int16_t>(combat));
    io(As<int16_t>(attackSpeed), As<int16_t>(resistance), As<int16_t>(hitPoints));
    io(As<int16_t>(sightClass), defence, attack, At<62>(), footprint, spareValue, Padding<4>());
    io(At<104>(), ambientSound, Padding<1>(), fireOffsets, launchOffsets, As<int16_t>(ruinsKind));
    io(targets, At<154>(), foundation, emitterOffsets);
  }
};
static_assert(HasStoredSize<BuildingType>());

}  // namespace kv
