// A side's hero as the battle knows it, on every machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/damage.h"
#include "data/items/item_slot.h"
#include "data/race.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_attribute.h"
#include "heroes/hero_class.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"

namespace kv {

struct PlayerHeroRow {
  static constexpr std::size_t kStoredSize = 408;

  FixedText<20> name;
  std::array<int, 2> achievements{};  // The first two of the hero's counters.
  HeroAttributes attributes{};
  int experience = 0;
  int level = 0;
  int nextLevelExperience = 0;
  int levelStartExperience = 0;
  FourCc voiceCode;
  FourCc unitCode;
  Race race = Race::kKnight;
  HeroClass heroClass = HeroClass::kWarrior;
  std::array<HeroSkill, kHeroSkillCount> skills{};
  std::array<ItemSlot, kHeroItemSlots> items{};
  PerSpellSchool<int> schoolLevels{};  // The skill in each, with research and items.
  int maxMana = 0;
  int mana = 0;

  // What the hero's unit starts with.
  int combat = 0;
  int speed = 0;
  int armour = 0;
  int sightClass = 0;
  int resistance = 0;
  int damage = 0;
  DamageType damageType = DamageType::kPiercing;
  int maxHitPoints = 0;

  bool computerHero = false;
  bool absent = false;  // There was no room for it, or no hero to place.
  int kills = 0;        // These three count in this battle only.
  int deeds = 0;
  int spellsCast = 0;
  ObjectId unit{};
  bool fallen = false;
  int manaPotions = 0;
  int healingPotions = 0;
  std::array<int, 7> derivedValues{};  // From the attributes, when the hero is placed.

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(name, achievements, As<int16_t>(attributes), experience, As<int16_t>(level), Padding<2>());
    io(At<44>(), nextLevelExperience, levelStartExperience, voiceCode, unitCode);
    io(As<int16_t>(race), As<int16_t>(heroClass), At<64>(), skills, items);
    io(At<320>(), As<int16_t>(schoolLevels), As<int16_t>(maxMana), As<int16_t>(mana));
    io(As<int16_t>(combat), As<int16_t>(speed), As<int16_t>(armour), As<int16_t>(sightClass));
    io(As<int16_t>(resistance), As<int16_t>(damage), damageType, As<int16_t>(maxHitPoints));
    io(computerHero, absent, Padding<6>(), At<376>(), As<int16_t>(kills), As<int16_t>(deeds));
    io(As<int16_t>(spellsCast), Padding<2>(), At<384>(), unit, fallen, Padding<1>());
    io(As<int16_t>(manaPotions), As<int16_t>(healingPotions), As<int16_t>(derivedValues));
  }
};
static_assert(HasStoredSize<PlayerHeroRow>());

}  // namespace kv
