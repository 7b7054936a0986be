// The weighted count of what stands around a tile, on which every decision to use an ability rests.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "data/players.h"

namespace kv {

class LogicObjectBase;
class MapObjectBase;

// Whose objects count, seen from the asking player.
enum class CountSide : std::int8_t { kAll, kFriends, kEnemies };
// Effects only: the corpses and wrecks that the filters name, and no unit or building.
enum class CountKind : std::int8_t { kEffectsOnly = -1, kAny, kUnits, kBuildings };
enum class CountHealth : std::int8_t { kAny, kDead, kHurt, kUnhurt, kAlive };
enum class CountFilter : std::int8_t {
  kNone,
  kCasters,
  kAfflicted,  // Poisoned or diseased.
  kEvil,
  kFireAttack,
  kCorpses,
  kSites,
  kWrecks,
  kUnstanced,  // Not already under a state of mind.
  kOtherworldly,
};

struct ObjectCount {
  Cell centre;
  int radius = 0;
  PlayerId player = 0;
  CountSide side = CountSide::kAll;
  CountKind kind = CountKind::kAny;
  CountHealth health = CountHealth::kAny;
  CountFilter filter = CountFilter::kNone;
  int threshold = 1;              // The count stops as soon as it reaches this.
  bool neutralBuildings = false;  // Otherwise the neutral owner's buildings never count.
};

// A unit or building weighs a thirty-second of its maximum hit points, plus one; a corpse or a
// wreck weighs one. The last object counted goes to `last`.
int CountObjectsAround(const ObjectCount& count, MapObjectBase** last = nullptr);

}  // namespace kv
