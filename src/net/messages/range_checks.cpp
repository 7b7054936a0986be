// The range checks that are too long for a payload's own declaration, or that look at the battle.

#include <algorithm>
#include <span>

#include "battle/battle_state.h"
#include "core/files/folders.h"
#include "net/messages/creation.h"
#include "net/messages/hero_row.h"
#include "net/messages/items.h"
#include "net/messages/transformations.h"
#include "net/messages/triggers.h"
#include "world/placed_item_data.h"

namespace kv {
namespace {

bool IsMapPosition(Point position) {
  return position.x >= 0 && position.y >= 0 &&
         IsMapCell({position.x / kTileSize.width, position.y / kTileSize.height});
}

bool IsContainerSlot(ObjectId container, bool isChest, int slot) {
  if (isChest) return IsRegistryId(container) && slot >= 0 && slot < kChestSlots;
  return slot >= 0 && slot < kHeroItemSlots;
}

}  // namespace

bool IsMapCell(Cell cell) {
  const int size = TheBattle().mapSize > 0 ? TheBattle().mapSize : kMaxMapSize;
  return CellRect{0, 0, size, size}.Contains(cell);
}

// Only the host moves the cell onto the map, so before that it may lie anywhere.
bool CreateUnitMessage::IsValid() const {
  return (id == kNoObject || (IsRegistryId(id) && IsMapCell(cell))) && IsPlayer(owner) &&
         (rallyCell.x < 0 || rallyCell.y < 0 || IsMapCell(rallyCell));
}

// The unit goes to the nearest free cell, wherever it is asked for.
bool UnitCreationRequest::IsValid() const {
  return IsNewObjectId(id) && IsPlayer(owner) && record.IsValid();
}

bool BuildingCreationRequest::IsValid() const {
  return IsNewObjectId(id) && IsPlayer(owner) && IsMapPosition(position) && record.IsValid() &&
         action >= 0 && row >= 0 && frame >= 0;
}

bool GroupTransformMessage::IsValid() const {
  return IsPlayer(owner) && IsCountUpTo(count, kMaxUnits) &&
         std::ranges::all_of(std::span(entries).first(count), [](const Entry& entry) {
           return IsNewObjectId(entry.newUnit) && IsMapCell(entry.cell);
         });
}

bool PutItemMessage::IsValid() const {
  return IsContainerSlot(container, intoChest, slot) && IsCountUpTo(chestCount, kChestSlots) &&
         (!writeHeroRow || IsPlayer(heroRow));
}

bool EmptySlotMessage::IsValid() const {
  return IsContainerSlot(container, fromChest, slot) && chestCount <= kChestSlots;
}

bool ChestCountMessage::IsValid() const { return IsRegistryId(chest) && count <= kChestSlots; }

bool PlayerHeroRecordMessage::IsValid() const {
  return IsPlayer(side) && IsRace(row.race) && IsHeroClass(row.heroClass) && row.level >= 0;
}

// The name becomes part of a path.
bool TextBoxMessage::IsValid() const {
  const std::string_view name = textName;
  return IsPlayer(side) && IsBareFileName(name) && name.find(':') == name.npos &&
         name.find("..") == name.npos &&
         (!reportsClosing || (IsTriggerIndex(trigger) && IsTriggerActionIndex(action)));
}

}  // namespace kv
