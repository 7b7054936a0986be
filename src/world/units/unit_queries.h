// What a unit is, and what it can do.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/four_cc.h"

namespace kv {

class UnitLogicObject;

std::string GetUnitDisplayName(const UnitLogicObject& unit);
// Its picture's, or its type's while it has none.
FourCc GetUnitCode(const UnitLogicObject& unit);

// The neutral animals. All but the wandering soul can be eaten.
enum class Critters { kAll, kEdible };
bool IsCritterUnit(const UnitLogicObject& unit, Critters which = Critters::kAll);

bool CanAttackGroundTargets(const UnitLogicObject& unit);
bool CanAttackFlyingTargets(const UnitLogicObject& unit);
bool HasGrantedRangedAttack(const UnitLogicObject& unit);  // Only by a spell or an item.
bool HasUnitTraitFromList(const UnitLogicObject& unit);    // Flaming missiles barely hurt it.
bool CanUnitEmbark(const UnitLogicObject& unit);           // It fits into a garrison.

int GetUnitBuildRate(const UnitLogicObject& unit);    // 0: it cannot build.
int GetUnitBuilderKind(const UnitLogicObject& unit);  // The workers that it counts as in a mine.
int GetUnitCountedSize(const UnitLogicObject& unit);  // Towards its side's army limit.

// How far each frame of its walk carries it.
std::span<const std::uint8_t> GetUnitMovementProfile(const UnitLogicObject& unit);

int GetImpactSoundClass(UnitLogicObject& unit);
int GetUnitTypeSoundSet(const UnitLogicObject& unit);
int GetUnitSoundIndex(const UnitLogicObject& unit);

}  // namespace kv
