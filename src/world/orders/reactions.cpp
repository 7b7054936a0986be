// What a unit does of its own accord: strikes back, looks round for enemies, or grazes.
#include "world/orders/reactions.h"

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_screen.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "world/combat/target_scan.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kHoldsGroundProfile = 1;  // A unit that stays put, even when hit.
constexpr int kWanderChance = 75;       // In per cent, of an idle critter's setting off.
constexpr int kStopChance = 1;          // Of a busy one's stopping.

// How often each kind of critter even thinks of moving; the others always do.
bool SkipsThisTurn(FourCc code) {
  if (code.IsAnyOf("ACGO"_cc, "ACPE"_cc)) return RollDice(1, 100) >= 10;
  if (code == "ACSH"_cc) return RollDice(1, 100) < 80;
  if (code == "ACCA"_cc) return RollDice(1, 100) < 87;
  return false;
}

}  // namespace

void ClearAutoTarget(UnitLogicObject& unit) { unit.autoTarget = {}; }

LogicObjectBase* OrderUnitAttackTarget(UnitLogicObject& unit, const CellRect& area,
                                       Reaction reaction) {
  if (GetBattleInputMode() != BattleInputMode::kPlaying || IsCritterUnit(unit)) return nullptr;
  const bool wasHit = std::exchange(unit.autoTarget.wasHit, false);
  if (unit.IsDying()) return nullptr;
  const RatedTarget found = FindBestTarget(unit.GetObjectOwner(), area, unit);
  unit.autoTarget.priority = found.priority;
  if (found.object != nullptr && unit.orders.StartsWith(OrderKind::kAttack) &&
      unit.orders.GetOrderQueueHead()->target == found.object) {
    return found.object;
  }
  if (found.object == nullptr) {
    if (unit.orders.IsEmpty() && wasHit && unit.aiState.profile != kHoldsGroundProfile) {
      OrderUnitWander(unit);
    }
    ClearAutoTarget(unit);
    return nullptr;
  }
  if (reaction == Reaction::kOnlyFind) return found.object;
  unit.autoTarget.owner = found.object->GetObjectOwner();
  unit.autoTarget.id = found.object->GetObjectId();
  if (reaction == Reaction::kRetreat) {
    OrderUnitRetreat(unit, *found.object);
  } else {
    IssueUnitTargetOrder(unit, *found.object, {.mode = OrderMode::kReplaceable, .automatic = true});
  }
  return found.object;
}

void WanderCritter(UnitLogicObject& critter) {
  if (GetGameMode() == GameMode::kTutorial || !HasPathGrid()) return;
  if (SkipsThisTurn(critter.GetObjectCode())) return;
  const int roll = RollDice(1, 100);
  if (critter.IsObjectIdle()) {
    if (roll > kWanderChance) return;
    const PathGrid& grid = ThePathGrid();
    const Cell goal{RollDice(1, grid.GetPathGridWidth() - 2),
                    RollDice(1, grid.GetPathGridHeight() - 2)};
    IssueUnitOrder(critter, goal);
  } else if (roll <= kStopChance) {
    DropUnitOrders(critter);
  }
}

void ReportUnitIdChange(UnitLogicObject& unit, ObjectId ward) {
  if (ward == unit.GetObjectId()) return;
  GetUnitAiProfileStore().AssignUnitAiProfile(unit.GetObjectId(), kDefenderProfile, ward);
}

}  // namespace kv
