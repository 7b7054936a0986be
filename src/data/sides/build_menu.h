// The entries of a build menu, and which of them the battle's rules allow.
#pragma once

#include <span>

#include "core/four_cc.h"
#include "data/object_cost.h"
#include "data/players.h"

namespace kv {

struct BuildMenuEntry {
  FourCc code;
  ObjectCost cost;
  bool enabled = true;
  bool cannotAfford = false;
  bool requirementMissing = false;
};

// With the type's own price, before any discount.
BuildMenuEntry FillBuildMenuEntry(FourCc code);
// Marks those that the player cannot make now.
void CheckBuildMenuEntries(PlayerId player, std::span<BuildMenuEntry> entries);

// The slot's level comes from the building table.
bool CanBuildInMenuSlot(PlayerId player, FourCc code, int techLevel, int slotLevel);
// From 0, which allows nothing, to 5, which allows everything.
int GetTechLevelLimit();

}  // namespace kv
