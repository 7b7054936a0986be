// What the armies of a computer player ask of the player that owns them. The strategic player
// answers; a test can answer in its place.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"
#include "data/resources.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;

// One own unit as the owner's roster lists it.
struct AiRosterUnit {
  ObjectId unit = kNoObject;
  int army = -1;  // The manager's slot; -1 for none.
  bool hasJob = false;
};

class AiArmyOwner {
 public:
  virtual ~AiArmyOwner() = default;

  virtual PlayerId GetAiPlayerSlot() const = 0;
  virtual PlayerId GetChosenEnemy() const = 0;  // kNoPlayer while there is none.
  virtual Cell GetAiStartPosition() const = 0;
  virtual bool IsAiHeroRetreating() const = 0;
  // How much it needs each resource, in percent.
  virtual int GetResourceNeed(Resource resource) const = 0;

  // The strength of the hostile forces around the object.
  virtual int ForcesNearObject(const LogicObjectBase& object, bool onlyAttackers) const = 0;
  // Where a leader stands to win over the building: a cell at the edge of its range. None when no
  // cell fits.
  virtual std::optional<Cell> FindApproachPoint(ObjectId building, int range,
                                                ObjectId leader) const = 0;

  // In roster order.
  virtual std::vector<AiRosterUnit> ListRosterUnits() const = 0;
  virtual void SetRosterArmy(ObjectId unit, int army) = 0;
};

}  // namespace kv
