#include "ai/computer_hero.h"

#include <algorithm>
#include <initializer_list>

#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_rows.h"

namespace kv {
namespace {

constexpr int kKnownSchools = 13;  // The schools of Time have no skill for this.
constexpr int kResistFireSlot = 13;

struct SlotSpells {
  int slot;
  std::initializer_list<int> spells;  // From the least to the most preferred.
};

// In the order in which they are entered: a spell that the hero knows replaces the one before it
// in its slot.
const std::array<SlotSpells, kHeroSpellSlots> kSlotSpells{{
    {13, {53}},
    {3, {101, 22, 33, 75, 98, 80, 54}},
    {2, {18, 106, 57, 48, 26, 38, 99, 89, 59}},
    {5, {100, 13, 30, 2, 82, 70}},
    {4, {16, 36, 85, 77, 8}},
    {7, {91, 71, 104, 5, 44, 51, 62, 36}},
    {6, {72, 105, 55, 94, 39}},
    {9, {34, 40, 20, 102, 10, 14}},
    {8, {79, 37, 43, 58, 24, 27, 107, 17, 19}},
    {11, {52, 21, 0, 4}},
    {10, {7}},
    {12, {103, 1}},
}};

std::array<ComputerHeroSpellRecord, kSideCount> records;

}  // namespace

bool ComputerHeroSpellRecord::IsValid() const {
  return std::ranges::all_of(spells,
                             [](SpellId spell) { return spell == kNoSpell || IsBookSpell(spell); });
}

bool HeroKnowsSpell(PlayerId player, SpellId spell) {
  const int id = ToIndex(spell);
  const int school = id / kSpellsPerSchool;
  if (!IsSide(player) || id < 0 || school >= kKnownSchools) return false;
  const BonusType skill{ToIndex(BonusType::kHealingMagic) + school};
  const auto& skills = GetPlayerHeroRow(player).skills;
  const auto entry = std::ranges::find(skills, skill, &HeroSkill::type);
  const int level = entry != skills.end() ? entry->level : 0;
  return level > 0 && level >= id % kSpellsPerSchool + 1;
}

void InitComputerHeroSpells() {
  const int now = GetGameClock();
  for (PlayerId player = 0; player < kSideCount; ++player) {
    ComputerHeroSpellRecord& record = records[player];
    record = {};
    record.spells.fill(kNoSpell);
    record.waitUntil.fill(now);
    if (!IsSideInPlay(player) || GetHeroUnit(player) == nullptr || !IsComputerPlayer(player)) {
      continue;
    }
    for (const auto& [slot, spells] : kSlotSpells) {
      for (const int id : spells) {
        if (!HeroKnowsSpell(player, SpellId{static_cast<std::int16_t>(id)})) continue;
        record.spells[slot - kFirstHeroSpellSlot] = SpellId{static_cast<std::int16_t>(id)};
        // Resisting fire alone is not reason enough for the hero to cast.
        if (slot != kResistFireSlot) record.enabled = true;
      }
    }
  }
}

const ComputerHeroSpellRecord* GetComputerHeroSpellRecord(PlayerId player) {
  return IsSide(player) ? &records[player] : nullptr;
}

ComputerHeroSpellRecord* EditComputerHeroSpellRecord(PlayerId player) {
  return IsSide(player) ? &records[player] : nullptr;
}

}  // namespace kv
