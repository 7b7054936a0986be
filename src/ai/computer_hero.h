// The spells that a computer side's hero uses, chosen once a battle from what it knows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "heroes/spells/spell_id.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;
struct QuestDefinition;
struct SpellEffectNode;

inline constexpr int kHeroSpellSlots = 12;  // Numbered 2 to 13, as the hero's turn calls them.
inline constexpr int kFirstHeroSpellSlot = 2;
inline constexpr SpellId kNoSpell{-1};

struct ComputerHeroSpellRecord {
  static constexpr std::size_t kStoredSize = 76;

  bool enabled = false;  // Once a spell of slots 2 to 12 was entered.
  int manaTarget = -1;   // Slots 6 to 9 wait until the hero has this much mana.
  std::array<SpellId, kHeroSpellSlots> spells{};
  std::array<int, kHeroSpellSlots> waitUntil{};  // Game time.

  SpellId SpellIn(int slot) const { return spells[slot - kFirstHeroSpellSlot]; }
  bool IsValid() const;

  constexpr void Fields(auto& io) {
    io(enabled, Padding<1>(), As<std::int16_t>(manaTarget), spells, waitUntil);
  }
};

// For every side whose hero is on the map. Those of people stay disabled.
void InitComputerHeroSpells();
// Null for a player that is no side.
const ComputerHeroSpellRecord* GetComputerHeroSpellRecord(PlayerId player);
ComputerHeroSpellRecord* EditComputerHeroSpellRecord(PlayerId player);

// By the skill of the spell's school in the player's hero row.
bool HeroKnowsSpell(PlayerId player, SpellId spell);

// When an effect on a unit runs out, in game time.
std::int32_t GetSpellEffectExpiry(const SpellEffectNode& node);

// One turn of a hero: a site's reward, a potion, and at most one spell. True when it took a
// reward or tried to cast.
bool RunComputerHeroTurn(UnitLogicObject& hero);

// A computer side's hero takes what a site holds without a quest: units, or a research.
void TakeSiteReward(UnitLogicObject& hero, BuildingLogicObject& site);

// The dice of a site's reward: a 1d100 for its kind, a 1d10 for the research, a 1d15 for the
// units, and the size of the group.
struct SiteRewardRolls {
  int kind = 1;
  int research = 1;
  int units = 1;
  int groupSize = 4;
  int unitExperience = 0;
  int groupExperience = 0;
};
QuestDefinition MakeSiteRewardQuest(const SiteRewardRolls& rolls);

}  // namespace kv
