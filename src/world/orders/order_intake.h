// Giving a unit something to do. Orders stay on the machine that gives them; only the steps that
// they lead to are sent. Each of these answers false when the order is refused.
#pragma once

#include <span>

#include "core/geometry.h"
#include "heroes/spells/spell_id.h"
#include "world/orders/unit_order.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;
struct SpellTarget;

// How a move or an attack is given. The defaults are a player's plain click.
struct OrderOptions {
  int speed = kOwnSpeed;
  OrderMode mode = OrderMode::kFirm;
  bool automatic = false;
  QueueMode queueMode = QueueMode::kReplace;  // An automatic order goes by the head's mode instead.
};

bool IssueUnitOrder(UnitLogicObject& unit, Cell goal, const OrderOptions& options = {});
bool IssueUnitTargetOrder(UnitLogicObject& unit, LogicObjectBase& target,
                          const OrderOptions& options = {});

// A round through the cells, for good. Nothing changes unless every leg has a path.
bool SetUnitPatrolRoute(UnitLogicObject& unit, std::span<const Cell> cells);

bool OrderHeroVisitSite(UnitLogicObject& hero, BuildingLogicObject& site, QueueMode queueMode);
bool OrderHeroVisitShop(UnitLogicObject& hero, BuildingLogicObject& shop, QueueMode queueMode);

bool OrderUnitCastSpell(UnitLogicObject& unit, SpellId spell, int level, const SpellTarget& target);

// Silences the unit, ends its current order and drops the rest. Its state is left as it is.
void DropUnitOrders(UnitLogicObject& unit);

}  // namespace kv
