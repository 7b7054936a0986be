// The army manager of a strategic computer player, and the answers that the player gives it.
#include <memory>

#include "ai/ai_army_manager.h"
#include "ai/ai_army_owner.h"
#include "ai/strategic_player.h"

namespace kv {
namespace {

// Lets the army manager question a strategic player through the AiArmyOwner interface. Queries are
// passed straight on to the player, and the one change that comes back is a unit's army number in
// the roster. The functions below create, run and delete the manager.
class StrategicArmyOwner final : public AiArmyOwner {
 public:
  explicit StrategicArmyOwner(StrategicAiPlayer& player) : player_(player) {}

  PlayerId GetAiPlayerSlot() const override { return player_.GetPlayer(); }
  PlayerId GetChosenEnemy() const override { return player_.GetEnemy(); }
  Cell GetAiStartPosition() const override { return player_.GetStart(); }
  bool IsAiHeroRetreating() const override { return player_.IsHeroRetreating(); }
  int GetResourceNeed(Resource resource) const override {
    return player_.GetResourceNeed(resource);
  }
  int ForcesNearObject(const LogicObjectBase& object, bool onlyAttackers) const override {
    return player_.ForcesNearObject(object, onlyAttackers);
  }
  std::optional<Cell> FindApproachPoint(ObjectId building, int range,
                                        ObjectId leader) const override {
    return player_.FindApproachPoint(building, range, leader);
  }

  // Returns copies, so the manager can change armies while it walks the list. The flag tells that
  // the unit has a job.
  std::vector<AiRosterUnit> ListRosterUnits() const override {
    std::vector<AiRosterUnit> units;
    for (const RosterNode& node : player_.GetRoster()) {
      units.push_back({node.objectId, node.army, node.job != nullptr});
    }
    return units;
  }
  // An id that is no longer in the roster changes nothing.
  void SetRosterArmy(ObjectId unit, int army) override {
    for (RosterNode& node : player_.GetRoster()) {
      if (node.objectId == unit) node.army = army;
    }
  }

 private:
  // Not owned; the player must outlive the manager that holds this object.
  StrategicAiPlayer& player_;
};

}  // namespace

void AiArmyManagerDeleter::operator()(AiArmyManager* manager) const { delete manager; }

// Called from the player's constructor before its want tables are filled, so the adapter only
// stores the reference.
AiArmyManagerPtr CreateAiArmyManager(StrategicAiPlayer& owner) {
  return AiArmyManagerPtr(new AiArmyManager(std::make_unique<StrategicArmyOwner>(owner)));
}

void UpdateAiArmyManager(AiArmyManager& manager) { manager.UpdateAiArmyManager(); }

void RemoveUnitFromArmy(AiArmyManager& manager, int army, ObjectId unit) {
  manager.RemoveUnitFromArmy(army, unit);
}

}  // namespace kv
