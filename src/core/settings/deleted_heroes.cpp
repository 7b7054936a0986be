/*
 * Keeps two marks in the settings store, each made of a hero's identifier and two checks of the
 * name. A lookup builds the mark of the hero in question and compares it with both slots.
 * Remembering a hero shifts the latest mark to the earlier slot, so the oldest one drops out.
 */
#include "core/settings/deleted_heroes.h"

#include "core/settings/settings_group.h"
#include "core/text/format.h"

namespace kv {
namespace {

constexpr int kLatestSlot = 0;
constexpr int kEarlierSlot = 1;

struct HeroMark {
  std::uint32_t nameSum = 0;
  std::uint32_t identifier = 0;
  std::uint32_t nameXor = 0;

  static HeroMark Of(std::string_view name, std::uint32_t identifier) {
    HeroMark mark{.identifier = identifier};
    // Letters count as signed, so bytes from 0x80 up add negative numbers, modulo 2^32. "AB" gives
    // the sum 131 and the xor 3.
    for (const signed char letter : name) {
      mark.nameSum += letter;
      mark.nameXor ^= letter;
    }
    return mark;
  }

  // An empty slot must not match a hero whose name happens to cancel out.
  bool Matches(const HeroMark& hero) const {
    // The identifier must agree, but one of the two name checks is enough.
    return *this != HeroMark() && identifier == hero.identifier &&
           (nameSum == hero.nameSum || nameXor == hero.nameXor);
  }

  void ForEachValue(int slot, auto each) {
    each(Format("LIMHK%d_A", slot), nameSum);
    each(Format("LIMHK%d_N", slot), identifier);
    each(Format("LIMHK%d_X", slot), nameXor);
  }

  bool operator==(const HeroMark&) const = default;
};

// Creates the slot's values where they are missing.
HeroMark ReadSlot(RegistryKey& key, int slot) {
  HeroMark mark;
  mark.ForEachValue(slot, [&](std::string_view name, std::uint32_t& value) {
    if (key.GetRegistryValueType(name) == SettingType::kNone) key.WriteRegistryDword(name, 0);
    value = key.ReadRegistryInt(name, 0);
  });
  return mark;
}

void WriteSlot(RegistryKey& key, int slot, HeroMark mark) {
  mark.ForEachValue(slot, [&](std::string_view name, std::uint32_t value) {
    key.WriteRegistryDword(name, value);
  });
}

}  // namespace

bool IsDeletedHero(std::string_view name, std::uint32_t identifier) {
  SettingsGroup settings("");
  const HeroMark hero = HeroMark::Of(name, identifier);
  const HeroMark latest = ReadSlot(settings.Key(), kLatestSlot);
  const HeroMark earlier = ReadSlot(settings.Key(), kEarlierSlot);
  return latest.Matches(hero) || earlier.Matches(hero);
}

void RememberDeletedHero(std::string_view name, std::uint32_t identifier) {
  // Without this, a repeat of the latest hero would fill both slots and push the other hero out.
  if (IsDeletedHero(name, identifier)) return;
  SettingsGroup settings("");
  // The copy comes first, since the next line overwrites the latest slot.
  WriteSlot(settings.Key(), kEarlierSlot, ReadSlot(settings.Key(), kLatestSlot));
  WriteSlot(settings.Key(), kLatestSlot, HeroMark::Of(name, identifier));
}

}  // namespace kv
