/*
 * Looks up in the item and set tables what the panels show of an item, and keeps no state of its
 * own. The set functions check the set's number through HasSet() before they touch the table.
 */
#include "panels/item_rules.h"

#include "data/items/item_slot.h"
#include "data/items/item_table.h"

namespace kv {
namespace {

bool HasSet(int set) { return set >= 0 && set < GetItemSetCount(); }

}  // namespace

int GetItemIconColumn(int item) { return GetItemRecord(item).iconColumn + 1; }

std::optional<Rect> GetItemGlintSource(int item, int frame) {
  constexpr Size kGlint{40, 46};
  if (!IsItem(item)) return std::nullopt;
  frame %= kItemGlintFrames;
  switch (GetItemRecord(item).rarity) {
    // Artifact frames lie in one row, set frames in two rows of four: frame 5 begins at x 592 for
    // an artifact, and at (668, 526) for a set item.
    case ItemRarity::kArtifact: return Rect::At({392 + 40 * frame, 669}, kGlint);
    case ItemRarity::kSet:
      return Rect::At({628 + 40 * (frame % 4), 480 + 46 * (frame / 4)}, kGlint);
    default: return std::nullopt;
  }
}

int GetItemRarityClass(int item) {
  return IsItem(item) ? static_cast<int>(GetItemRecord(item).rarity) : 0;
}

std::string GetItemDescriptionLine(int item, int power) {
  if (power < 0 || power >= ItemRecord::kMaxPowers) return {};
  return GetItemRecord(item).powers[power].text;
}

std::string GetItemSetName(int set) { return HasSet(set) ? GetItemSet(set).name : std::string(); }

std::string GetItemSetPowerText(int set) {
  return HasSet(set) ? GetItemSet(set).power.text : std::string();
}

int GetItemSetMemberCount(int set) {
  return HasSet(set) ? static_cast<int>(GetItemSet(set).items.size()) : 0;
}

int GetItemSetMember(int set, int member) {
  // An unknown set has a count of 0, so this check also keeps its number away from GetItemSet().
  if (member < 0 || member >= GetItemSetMemberCount(set)) return 0;
  return GetItemSet(set).items[member];
}

bool HasSquareItemPicture(int item) {
  const int row = GetItemIconRow(item);
  return row == 5 || row == 6 || row == 7 || row == 9 || row == 10;
}

}  // namespace kv
