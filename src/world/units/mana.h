// A unit's mana and its spells.
#pragma once

#include "heroes/spells/spell_id.h"

namespace kv {

class UnitLogicObject;

// A hero's mana is that of its side's hero row.
int GetUnitMana(const UnitLogicObject& unit);
int GetUnitMaxMana(const UnitLogicObject& unit);
int GetUnitManaBarLevel(const UnitLogicObject& unit);  // 0 to 7, or -1 for a unit without mana.
void SetUnitMana(UnitLogicObject& unit, int mana);
void AddUnitMana(UnitLogicObject& unit, int amount, bool toMaximumToo = false);

// For abilities, which go by the unit's own mana even for a hero.
bool UnitHasMana(const UnitLogicObject& unit, int amount);
void SpendUnitMana(UnitLogicObject& unit, int amount);

int GetManaRegenerationInterval(const UnitLogicObject& unit);  // Milliseconds a point; 0 is never.
bool RegenerateMana(UnitLogicObject& unit, int now);           // True when it gained any.

int GetSpellManaCost(const UnitLogicObject& unit, SpellId spell);
int GetHeroCastingBonus(const UnitLogicObject& unit);
int GetHeroTableValue(const UnitLogicObject& unit,
                      SpellSchool school);  // Its skill; 10 for other units.

// With each of a hero's blows. True when an item cast its spell.
bool CastHeroItemSpells(UnitLogicObject& hero);

}  // namespace kv
