// When the objects' rules run.
#include <algorithm>
#include <ranges>

#include "battle/battle_state.h"
#include "data/items/shops.h"
#include "data/spawners.h"
#include "heroes/spells/casting.h"
#include "net/creation.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/orders/group_orders.h"
#include "world/orders/order_processing.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kLogicPeriod = 1000;

}  // namespace

// The last player falls due exactly one period after `start`, the others at even steps before it.
// Multiplying before dividing keeps the rounding from adding up over the players. A start of zero
// makes everyone due on the first call.
void ObjectManager::ScheduleLogicTimes(int start) {
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    nextLogicTime_[player] = start == 0 ? 0 : start + (player + 1) * kLogicPeriod / kPlayerCount;
  }
}

void ObjectManager::UpdatePlayerLogic(int now) {
  ProcessCreationQueues();
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    // A hero in the list gets its update from the full pass, so the other branch skips nothing and
    // doubles nothing. A dead hero waits for the full pass.
    if (now >= nextLogicTime_[player]) {
      RunFullPass(player, now);
    } else if (UnitLogicObject* hero = GetHeroUnit(player); hero && hero->IsObjectAlive()) {
      hero->Update(now);
    }
  }
  UpdateManaRegenerationPercent(now);
  TickSpawnTimers(now);
  TickShops(now);
}

void ObjectManager::RunFullPass(PlayerId player, int now) {
  ResetReservedArmySize();

  // One object's update can take others off the list, as when a keep wins a building over.
  std::vector<LogicObjectBase*> objects;
  for (LogicObjectBase& object : ObjectsOf(player)) objects.push_back(&object);
  for (LogicObjectBase* object : objects) {
    // The copied pointer may be of an object that has since been unlisted or changed sides, so
    // both are checked again here.
    if (object->inOwnerList_ && object->owner_ == player) object->Update(now);
  }

  RefreshArmySize(player);
  if (IsLocalPlayer(player)) ExpireGroupOrders();
  // Counted from the time due, not from `now`: a pass due at 5000 but run at 5030 is followed by
  // one at 6000, so late frames cause no drift.
  nextLogicTime_[player] += kLogicPeriod;
}

bool ObjectManager::HasArmyRoom(PlayerId player, int amount) const {
  return reservedArmySize_ + amount <= GetArmyStrength(player).Room();
}

void ObjectManager::AddWaitingUnit(UnitLogicObject& unit) {
  if (unit.wait.listPlace >= 0) return;
  unit.wait.listPlace = static_cast<int>(waitingUnits_.size());
  waitingUnits_.push_back(&unit);
}

void ObjectManager::RemoveWaitingUnit(const UnitLogicObject& unit) {
  const int place = unit.wait.listPlace;
  if (place < 0) return;
  waitingUnits_[static_cast<std::size_t>(place)]->wait.listPlace = -1;
  waitingUnits_[static_cast<std::size_t>(place)] = nullptr;
  // In a list of five places the limit is 5 / 2 = 2, so the third gap closes them all.
  if (++waitingGaps_ > static_cast<int>(waitingUnits_.size()) / 2) CloseWaitingGaps();
}

void ObjectManager::CloseWaitingGaps() {
  std::erase(waitingUnits_, nullptr);
  waitingGaps_ = 0;
  for (std::size_t place = 0; place < waitingUnits_.size(); ++place) {
    waitingUnits_[place]->wait.listPlace = static_cast<int>(place);
  }
}

void ObjectManager::UpdateWaitingUnits() {
  // A unit's next step changes the list, so all are counted down before any takes one.
  std::vector<UnitLogicObject*> due;
  for (UnitLogicObject* unit : std::views::reverse(waitingUnits_)) {
    if (unit != nullptr && --unit->wait.counter == 0) due.push_back(unit);
  }
  for (UnitLogicObject* unit : due) {
    // The step of a unit earlier in `due` may have ended this one's wait or given it a new count.
    if (unit->wait.counter == 0 && unit->wait.listPlace >= 0) {
      EndUnitWait(*unit, AfterWait::kTakeStep);
    }
  }
}

}  // namespace kv
