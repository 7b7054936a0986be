// How units and buildings come into being, under the same id on every machine.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

struct BuildingCreationRequest;
struct BuildingRecord;
struct CreateUnitMessage;
struct UnitCreationRequest;
struct UnitRecord;

struct UnitRequestOptions {
  PlayerId researchPlayer = kNoPlayer;  // Whose training adds experience; none for the owner's.
  bool broughtAlong = false;            // In a retinue or with the scenario, rather than trained.
  int retinueIndex = -1;
  bool statsFromType = false;  // Replaces the record's, unless it is marked as having its own.
};

struct BuildingRequestOptions {
  int action = 0;  // The picture that it starts with.
  int row = 0;
  int frame = 0;
  bool keepStats = false;  // Otherwise the type's replace the record's, unless it has its own.
};

// The record names the owner, and the position is in world pixels. The object appears at the next
// logic tick, unless the host finds no id or no room for it. A tower or a wall takes the form that
// its owner's race builds.
void RequestCreateUnit(FourCc code, Point position, const UnitRecord& record,
                       const UnitRequestOptions& options = {});
void RequestCreateBuilding(FourCc code, Point position, const BuildingRecord& record,
                           const BuildingRequestOptions& options = {});

// Creates what has been requested: buildings before units, and the newest first.
void ProcessCreationQueues();
// A step that comes for a unit whose creation still waits here moves where it will appear, as the
// step would have moved it. False when no creation of that id waits.
bool MoveQueuedUnit(ObjectId unit, Cell cell);
// A step that comes for a unit that this machine has not yet heard of at all is kept, the newest
// for each unit, until its creation message or the host's record of it comes: it appears where
// the step led. The record may be older than the step, and the step is all that this machine
// would hear of the walk; what the owner says after it still comes, and puts the unit right.
void HoldStepOfUnknownUnit(ObjectId unit, Cell cell);
// Where the held step of the unit led, once: the unit is being made.
std::optional<Cell> TakeHeldStep(ObjectId unit);
// Holds the ground of the buildings that are still queued.
void BlockPendingPlacementCells();
// When the battle's world is deleted.
void ClearCreationQueues();

void HandleCreateUnitRequest(const UnitCreationRequest& request);
void HandleCreateBuildingRequest(const BuildingCreationRequest& request);

// Creates the unit at once. Transformations call this directly, on every machine.
void HandleCreateUnitMessage(const CreateUnitMessage& message);

}  // namespace kv
