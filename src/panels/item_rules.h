// What the player sees of an item: its picture, its class, its powers and its set. A number that
// the item table does not hold reads as no item, and a set that it does not hold as an empty one.
#pragma once

#include <optional>
#include <string>

#include "core/geometry.h"

namespace kv {

int GetItemIconColumn(int item);  // The frame of its picture: its column, plus one.
int GetItemRarityClass(int item);
std::string GetItemDescriptionLine(int item, int power);

std::string GetItemSetName(int set);
std::string GetItemSetPowerText(int set);
int GetItemSetMemberCount(int set);
int GetItemSetMember(int set, int member);

// Square pictures sit this much lower in a tall slot.
inline constexpr int kSquareItemDrop = 20;
bool HasSquareItemPicture(int item);

// Artifacts and set items sparkle in eight frames; others have no sparkle. The frames lie in the
// picture of the battle's marks, which both the inventory and the shop copy them from.
inline constexpr int kItemGlintFrames = 8;
std::optional<Rect> GetItemGlintSource(int item, int frame);

}  // namespace kv
