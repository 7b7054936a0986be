// A path grid and an object manager, for rules that need no picture. Its objects have no display
// half, and so know neither their code nor their cell.
#pragma once

#include <memory>
#include <vector>

#include "support/scratch_home.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {

// Players 0 and 1 take part, and are enemies.
class BareWorld {
 public:
  explicit BareWorld(int mapSize = 64);
  BareWorld(const BareWorld&) = delete;
  ~BareWorld();

  void SetTerrain(const CellRect& area, int terrainKind);

  // Registered, listed with its owner, and standing on the area.
  template <class T>
  T& Add(const CellRect& area = {}, PlayerId owner = kNeutralPlayer) {
    objects_.push_back(std::make_unique<T>());
    Enter(*objects_.back(), area, owner);
    return static_cast<T&>(*objects_.back());
  }
  void Lift(LogicObjectBase& object, const CellRect& area);

  // Gives the object a display half that holds only its code and its tile, for rules that ask
  // where an object is. It draws nothing and is in no grid.
  void Show(LogicObjectBase& object, Cell tile, FourCc code = {});

  void PassRealTime(int milliseconds) { home_.Machine().AdvanceClock(milliseconds); }
  ScratchHome& Home() { return home_; }  // For a display or archives of the test's own.

 private:
  void Enter(LogicObjectBase& object, const CellRect& area, PlayerId owner);

  ScratchHome home_;
  std::vector<std::unique_ptr<MapObjectBase>> pictures_;  // Outlive the objects that show them.
  std::vector<std::unique_ptr<LogicObjectBase>> objects_;
};

}  // namespace kv
