// Every selection and order that the player gives on the map is first a command.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "world/objects/selection.h"
#include "world/orders/unit_order.h"

namespace kv {

class LogicObjectBase;

enum class CommandKind : std::uint8_t {
  kNone,

  kSelect,
  kToggleSelect,
  kSelectInArea,
  kAddInArea,
  kSelectTypeInArea,
  kDeselect,
  kOpenProduction,
  kSelectAndOpenProfiles,
  kOpenProfiles,

  kMove,
  kAttackMove,
  kAttack,
  kAddRoutePoint,
  kFinishRoute,
  kGuard,
  kDesignateTarget,
  kSetRallyPoint,

  kPlaceBuilding,
  kBuildWallLine,
  kResumeBuilding,
  kWorkInMine,
  kGarrison,
  kBoardCarrier,  // No gesture gives it.

  kCastAtCell,
  kVisitSite,
  kVisitShop,
};

// Made and carried out within one event, so it may point at objects.
struct GameCommand {
  CommandKind kind = CommandKind::kNone;
  QueueMode queueing = QueueMode::kReplace;  // Shift appends, and Alt puts in front.
  bool keepTogether = false;                 // At the pace of the slowest.
  LogicObjectBase* object = nullptr;         // The one clicked, or the one that acts.
  LogicObjectBase* target = nullptr;         // The building or carrier that it acts on.
  Cell cell = kNoCell;
  Rect area;                             // In map pixels.
  AreaFilter filter = AreaFilter::kAll;  // Ctrl takes ground units, and Alt flyers.
};

// Does nothing when the selection or the objects do not suit the command.
void ExecuteGameCommand(const GameCommand& command);

}  // namespace kv
