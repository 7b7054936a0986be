// Stepping through the production buildings by key.
#include "battle/input/selection_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "data/types/building_table.h"
#include "sprites/objects/building_map_object.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// The three types differ only in the flags of their table rows, so a wrong stop in the walk points
// to the flag that was misread.
constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kStable = "BSTB"_cc;  // Trains, but has no rally point.
constexpr FourCc kWall = "BWG0"_cc;    // Trains nothing.

class ProductionKeys : public UnitWorld {
 protected:
  // The copy into rallies is taken after productionRaces is filled, so the barracks can both train
  // and rally while the stable can only train. The wall is added without a row of its own.
  ProductionKeys() {
    BuildingTableRow trains;
    for (bool& on : trains.productionRaces) on = true;
    BuildingTableRow rallies = trains;
    for (bool& on : rallies.commandRaces) on = true;
    types.AddBuilding(MakeBuildingType(kBarracks), rallies);
    types.AddBuilding(MakeBuildingType(kStable), trains);
    types.AddBuilding(MakeBuildingType(kWall));
  }
  // This body runs before the members are destroyed, so the selection is cleared and the owner
  // lists are emptied while the buildings still exist.
  ~ProductionKeys() override {
    DeselectAll();
    for (Placed& place : placed) place.building.RemoveFromOwnerList();
  }

  // The building is set up with the display object beside it. Members are destroyed in reverse
  // order, so display has to stay declared first to outlive building.
  struct Placed {
    BuildingMapObject display;
    BuildingLogicObject building;
  };

  BuildingLogicObject& Place(FourCc code, Cell tile, PlayerId owner = 0) {
    placed.emplace_back();
    Placed& place = placed.back();
    place.display.code = code;
    place.display.tile = tile;
    BuildingRecord record;
    record.maxHitPoints = record.hitPoints = 500;
    EXPECT_TRUE(place.building.InitFromRecord(record, owner, place.display, kAllocateId));
    place.building.AddToOwnerList();
    return place.building;
  }

  // A deque does not move its elements when one is added at the end. The references that Place
  // returns therefore stay valid through later calls, which a growing vector would not promise.
  std::deque<Placed> placed;
};

TEST_F(ProductionKeys, TheKeysWalkRoundTheProductionBuildingsBothWays) {
  BuildingLogicObject& barracks = Place(kBarracks, {10, 10});
  Place(kWall, {14, 10});
  BuildingLogicObject& stable = Place(kStable, {18, 10});
  Place(kBarracks, {30, 30}, 1);  // Not the player's.

  SelectNextProductionBuilding(false);
  EXPECT_EQ(GetSelectionHead(), &barracks);
  SelectNextProductionBuilding(false);
  EXPECT_EQ(GetSelectionHead(), &stable);
  SelectNextProductionBuilding(false);
  EXPECT_EQ(GetSelectionHead(), &barracks);
  // Stepping back from the first building wraps round to the last.
  SelectPreviousProductionBuilding(false);
  EXPECT_EQ(GetSelectionHead(), &stable);

  // With the rally flag the stable is passed over, and a lone choice stays as it is.
  SelectNextProductionBuilding(true);
  EXPECT_EQ(GetSelectionHead(), &barracks);
  SelectNextProductionBuilding(true);
  EXPECT_EQ(GetSelectionHead(), &barracks);
}

}  // namespace
}  // namespace kv
