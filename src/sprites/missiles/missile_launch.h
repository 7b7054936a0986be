// Who shoots what. The target is given beside it.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "sprites/objects/map_object_start.h"

namespace kv {

class MapObjectBase;

struct MissileLaunch {
  FourCc graphic;
  FourCc flightCode;  // None: it flies as its graphic does.
  MapObjectBase* shooter = nullptr;
  std::optional<Cell> from;    // In place of a shooter.
  PlayerId owner = kNoPlayer;  // Of a shot from a cell at a cell. Nobody's strikes every side.
  int range = 0;               // In tiles.
  int id = kNextDisplayId;
};

}  // namespace kv
