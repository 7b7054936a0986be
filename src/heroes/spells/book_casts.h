// What a cast from the spell book settles before it goes out, whoever asks: the level it comes out
// at, and what the spell needs besides its caster. The book, the keys and the computer heroes ask.
#pragma once

#include <functional>
#include <optional>

#include "core/four_cc.h"
#include "data/players.h"
#include "data/rule_tables.h"
#include "heroes/spells/spell_cast.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"

namespace kv {

class UnitLogicObject;

// Whether the caster's hero row holds the mana the spell costs this caster. Nothing is taken.
bool HasManaToCast(const UnitLogicObject& caster, SpellId spell);

// Each roll of the percent dice above the chance costs a level and makes the next try likelier;
// a cast that runs out of levels fizzles, and goes out at level -1 all the same.
int RollSpellCastLevel(SpellCastChance start, const std::function<int()>& rollPercent);
// The same with the caster's skill in the spell's school and the shared dice.
int RollSpellCastLevel(const UnitLogicObject& caster, SpellId spell);

// What a spell needs besides its caster: false for the spells that need nothing.
bool PrepareSpellCastTarget(SpellId spell, SpellTarget& target, ObjectId caster, PlayerId player,
                            int level);

// The creature a summoning spell raises, which a caster that is no hero must have room for.
std::optional<FourCc> GetSummonedCreatureCode(SpellId spell);

}  // namespace kv
