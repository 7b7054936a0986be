// A unit's values are stored once, and combined with all that changes them whenever they are used.
#pragma once

#include "data/effect_kind.h"
#include "data/players.h"
#include "world/combat/combat_values.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// What a hero's items give; 0 for other units.
int GetUnitItemBonus(const UnitLogicObject& unit, EffectKind kind);

int GetUnitCombat(const UnitLogicObject& unit, StatKind kind);
int GetUnitSpeed(const UnitLogicObject& unit, StatKind kind);
int GetUnitResistance(const UnitLogicObject& unit, StatKind kind);
int GetUnitAttackSpeed(const UnitLogicObject& unit);
int GetUnitCurrentSpeed(const UnitLogicObject& unit);  // Its group's, while it keeps together.
int GetUnitCommand(const UnitLogicObject& unit);       // Also a radius in tiles.

// In per cent, for one of the unit's missiles. The target may be missing.
int GetMissileHitChance(const UnitLogicObject& shooter, const LogicObjectBase* target);

int GetDeathBlowChance(const UnitLogicObject& unit);  // In per cent.
int GetLifeDrain(const UnitLogicObject& unit);        // With each hit.
int GetManaOnKill(const UnitLogicObject& unit);
int GetExperienceDrain(const UnitLogicObject& unit);  // Not 0: it takes all its victims have.

// These are 0 for a unit that is no hero.
int GetHeroMorale(const UnitLogicObject& unit);
int GetHeroMoraleShare(const UnitLogicObject& unit);
int GetHeroDiscount(const UnitLogicObject& unit);  // In per cent.
int GetHeroSecondaryValue(const UnitLogicObject& unit);

int GetPlayerMorale(PlayerId player);
int ApplyHeroPercentBonus(PlayerId player, int value);

// Whether a living hero sees through concealment.
bool IsHeroAliveWithEffect67(const UnitLogicObject& unit);
bool HeroHasTrait(PlayerId player);

}  // namespace kv
