// The spells that a computer side's hero uses, chosen once a battle from what it knows.
#pragma once

#include <array>

#include "data/players.h"
#include "heroes/spells/spell_id.h"

namespace kv {

inline constexpr int kHeroSpellSlots = 12;  // Numbered 2 to 13, as the hero's turn calls them.
inline constexpr int kFirstHeroSpellSlot = 2;
inline constexpr SpellId kNoSpell{-1};

struct ComputerHeroSpellRecord {
  bool enabled = false;  // Once a spell of slots 2 to 12 was entered.
  int manaTarget = -1;   // Slots 6 to 9 wait until the hero has this much mana.
  std::array<SpellId, kHeroSpellSlots> spells{};
  std::array<int, kHeroSpellSlots> waitUntil{};  // Game time.

  SpellId SpellIn(int slot) const { return spells[slot - kFirstHeroSpellSlot]; }
};

// For every side whose hero is on the map. Those of people stay disabled.
void InitComputerHeroSpells();
// Null for a player that is no side.
const ComputerHeroSpellRecord* GetComputerHeroSpellRecord(PlayerId player);

// By the skill of the spell's school in the player's hero row.
bool HeroKnowsSpell(PlayerId player, SpellId spell);

}  // namespace kv
