// All that lasts of a hero between battles, as the hero archive stores it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/enums.h"
#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/hero_specialities.h"
#include "data/items/item_slot.h"
#include "data/race.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_attribute.h"
#include "heroes/hero_class.h"
#include "heroes/retinue/retinue_slot.h"

namespace kv {

enum class HeroMode : std::int32_t { kNormal, kLostOnDeath };

enum class Achievement {
  kBattlesFought,
  kBattlesWon,
  kSpellsCast,
  kDragonsSlain,
  kTitansSlain,
  kHeroesSlain,
  kUnitsSlain,
  kQuestsCompleted,
};
inline constexpr int kAchievementCount = 8;

struct HeroSchoolEntry {
  std::int16_t level = 0;
  std::int16_t secondValue = 0;
  std::int16_t baseLevel = 0;

  constexpr bool operator==(const HeroSchoolEntry&) const = default;
  constexpr void Fields(auto& io) { io(level, secondValue, baseLevel); }
};

struct HeroRecord {
  static constexpr std::size_t kStoredSize = 4328;
  static constexpr int kVersion = 2;
  static constexpr int kPackSlots = 12;
  static constexpr int kHotkeyCount = 8;
  static constexpr int kNoHotkey = -1;

  int version = kVersion;
  bool temporary = false;  // Made for one game: never saved, and earns no experience.
  FixedText<20> fileName;  // The name, cleaned for use in paths.
  FixedText<20> name;
  std::array<std::uint8_t, 4> identity{};  // Tells it from a namesake that was lost for good.
  FixedText<19> passwordDigest;            // Empty when it has no password.
  HeroMode mode = HeroMode::kNormal;

  Race race = Race::kKnight;
  HeroClass heroClass = HeroClass::kWarrior;
  int portrait = 0;
  FourCc unitCode;  // The figure that stands for it in a battle.
  FourCc voiceCode;

  int level = 0;
  int experience = 0;
  int nextLevelExperience = 0;
  bool experienceLocked = false;
  bool levelUpPending = false;
  int attributePoints = 0;  // Not yet spent, like the next.
  int skillPoints = 0;
  int creationPoints = 0;
  HeroAttributes attributes{};
  std::array<HeroSkill, kHeroSkillCount> skills{};
  HeroSpecialities specialities;
  std::array<HeroSchoolEntry, 11> schools{};
  std::array<bool, 100> knownSpells{};
  std::array<int, kHotkeyCount> spellHotkeys{};  // Each a spell's number, or kNoHotkey.

  // By the race of the hero's side.
  PerRace<std::int16_t> battlesWon{};
  PerRace<std::int16_t> battlesBegun{};
  EnumArray<Achievement, int, kAchievementCount> achievements{};

  std::array<ItemSlot, kHeroItemSlots> items{};
  std::array<ItemSlot, kPackSlots> pack{};  // Left behind when the hero goes into battle.
  FixedText<22> retinueText;
  std::array<RetinueSlot, kRetinueSlotCount> retinue{};
  std::array<FormerUnitEntry, kFormerUnitCount> formerUnits{};

  // The identity as the register of lost heroes keeps it.
  std::uint32_t IdentityNumber() const;
  // Whether every number that indexes a table is in range.
  bool IsValid() const;

  constexpr bool operator==(const HeroRecord&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(version, temporary, Padding<3>(), fileName, name, As<int16_t>(race), As<int16_t>(heroClass));
    io(As<int16_t>(level), Padding<2>(), At<56>(), experience, nextLevelExperience, levelUpPending);
    io(passwordDigest, mode, As<int16_t>(portrait), Padding<2>(), At<92>(), unitCode, voiceCode);
    io(attributes, Padding<6>(), At<122>(), battlesWon, battlesBegun, Padding<66>(), skills);
    io(At<332>(), achievements, As<int16_t>(attributePoints), As<int16_t>(skillPoints));
    io(As<int16_t>(spellHotkeys), static_cast<std::uint8_t>(identity.size()), identity);
    io(Padding<19>(), At<408>(), schools, Padding<2>(), At<476>(), items, pack, Padding<2>());
    io(At<846>(), retinueText, retinue, formerUnits, Padding<192>(), At<4196>(), specialities);
    io(As<int16_t>(creationPoints), knownSpells, Padding<4>(), experienceLocked, Padding<1>());
  }
};
static_assert(HasStoredSize<HeroRecord>());

}  // namespace kv
