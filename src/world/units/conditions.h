// States of mind, and the other passing states that spells and auras put on a unit.
#pragma once

#include <cstdint>

#include "core/enums.h"
#include "data/damage.h"
#include "net/message_stamp.h"
#include "world/units/unit_conditions.h"

namespace kv {

class EffectMapObject;
class UnitLogicObject;
struct SpellModifier;

// How a unit takes one kind of affliction.
enum class Susceptibility : std::uint8_t {
  kImmune = 1 << 0,
  kHardy = 1 << 1,        // Its resistance counts 5 more,
  kFrail = 1 << 2,        // 5 less,
  kDefenceless = 1 << 3,  // or not at all.
  kLastsThrice = 1 << 4,
  kLastsTwice = 1 << 5,
};

Flags<Susceptibility> GetUnitAbilityFlags(const UnitLogicObject& unit, SpecialAttackKind kind);

// In per cent, at least 1, by the unit's resistance and its susceptibility short of immunity.
int GetAfflictionChance(const UnitLogicObject& unit, SpecialAttackKind kind, int strength);

// False when the unit is immune.
bool ApplyUnitCondition(UnitLogicObject& unit, UnitCondition condition);

// The host reports conditions and ailments, and the other machines apply the report.
UnitConditionRecord FillUnitEffectRecord(const UnitLogicObject& unit);
void ReportUnitConditions(const UnitLogicObject& unit);
void ApplyEffectRecordToUnit(UnitLogicObject& unit, const UnitConditionRecord& record,
                             MessageStamp stamp);
void SetUnitConditionByte(UnitLogicObject& unit, int diseaseLevel);  // And reports it.

// Makes it active.
void SetUnitSpellModifier(UnitLogicObject& unit, const SpellModifier& modifier);
void SetUnitConcealed(UnitLogicObject& unit, bool concealed, int endTime = 0);
void ApplyUnitMorphEffect(UnitLogicObject& unit, bool on);

// The pictures that go with a unit's states are hidden while it is off the map. Null is ignored.
void ShowAttachedMapObject(EffectMapObject* effect);
void HideAttachedMapObject(EffectMapObject* effect);

// The silence that follows a spell.
void SetUnitExpiry(UnitLogicObject& unit, int duration);
bool IsUnitSilenced(const UnitLogicObject& unit);
bool ExpireUnitSilence(UnitLogicObject& unit, int now);  // True when it has just ended.

}  // namespace kv
