/*
 * Holds the one item table in memory and answers questions about items and sets from it.
 * SetItemTable replaces it whole, and the getters go through GetItemRecord and GetItemSet, which
 * give a blank row for a bad number, so callers need not check first. Items are numbered from 1
 * but sets from 0. The random draws filter by rarity and let the weights decide among what is
 * left.
 */
#include "data/items/item_table.h"

#include <algorithm>
#include <utility>

#include "core/dice.h"
#include "data/code_table.h"
#include "data/weighted_draw.h"

namespace kv {
namespace {

constexpr int kSpecialItemOdds = 200;

ItemTable table;

const ItemPower& PowerOf(int item, int power) {
  // Static, because the function returns a reference that has to outlive the call.
  static const ItemPower kNoPower;
  return power >= 0 && power < ItemRecord::kMaxPowers ? GetItemRecord(item).powers[power]
                                                      : kNoPower;
}

bool IsAllowed(ItemRarity rarity, AllowedRarities allowed) {
  switch (rarity) {
    case ItemRarity::kMinor: return allowed.minor;
    case ItemRarity::kLesser: return allowed.lesser;
    case ItemRarity::kGreater: return allowed.greater;
    case ItemRarity::kArtifact: return allowed.artifact;
    case ItemRarity::kSet: return allowed.set;
    case ItemRarity::kCursed: break;
  }
  return false;
}

bool RollsLucky() { return RollDice(1, kSpecialItemOdds) == 1; }

}  // namespace

// References into the earlier rows must not be kept across this call.
void SetItemTable(ItemTable items) { table = std::move(items); }

int GetItemCount() { return static_cast<int>(table.items.size()); }
bool IsItem(int item) { return item >= 1 && item <= GetItemCount(); }

const ItemRecord& GetItemRecord(int item) { return RowOrBlank(table.items, item - 1); }
std::string GetItemName(int item) { return GetItemRecord(item).name; }
std::string GetItemDescriptionText(int item) { return GetItemRecord(item).description; }
int GetItemValue(int item) { return GetItemRecord(item).value; }
int GetItemIconRow(int item) { return GetItemRecord(item).iconRow; }
int GetItemPowerCount(int item) { return GetItemRecord(item).powerCount; }
bool IsSetItem(int item) { return GetItemRecord(item).setNumber > 0; }

EffectKind GetItemEffectKind(int item, int power) { return PowerOf(item, power).kind; }
int GetItemEffectValue(int item, int power) { return PowerOf(item, power).value; }
int GetItemEffectExtra(int item, int power) { return PowerOf(item, power).level; }
int GetItemEffectChance(int item, int power) { return PowerOf(item, power).chance; }

// Stops at the first match, where SumPlayerItemBonusPair adds up all of them. A result of 0 can
// mean no such power or a level of 0.
int GetItemEffectLevel(int item, EffectKind kind, int value) {
  for (const ItemPower& power : GetItemRecord(item).powers) {
    if (power.kind == kind && power.value == value) return power.level;
  }
  return 0;
}

int GetItemSlotFirstEffectValue(const ItemSlot& slot) { return GetItemEffectValue(slot.item, 0); }

int GetItemSetCount() { return static_cast<int>(table.sets.size()); }
const ItemSet& GetItemSet(int set) { return RowOrBlank(table.sets, set); }
EffectKind GetItemSetEffectKind(int set) { return GetItemSet(set).power.kind; }
int GetItemSetEffectValue(int set) { return GetItemSet(set).power.value; }
int GetItemSetEffectExtra(int set) { return GetItemSet(set).power.level; }

// The lowest index wins: an item listed in sets 0 and 2 yields 0 here, while the loader leaves 3
// in its setNumber, for the later set.
std::optional<int> FindItemSetOfItem(int item) {
  for (int set = 0; set < GetItemSetCount(); ++set) {
    if (std::ranges::count(table.sets[set].items, item) > 0) return set;
  }
  return std::nullopt;
}

int PickRandomItem(AllowedRarities allowed) {
  return DrawByWeight(table.items,
                      [&](const ItemRecord& item) { return IsAllowed(item.rarity, allowed); });
}

// The dice are rolled even when their luck cannot count.
ItemSlot RollRandomItem(bool better, bool special) {
  // RollsLucky stands before the flags because && would otherwise skip its die. A special roll
  // wins 1 time in 200; if it misses and better is set, the second try brings the chance to about
  // 1 in 100.
  if (RollsLucky() && special) return DrawSpecialItem();
  if (RollsLucky() && special && better) return DrawSpecialItem();
  return InitItemSlot(
      PickRandomItem({.minor = true, .lesser = true, .greater = better, .artifact = better}));
}

ItemSlot DrawSpecialItem() { return InitItemSlot(PickRandomItem({.artifact = true, .set = true})); }

}  // namespace kv
