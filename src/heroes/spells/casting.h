// The casting of spells, and the rules of magic that hold for a whole battle.
#pragma once

#include <string>

#include "core/four_cc.h"
#include "data/players.h"
#include "heroes/spells/spell_cast.h"
#include "heroes/spells/spell_id.h"

namespace kv {

class BattleStateBlock;
class LogicObjectBase;

// Before any discount; 0 outside the book.
int GetSpellBaseCost(SpellId spell);
std::string GetSpellName(SpellId spell);

// An item's spell is free.
enum class ManaCharge { kFree, kPaid };

// The whole of a cast: mana, a hero's recovery, the text over the caster, and then the spell
// itself. Below level 1 it fizzles.
void CastSpell(LogicObjectBase& caster, SpellId spell, int level, const SpellTarget& target,
               ManaCharge charge);

// Only the spell itself, for abilities that pay in their own way. Nothing happens unless this
// machine runs the caster.
void ReleaseSpell(LogicObjectBase& caster, SpellId spell, int level,
                  const SpellTarget& target = {});

// Whether the army has room for a unit of the type, or without one for the size 1. The local player
// is told when it has not.
bool CanPlayerAddToArmy(PlayerId player, FourCc code = {});

// Added to the chance of the player's next paid spell.
int GetNextSpellBonus(PlayerId player);
void SetNextSpellBonus(PlayerId player, int percent);

// Normally 100. Nobody regains mana while it is 0 or less.
int GetManaRegenerationPercent();
void SetManaRegenerationPercent(int percent, int until);
// With the logic tick: back to normal once the time has passed.
void UpdateManaRegenerationPercent(int now);

void ResetSpellRules();
void StoreSpellRules(BattleStateBlock& block);
void RestoreSpellRules(const BattleStateBlock& block);

}  // namespace kv
