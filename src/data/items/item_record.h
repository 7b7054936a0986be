// What an item is and does, alone and as part of a set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/four_cc.h"
#include "data/effect_kind.h"

namespace kv {

enum class ItemRarity : std::int32_t { kCursed, kMinor, kLesser, kGreater, kArtifact, kSet };

// For kHeroSkill the value is a BonusType, and for kCastSpell a SpellId.
struct ItemPower {
  EffectKind kind = EffectKind::kEmpty;
  int value = 0;
  int level = 0;
  int chance = 0;  // In percent.
  std::string text;
};

struct ItemRecord {
  static constexpr int kMaxPowers = 3;
  static constexpr FourCc kSprite = "IDLG"_cc;  // Every icon is cut from it.

  std::string name;
  std::string description;
  int iconRow = 0;  // Also says where the item is worn.
  int iconColumn = 0;
  int powerCount = 0;
  std::array<ItemPower, kMaxPowers> powers;
  int value = 0;   // The base of its price.
  int weight = 0;  // In random draws; 0 or less is never drawn.
  ItemRarity rarity = ItemRarity::kMinor;
  int setNumber = 0;  // One more than the set's index; 0 for none.
};

// Gives its power to a hero who wears all of it.
struct ItemSet {
  static constexpr int kMaxItems = 7;

  std::string name;
  ItemPower power;
  std::vector<int> items;
};

}  // namespace kv
