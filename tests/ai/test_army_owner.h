// Answers for a computer side's armies in place of its strategic player, with a roster of the
// units that a test hands over.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "ai/ai_army_owner.h"
#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "world/objects/object_manager.h"

namespace kv {

class TestArmyOwner final : public AiArmyOwner {
 public:
  TestArmyOwner(PlayerId self, PlayerId enemy) : self_(self), enemy_(enemy) {}

  PlayerId GetAiPlayerSlot() const override { return self_; }
  PlayerId GetChosenEnemy() const override { return enemy_; }
  Cell GetAiStartPosition() const override { return GetSideSlot(self_).start; }
  bool IsAiHeroRetreating() const override { return false; }
  int GetResourceNeed(Resource) const override { return 50; }
  int ForcesNearObject(const LogicObjectBase&, bool) const override { return 0; }

  // Three steps or more from the building on the leader's side, on open ground.
  std::optional<Cell> FindApproachPoint(ObjectId building, int range,
                                        ObjectId leader) const override {
    const LogicObjectBase* target = FindObjectById(building);
    const LogicObjectBase* unit = FindObjectById(leader);
    if (target == nullptr || unit == nullptr || !HasMapView()) return std::nullopt;
    const Cell from = target->GetObjectCell();
    const Cell towards = unit->GetObjectCell();
    for (int steps = 3; steps < range; ++steps) {
      const Cell cell{from.x + std::clamp(towards.x - from.x, -steps, steps),
                      from.y + std::clamp(towards.y - from.y, -steps, steps)};
      if (TheMapView().IsTilePassable(cell)) return cell;
    }
    return std::nullopt;
  }

  std::vector<AiRosterUnit> ListRosterUnits() const override { return roster; }
  void SetRosterArmy(ObjectId unit, int army) override {
    for (AiRosterUnit& entry : roster) {
      if (entry.unit == unit) entry.army = army;
    }
  }

  std::vector<AiRosterUnit> roster;

 private:
  PlayerId self_;
  PlayerId enemy_;
};

}  // namespace kv
