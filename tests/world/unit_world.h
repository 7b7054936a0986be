// A small battle for the rules of units: they are made as a creation message makes them, with a
// picture in the object grid, and their steps go through the real messages and animations.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/component.h"
#include "core/game_clock.h"
#include "data/object_removal.h"
#include "net/messages/creation.h"
#include "net/unit_arrival.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "support/bare_world.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/cell_geometry.h"
#include "world/orders/order_processing.h"
#include "world/units/unit_footprint.h"

namespace kv {

constexpr FourCc kFootman = "AHSX"_cc;
constexpr FourCc kOgre = "AHOX"_cc;  // Two tiles wide and high.
constexpr int kUnitWorldSize = 64;

inline UnitRecord FreshRecord() {
  return {
      .combat = 10, .speed = 10, .maxHitPoints = 100, .sightClass = 8, .hitPoints = 100, .size = 1};
}

// Stand, walk, attack, die and cast, each a few frames of one speck.
inline TestGraphic PlainGraphic(FourCc tag) {
  const auto sheet = [](SpriteAction action, int frames) {
    constexpr Size kCell{4, 4};
    IndexedPicture picture{{kCell.width * frames, kCell.height * 8},
                           Bytes(static_cast<std::size_t>(kCell.width * frames * kCell.height * 8),
                                 sprite_code::kTransparent)};
    picture.codes[static_cast<std::size_t>(2 * picture.size.width + 2)] = 230;
    return TestAction{
        action, {.frameCount = frames, .hotspot = {2, 2}, .frameSize = kCell}, MakeSheet(picture)};
  };
  return {tag,
          {sheet(SpriteAction::kStand, 2), sheet(SpriteAction::kWalk, 4),
           sheet(SpriteAction::kAttack, 4), sheet(SpriteAction::kDeath, 2),
           sheet(SpriteAction::kCast, 4)}};
}

inline ArmyType WalkingType(FourCc code) {
  ArmyType type = MakeArmyType(code);
  type.walkWeights.fill(1);
  return type;
}

class UnitWorld : public testing::Test {
 protected:
  UnitWorld() {
    types.AddArmy(WalkingType(kFootman));
    ArmyType ogre = WalkingType(kOgre);
    ogre.footprint = {.width = 2, .height = 2};
    types.AddArmy(ogre);
    Component<ObjectGrid>::Create(kUnitWorldSize);
    SetGameClock(10'000);
  }
  ~UnitWorld() override {
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      std::vector<LogicObjectBase*> objects;
      for (LogicObjectBase& object : ObjectsOf(player)) objects.push_back(&object);
      // Not every object that a message makes here has a picture.
      for (LogicObjectBase* object : objects) {
        RemoveObjectPair(object,
                         object->HasDisplayObject() ? &object->GetDisplayObject() : nullptr);
      }
    }
    Component<ObjectGrid>::Destroy();
  }

  // As a creation message makes one. Null when there is no room or no id for it.
  UnitLogicObject* Create(Cell cell, PlayerId owner = 0, FourCc code = kFootman,
                          const UnitRecord& record = FreshRecord()) {
    return PlaceNewUnit({.id = kAllocateId, .owner = owner, .code = code, .record = record}, cell);
  }

  // Battle frames of 25 ms until the unit rests, or the frames run out. Answers the cells that it
  // stepped on.
  std::vector<Cell> Walk(UnitLogicObject& unit, int frames = 4000) {
    std::vector<Cell> walked;
    for (; frames > 0; --frames) {
      if (unit.IsObjectIdle() && !unit.GetDisplayObject().animating) break;
      const Cell before = unit.GetObjectCell();
      SetGameClock(GetGameClock() + 25);
      TheObjectGrid().UpdateObjectGrid();
      const Cell after = unit.GetObjectCell();
      if (after != before) {
        EXPECT_LE(StepsBetween(before, after), 1);
        walked.push_back(after);
      }
    }
    return walked;
  }

  // Walks until the unit has set foot on so many cells.
  std::vector<Cell> WalkSteps(UnitLogicObject& unit, std::size_t steps, int frames = 4000) {
    std::vector<Cell> walked;
    for (; frames > 0 && walked.size() < steps; --frames) {
      const Cell before = unit.GetObjectCell();
      SetGameClock(GetGameClock() + 25);
      TheObjectGrid().UpdateObjectGrid();
      if (unit.GetObjectCell() != before) walked.push_back(unit.GetObjectCell());
    }
    return walked;
  }

  BareWorld world{kUnitWorldSize};
  TestArchives archives;
  TestDisplay display{world.Home()};
  TestTypes types;
  TestMapView view{kUnitWorldSize};
  TestSprites sprites{{PlainGraphic(kFootman), PlainGraphic(kOgre), PlainGraphic("AHPX"_cc),
                       PlainGraphic("AHBX"_cc)}};
};

}  // namespace kv
