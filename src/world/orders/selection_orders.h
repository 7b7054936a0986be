// Turns one command to the selection into an order for each of its members.
#pragma once

#include <span>
#include <vector>

#include "core/geometry.h"
#include "world/orders/formations.h"
#include "world/orders/unit_order.h"

namespace kv {

// A group that keeps together goes at the pace of its slowest. A plain move is OrderMode::kFirm;
// with kInterruptible the units fight what they meet on the way.
void OrderSelectionToPoint(Cell target, bool keepTogether, QueueMode queueMode, OrderMode mode);

// A selected tower takes the target as its own.
void OrderSelectionAttack(LogicObjectBase& target, bool keepTogether, QueueMode queueMode);

void OrderSelectionPatrol(std::span<const Cell> waypoints);

// The cell of each member, in the members' order, in the leader's formation and facing. The longest
// reach takes the rearmost slot, and of equals the weakest in combat.
std::vector<Cell> PlaceGroupInFormation(std::span<UnitLogicObject* const> members,
                                        const UnitLogicObject& leader, Cell target);

void SetGroupFormation(Formation formation, FormationFacing facing);
void StepGroupFormation(bool forward);
void StepGroupFacing(bool forward);

// The steps between every two members, in the selection's order.
std::vector<std::vector<int>> ComputeGroupDistances();

}  // namespace kv
