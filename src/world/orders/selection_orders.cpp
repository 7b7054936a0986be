// Orders for the whole selection: each member gets its own order, and a group sent to a point
// takes its stand there in its leader's formation.

#include "world/orders/selection_orders.h"

#include <algorithm>
#include <cstdlib>

#include "core/dice.h"
#include "data/types/type_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/towers.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// A group only waits for its slowest when one of them is slower than this.
constexpr int kKeepTogetherSpeed = 50;

// The head's kind stands for the whole selection: the group commands below do nothing unless a
// unit leads it.
bool HeadIsUnit() { return AsUnit(GetSelectionHead()) != nullptr; }

// Starts at the limit, so only a member below 50 can lower it. Speeds 60, 45 and 30 give 30 for
// all; 60 and 50 give kOwnSpeed, and each goes at its own pace.
int CommonSpeed(bool keepTogether) {
  if (!keepTogether) return kOwnSpeed;
  int slowest = kKeepTogetherSpeed;
  for (const UnitLogicObject& unit : SelectedUnits()) {
    slowest = std::min(slowest, GetUnitSpeed(unit, StatKind::kEffective));
  }
  return slowest < kKeepTogetherSpeed ? slowest : kOwnSpeed;
}

// The average cell of the members that have a display object, rounded towards zero: (3,4) and
// (6,5) sum to (9,9) and give (4,4). With nobody placed it returns kNoCell, which also avoids
// dividing by zero.
Cell GroupCentre(std::span<UnitLogicObject* const> members) {
  Cell sum{0, 0};
  int placed = 0;
  for (const UnitLogicObject* unit : members) {
    if (!unit->HasDisplayObject()) continue;
    sum = sum + unit->GetObjectCell();
    ++placed;
  }
  if (placed == 0) return kNoCell;
  return {sum.x / placed, sum.y / placed};
}

// Shooters go to the rear slots, and of them the weakest first.
std::vector<UnitLogicObject*> InSlotOrder(std::vector<UnitLogicObject*> members) {
  // Stable, so members equal in both range and combat keep the selection's order. Ranges 1, 6, 6
  // with combat 5, 9, 4 come out as 6/4, 6/9, 1/5.
  std::ranges::stable_sort(members, [](const UnitLogicObject* a, const UnitLogicObject* b) {
    if (a->record.attack.range != b->record.attack.range) {
      return a->record.attack.range > b->record.attack.range;
    }
    return a->record.combat < b->record.combat;
  });
  return members;
}

std::vector<UnitLogicObject*> SelectedUnitList() {
  std::vector<UnitLogicObject*> members;
  for (UnitLogicObject& unit : SelectedUnits()) members.push_back(&unit);
  return members;
}

// Anything that isn't a flying unit, buildings included, counts as a ground target.
bool TowerCanAim(const BuildingLogicObject& tower, const LogicObjectBase& target) {
  const AttackTargets targets = tower.GetType().targets;
  const UnitLogicObject* unit = AsUnit(&target);
  if (unit && unit->IsFlying()) return ReachesAir(targets);
  return ReachesGround(targets);
}

// Each waypoint of a member away from the head is shaken a little, the more the further back.
int RollScatter(int position) {
  // The head keeps the exact waypoint. Positions 1 to 8 move by -1 to 1, 9 to 21 by -2 to 2, and
  // those behind by -3 to 3.
  if (position <= 0) return 0;
  if (position <= 8) return RollDice(1, 3) - 2;
  if (position <= 21) return RollDice(1, 5) - 3;
  return RollDice(1, 7) - 4;
}

}  // namespace

std::vector<Cell> PlaceGroupInFormation(std::span<UnitLogicObject* const> members,
                                        const UnitLogicObject& leader, Cell target) {
  // Filled with the target first, so a member left without a slot still gets a cell to go to.
  std::vector<Cell> cells(members.size(), target);
  const std::vector<Cell> slots = ComputeFormationPositions(
      leader.formation, leader.formationFacing, std::ssize(members), target);
  const std::vector<UnitLogicObject*> ordered = InSlotOrder({members.begin(), members.end()});
  for (std::size_t slot = 0; slot < ordered.size() && slot < slots.size(); ++slot) {
    // Slots are dealt in sorted order, but the result follows the members' order, so each one's
    // index is looked up again.
    const auto at = std::ranges::find(members, ordered[slot]);
    cells[at - members.begin()] = slots[slot];
  }
  return cells;
}

void OrderSelectionToPoint(Cell target, bool keepTogether, QueueMode queueMode, OrderMode mode) {
  if (!HasObjectManager() || !HeadIsUnit()) return;
  UnitLogicObject* leader = PickBestSelectedUnit();
  if (!leader) return;
  const std::vector<UnitLogicObject*> members = SelectedUnitList();

  // Turns the group towards the target, seen from its centre, before any cells are worked out.
  // With no member placed, or no direction found, the old facing stays.
  if (const Cell centre = GroupCentre(members); centre != kNoCell) {
    const std::optional<FormationFacing> facing =
        GetTurnDirection({target.x - centre.x, target.y - centre.y}, leader->formationFacing);
    // Has to come before PlaceGroupInFormation, which reads the facing from the leader. It also
    // gives the other members the leader's formation.
    if (facing) SetGroupFormation(leader->formation, *facing);
  }

  // Runs parallel to members: cells[i] belongs to members[i] in the loop below.
  const std::vector<Cell> cells = PlaceGroupInFormation(members, *leader, target);
  const OrderOptions options{
      .speed = CommonSpeed(keepTogether), .mode = mode, .queueMode = queueMode};
  for (std::size_t i = 0; i < members.size(); ++i) {
    (void)IssueUnitOrder(*members[i], cells[i], options);
  }
}

void OrderSelectionAttack(LogicObjectBase& target, bool keepTogether, QueueMode queueMode) {
  if (!HasObjectManager()) return;
  LogicObjectBase* head = GetSelectionHead();
  if (BuildingLogicObject* tower = ObjectAs<BuildingLogicObject>(head)) {
    // Only the tower at the head is served, and the command ends here even if it can't reach the
    // target. Speed and queue mode play no part.
    if (TowerCanAim(*tower, target)) PinTowerTarget(*tower, target);
    return;
  }
  if (!AsUnit(head)) return;
  const OrderOptions options{.speed = CommonSpeed(keepTogether), .queueMode = queueMode};
  for (UnitLogicObject& unit : SelectedUnits()) (void)IssueUnitTargetOrder(unit, target, options);
}

void OrderSelectionPatrol(std::span<const Cell> waypoints) {
  if (!HasObjectManager() || !HeadIsUnit()) return;
  int position = 0;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // A copy for each unit, so that one member's scatter doesn't add to the next one's.
    std::vector<Cell> route(waypoints.begin(), waypoints.end());
    for (Cell& cell : route) {
      // The two axes are rolled separately, and nothing here keeps the result on the map.
      cell.x += RollScatter(position);
      cell.y += RollScatter(position);
    }
    (void)SetUnitPatrolRoute(unit, route);
    ++position;
  }
}

// Only stores the values and sends nobody anywhere; they show in the cells chosen by a later order
// to a point.
void SetGroupFormation(Formation formation, FormationFacing facing) {
  if (!HasObjectManager() || !HeadIsUnit()) return;
  for (UnitLogicObject& unit : SelectedUnits()) {
    unit.formation = formation;
    unit.formationFacing = facing;
  }
}

void StepGroupFormation(bool forward) {
  if (!HasObjectManager() || !HeadIsUnit()) return;
  // Each member is stepped separately, without first being brought to a common formation.
  for (UnitLogicObject& unit : SelectedUnits()) {
    forward ? NextUnitFormation(unit) : PreviousUnitFormation(unit);
  }
}

void StepGroupFacing(bool forward) {
  if (!HasObjectManager() || !HeadIsUnit()) return;
  for (UnitLogicObject& unit : SelectedUnits()) {
    forward ? TurnUnitFormationRight(unit) : TurnUnitFormationLeft(unit);
  }
}

// Covers all selected objects, not just units. One without a display object still takes a row and
// a column, so the indices match the selection. The result is empty without an object manager.
std::vector<std::vector<int>> ComputeGroupDistances() {
  std::vector<Cell> tiles;
  if (HasObjectManager()) {
    for (LogicObjectBase& object : SelectedObjects()) {
      tiles.push_back(object.HasDisplayObject() ? object.GetObjectCell() : kNoCell);
    }
  }
  std::vector<std::vector<int>> steps(tiles.size(), std::vector<int>(tiles.size()));
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    for (std::size_t j = 0; j < tiles.size(); ++j) {
      // A diagonal step counts as one, so the longer axis decides: (2,3) to (5,4) is max(3,1) = 3
      // steps.
      steps[i][j] = std::max(std::abs(tiles[i].x - tiles[j].x), std::abs(tiles[i].y - tiles[j].y));
    }
  }
  return steps;
}

}  // namespace kv
