// Small tables and formulas that several rules share. A table clamps its index.
#pragma once

#include <optional>
#include <string>

#include "data/players.h"
#include "heroes/spells/spell_id.h"

namespace kv {

// By a hero's conversion level: the seconds that a building takes, and the reach in tiles.
int GetTableValueFrom6(int conversionLevel);
int GetTableValue31(int conversionLevel);

// The experience that new units get from a level of lore.
int GetLevelTableValue(int researchLevel);

std::string GetLevelTitleText(int unitLevel);

// The number of types that a race offers for a retinue.
constexpr int GetRaceCount8() { return 8; }

// 0 when the hero lacks it. Other players' spells are their own machines' business, and count as 1.
int GetHeroSpellLevel(PlayerId player, SpellId spell);

struct SpellCastChance {
  int level = 0;
  int chance = 0;  // In percent. It may be below 0.
};

// Nothing when the player has no living hero, or the skill does not reach the spell.
std::optional<SpellCastChance> GetSpellCastLevelAndChance(PlayerId player, int schoolSkill,
                                                          SpellId spell);

}  // namespace kv
