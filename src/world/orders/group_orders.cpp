// The buildings that one leader of the local player converts together, so that they stay marked
// while the conversion lasts.

#include "world/orders/group_orders.h"

#include <algorithm>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kChunkTag = "SGCL"_cc;

// Made anew with each battle, and read back with a saved one.
GroupOrderTable table;

void SetMembersMarked(const GroupOrderEntry& entry, bool marked) {
  // Members are looked up by id each time, so a building that has gone since it was recorded is
  // simply skipped.
  for (int i = 0; i < entry.memberCount; ++i) {
    if (BuildingLogicObject* member = FindBuildingById(entry.memberIds[i])) {
      SetConversionMark(*member, marked);
    }
  }
}

void EndEntry(GroupOrderEntry& entry) {
  entry.used = false;
  SetMembersMarked(entry, false);
}

bool IsLeaderConverting(const LogicObjectBase& leader) {
  if (const UnitLogicObject* unit = AsUnit(&leader)) return unit->conversion.running;
  if (const auto* building = ObjectAs<BuildingLogicObject>(&leader)) {
    return building->conversion.running;
  }
  return true;  // Only units and buildings lead; anything else is left to end by itself.
}

}  // namespace

void ClearGroupOrders() { table = {}; }

void AddGroupOrder(const LogicObjectBase& leader, std::span<BuildingLogicObject* const> members,
                   int radius) {
  const auto free = std::ranges::find(table, false, &GroupOrderEntry::used);
  if (free == table.end()) return;

  GroupOrderEntry entry{.used = true,
                        .leaderId = leader.GetObjectId(),
                        .leaderOwner = leader.GetObjectOwner(),
                        .leaderCell = leader.HasDisplayObject() ? leader.GetObjectCell() : kNoCell,
                        .radius = radius};
  for (BuildingLogicObject* member : members) {
    // Null members are passed over and those after the eighth are dropped. The id array has room
    // for more, but IsValid refuses a higher count when a table is read back.
    if (!member || entry.memberCount == kMaxConvertedTogether) continue;
    entry.memberIds[entry.memberCount] = member->GetObjectId();
    entry.memberOwners[entry.memberCount] = member->GetObjectOwner();
    ++entry.memberCount;
  }
  *free = entry;
  SetMembersMarked(entry, true);
}

void EndGroupOrder(ObjectId leader, PlayerId leaderOwner) {
  for (GroupOrderEntry& entry : table) {
    // Both id and owner must match the values recorded at the start. The loop does not stop at the
    // first match, so every entry of that leader ends.
    if (entry.used && entry.leaderId == leader && entry.leaderOwner == leaderOwner) EndEntry(entry);
  }
}

void ExpireGroupOrders() {
  // Leaders can only be looked up while the object manager exists; until then the entries are left
  // as they are.
  if (!HasObjectManager()) return;
  for (GroupOrderEntry& entry : table) {
    if (!entry.used) continue;
    const LogicObjectBase* leader = FindObjectById(entry.leaderId);
    // The missing leader is tested first, because IsLeaderConverting needs a real object.
    if (!leader || !IsLeaderConverting(*leader)) EndEntry(entry);
  }
}

bool IsTypeInGroupOrders(FourCc code) {
  if (!HasObjectManager()) return false;
  for (const GroupOrderEntry& entry : table) {
    if (!entry.used) continue;
    for (int i = 0; i < entry.memberCount; ++i) {
      const LogicObjectBase* member = FindObjectById(entry.memberIds[i]);
      // The code is compared only for members that still exist and have a display object.
      if (member && member->HasDisplayObject() && member->GetObjectCode() == code) return true;
    }
  }
  return false;
}

bool WriteGroupOrders(BinaryFile& file) { return WriteChunk(file, kChunkTag, table); }

bool ReadGroupOrders(BinaryFile& file) {
  // Cleared before anything can fail, so an absent chunk, a short read or a bad entry leaves an
  // empty table and not that of the battle before.
  ClearGroupOrders();
  if (!EnterChunk(file, kChunkTag)) return true;
  GroupOrderTable stored;
  if (!file.ReadRecord(stored)) return false;
  // The records are checked in a local copy, and a single invalid entry rejects them all, so the
  // live table never holds part of a bad chunk.
  if (!std::ranges::all_of(stored, &GroupOrderEntry::IsValid)) return false;
  table = stored;
  return true;
}

}  // namespace kv
