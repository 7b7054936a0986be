// Every selection and order that the player gives on the map is first a command.
#pragma once

#include <cstdint>

#include "core/geometry.h"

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

// No modifier key, Shift and Alt.
enum class CommandQueueing : std::uint8_t { kReplace, kAppend, kInFront };

// No modifier key, Ctrl and Alt.
enum class AreaFilter : std::uint8_t { kAll, kGround, kFlying };

// Made and carried out within one event, so it may point at objects.
struct GameCommand {
  CommandKind kind = CommandKind::kNone;
  CommandQueueing queueing = CommandQueueing::kReplace;
  bool keepTogether = false;          // At the pace of the slowest.
  LogicObjectBase* object = nullptr;  // The one clicked, or the one that acts.
  LogicObjectBase* target = nullptr;  // The building or carrier that it acts on.
  Cell cell = kNoCell;
  Rect area;  // In map pixels.
  AreaFilter filter = AreaFilter::kAll;
};

// Does nothing when the selection or the objects do not suit the command.
void ExecuteGameCommand(const GameCommand& command);

}  // namespace kv
