// The chunks in which a scenario stores its objects. Positions are in world pixels.
#pragma once

#include <cstddef>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/unit_record.h"
#include "world/buildings/building_record.h"
#include "world/placed_item_data.h"

namespace kv {

struct ScenarioUnit {
  static constexpr FourCc kTag = "ARMH"_cc;
  static constexpr std::size_t kStoredSize = 152;

  FourCc code;
  PlayerId requester = kNeutralPlayer;  // So that only the host asks for the unit.
  Point position;
  UnitRecord record;

  constexpr void Fields(auto& io) { io(code, requester, position, record); }
};
static_assert(HasStoredSize<ScenarioUnit>());

// Map templates hold these too. Buildings and chests start with the same fields.
struct ScenarioScenery {
  static constexpr FourCc kTag = "FTRH"_cc;
  static constexpr std::size_t kStoredSize = 24;

  FourCc code;
  int action = 0;
  int row = 0;
  int frame = 0;
  Point position;

  constexpr void Fields(auto& io) { io(code, action, row, frame, position); }
};
static_assert(HasStoredSize<ScenarioScenery>());

struct ScenarioBuilding {
  static constexpr FourCc kTag = "BLDH"_cc;
  static constexpr std::size_t kStoredSize = 152;

  ScenarioScenery picture;
  BuildingRecord record;

  constexpr void Fields(auto& io) { io(picture, record); }
};
static_assert(HasStoredSize<ScenarioBuilding>());

struct ScenarioChest {
  static constexpr FourCc kTag = "ITMH"_cc;
  static constexpr std::size_t kStoredSize = 104;

  ScenarioScenery picture;
  PlacedItemData contents;

  constexpr void Fields(auto& io) { io(picture, contents); }
};
static_assert(HasStoredSize<ScenarioChest>());

struct ScenarioParticles {
  static constexpr FourCc kTag = "EFFH"_cc;
  static constexpr std::size_t kStoredSize = 28;

  FixedText<20> definition;
  Point position;

  constexpr void Fields(auto& io) { io(definition, position); }
};
static_assert(HasStoredSize<ScenarioParticles>());

}  // namespace kv
