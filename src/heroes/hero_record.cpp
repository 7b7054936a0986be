/*
 * Tests a hero record's enum values and table numbers for range, and packs its identity bytes into
 * one integer.
 */
#include "heroes/hero_record.h"

#include <algorithm>

#include "data/items/item_table.h"

namespace kv {
namespace {

bool IsSoundSkill(const HeroSkill& skill) {
  return skill.type == BonusType::kNone || IsBonusType(skill.type);
}

bool IsSoundItem(const ItemSlot& slot) { return slot.item <= kMaxItems; }

bool IsSoundHeading(int heading) { return heading >= 0 && heading < kSkillHeadingCount; }

// A slot that is not in use passes whatever its unit holds, so leftovers there do not spoil the
// record.
constexpr auto kIsSoundVeteran = [](const auto& veteran) {
  return !veteran.inUse || (veteran.unit.IsValid() && veteran.unit.typeIndex >= 0);
};

}  // namespace

// The first byte is the lowest, so {1, 2, 0, 0} gives 1 + 2 * 256 = 513 on any machine.
std::uint32_t HeroRecord::IdentityNumber() const {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < identity.size(); ++i) number |= std::uint32_t{identity[i]} << (8 * i);
  return number;
}

bool HeroRecord::IsValid() const {
  using std::ranges::all_of;
  return IsRace(race) && IsHeroClass(heroClass) && all_of(skills, IsSoundSkill) &&
         all_of(items, IsSoundItem) && all_of(pack, IsSoundItem) &&
         all_of(specialities.headings, IsSoundHeading) && all_of(retinue, kIsSoundVeteran) &&
         all_of(formerUnits, kIsSoundVeteran);
}

}  // namespace kv
