// A small battle for the rules of units: its units have both halves, and walk when told to.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "sprites/objects/unit_map_object.h"
#include "support/bare_world.h"
#include "support/test_types.h"
#include "world/cell_geometry.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_pools.h"
#include "world/orders/order_processing.h"
#include "world/units/unit_footprint.h"

namespace kv {

constexpr FourCc kFootman = "AHSX"_cc;
constexpr FourCc kOgre = "AHOX"_cc;  // Two tiles wide and high.

inline UnitRecord FreshRecord() {
  return {
      .combat = 10, .speed = 10, .maxHitPoints = 100, .sightClass = 8, .hitPoints = 100, .size = 1};
}

class UnitWorld : public testing::Test {
 protected:
  UnitWorld() {
    types.AddArmy(MakeArmyType(kFootman));
    ArmyType ogre = MakeArmyType(kOgre);
    ogre.footprint = {.width = 2, .height = 2};
    types.AddArmy(ogre);
  }
  ~UnitWorld() override {
    TheObjectManager().DestroyAllObjects();
    for (MapObjectBase* picture : pictures) ReleaseDisplayObject(*picture);
  }

  // As a creation message makes one: both halves from their pools, placed, listed and marked.
  UnitLogicObject* Create(Cell cell, PlayerId owner = 0, FourCc code = kFootman,
                          const UnitRecord& record = FreshRecord()) {
    UnitMapObject* picture = AllocUnitDisplayObject({.code = code});
    if (picture == nullptr) return nullptr;
    picture->code = code;  // Whatever its own initialiser does, this much the rules rely on.
    UnitLogicObject* unit = AllocUnitLogicObject(record, owner, *picture, kAllocateId);
    if (unit == nullptr) {
      ReleaseDisplayObject(*picture);
      return nullptr;
    }
    pictures.push_back(picture);
    picture->SetDisplayTile(cell);
    unit->AddToOwnerList();
    unit->MarkFootprint();
    return unit;
  }

  // Does what the step message does on every machine, and then what the end of the walk does.
  // Answers the cells walked.
  std::vector<Cell> Walk(UnitLogicObject& unit, int steps = 500) {
    std::vector<Cell> walked;
    for (; steps > 0 && unit.GetObjectState() == ObjectState::kBusy; --steps) {
      if (unit.wait.waiting) {
        TheObjectManager().UpdateWaitingUnits();
        continue;
      }
      EXPECT_EQ(unit.currentStep.kind, OrderKind::kMove);
      const Cell next = unit.currentStep.cell;
      EXPECT_LE(StepsBetween(unit.GetObjectCell(), next), 1);
      ClearUnitFootprint(unit);
      unit.GetDisplayObject().SetDisplayTile(next);
      unit.MarkFootprint();
      walked.push_back(next);
      StepUnitOrders(unit, SpriteAction::kWalk);
    }
    return walked;
  }

  BareWorld world{64};
  TestTypes types;
  std::vector<MapObjectBase*> pictures;
};

}  // namespace kv
