// A small battle for the computer players' abilities: units with pictures in the object grid, on a
// machine that hosts, so that what is sent to the others is recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ability_handlers.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "support/fake_peer.h"
#include "world/unit_world.h"

namespace kv {

constexpr FourCc kFireMage = "AKNX"_cc;  // Pillar of fire, and for a computer zombies and storms.
constexpr FourCc kDruid = "AWJX"_cc;     // Entangles.
constexpr FourCc kNecromancer = "AUMX"_cc;

class AbilityWorld : public testing::Test {
 protected:
  static constexpr PlayerId kPerson = 0;
  static constexpr PlayerId kComputer = 1;

  AbilityWorld() {
    for (const FourCc code : {kFootman, kFireMage, kDruid, kNecromancer}) {
      types.AddArmy(WalkingType(code));
    }
    Component<ObjectGrid>::Create(kUnitWorldSize);
    SetGameClock(10'000);
    SetComputerPlayer(kComputer, true);
    EditSideSlot(kComputer).computerLevel = 4;
    SetAbilityUseObserver([this](const AbilityUse& use) { uses.push_back(use); });
    SeedRandom(12345, 678);
  }
  ~AbilityWorld() override {
    SetAbilityUseObserver(nullptr);
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      std::vector<LogicObjectBase*> objects;
      for (LogicObjectBase& object : ObjectsOf(player)) objects.push_back(&object);
      for (LogicObjectBase* object : objects) {
        if (object->HasDisplayObject()) RemoveObjectPair(object, &object->GetDisplayObject());
      }
    }
    Component<ObjectGrid>::Destroy();
  }

  // Hit points up to 31 weigh 1 in a count.
  UnitLogicObject& Add(Cell cell, PlayerId owner, FourCc code = kFootman, int hitPoints = 20,
                       int mana = 0) {
    UnitRecord record = FreshRecord();
    record.maxHitPoints = record.hitPoints = hitPoints;
    UnitLogicObject* unit =
        PlaceNewUnit({.id = kAllocateId, .owner = owner, .code = code, .record = record}, cell);
    EXPECT_NE(unit, nullptr);
    unit->mana.current = unit->mana.maximum = mana;
    return *unit;
  }

  std::vector<std::string> UsedHandlers() const {
    std::vector<std::string> names;
    for (const AbilityUse& use : uses) names.emplace_back(use.handler);
    return names;
  }

  FakeNetwork network{kHostMachine};
  BareWorld world{kUnitWorldSize};
  TestArchives archives;
  TestDisplay display{world.Home()};
  TestTypes types;
  TestMapView view{kUnitWorldSize};
  TestSprites sprites{{PlainGraphic(kFootman), PlainGraphic(kFireMage), PlainGraphic(kDruid),
                       PlainGraphic(kNecromancer)}};
  std::vector<AbilityUse> uses;
};

}  // namespace kv
