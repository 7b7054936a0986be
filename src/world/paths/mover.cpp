#include "world/paths/mover.h"

namespace kv {

bool CanCrossTerrain(MovementKind kind, int terrain) {
  switch (terrain) {
    case terrain_kind::kVoid:
    case terrain_kind::kImpassable: return false;
    case terrain_kind::kLava:
    case terrain_kind::kRock: return kind == MovementKind::kFlying;
    case terrain_kind::kWater: return kind != MovementKind::kGround;
    default: return kind != MovementKind::kWater;
  }
}

}  // namespace kv
