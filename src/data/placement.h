// Where new things find room, and how a side gets its hero and its first orders.
#pragma once

#include <array>
#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "data/types/army_type.h"
#include "heroes/hero_attribute.h"
#include "world/object_id.h"

namespace kv {

// The nearest free cell, from the nearest one on the map. The size is the footprint's.
std::optional<Cell> FindFreeMapSpot(Cell near, MovementKind movement = MovementKind::kGround,
                                    int size = 1);

// On the machine that runs the player: fills its hero row, and requests its hero's unit.
void PlaceHeroForBattle(PlayerId player);
// The seven values that a hero's attributes give its row.
std::array<int, 7> DeriveHeroValues(const HeroAttributes& attributes);

// Spoken to the local player when its army has no room for a finished unit.
inline constexpr int kArmyFullJingle = 0;
void PlayPlayerEventJingle(int value);

// At once when the building is idle, and otherwise after its other work.
void QueueBuildingProduction(PlayerId owner, ObjectId building, FourCc code);

}  // namespace kv
