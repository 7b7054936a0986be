// The six upgrade buttons of the undead line, and the purchase that the computer players share.
#include <array>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/order_requests.h"
#include "battle/panel/slot_actions.h"
#include "data/object_cost.h"
#include "net/messages/transformations.h"
#include "net/send.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"

namespace kv {

namespace {

// Read backwards: a caller knows the target and looks up its source. The first match wins, so a
// target belongs in the table once.
struct UpgradeStep {
  FourCc target;
  FourCc source;
};

// What each type grows from. Anything not listed grows from the plain raised dead.
constexpr std::array kUpgradeSources{
    UpgradeStep{"AULX"_cc, "AUJX"_cc}, UpgradeStep{"AUMX"_cc, "AUJX"_cc},
    UpgradeStep{"AUXX"_cc, "AUKX"_cc}, UpgradeStep{"AUKX"_cc, "AUIX"_cc},
    UpgradeStep{"AEAX"_cc, "AEBX"_cc}, UpgradeStep{"AUAX"_cc, "AULX"_cc},
    UpgradeStep{"AUJX"_cc, "AUIX"_cc},
};

// The designators must keep the order in which ResourceAmounts declares its fields, or this does
// not compile.
ResourceAmounts Times(const ResourceAmounts& cost, int count) {
  return {.gold = ToResourceAmount(cost.gold * count),
          .metal = ToResourceAmount(cost.metal * count),
          .crystal = ToResourceAmount(cost.crystal * count),
          .stone = ToResourceAmount(cost.stone * count)};
}

// Only asks the host for the change; neither the unit nor the stock is altered here. The new unit
// has no id at this point, so newUnit goes out as kNoObject.
void SendSingleUpgrade(const LogicObjectBase& unit, FourCc target, const ResourceAmounts& cost) {
  TransformMessage message{.oldUnit = unit.GetObjectId(),
                           .newUnit = kNoObject,
                           .owner = unit.GetObjectOwner(),
                           .withSound = true,
                           .newCode = target,
                           .cell = unit.GetObjectCell(),
                           .cost = cost};
  SendGameMessage(message, kToHost);
}

// The price depends on the source as well as the target, and is for one unit: RequestUnitUpgrade
// multiplies it for a group.
void UpgradeSelection(FourCc target) {
  const FourCc source = GetUpgradeSource(target);
  const std::optional<ObjectCost> cost = ComputeObjectCost(target, GetLocalPlayer(), source);
  RequestUnitUpgrade(GetLocalPlayer(), target, cost ? cost->amounts : ResourceAmounts{});
}

}  // namespace

// Goes back one step, not to the root: AUAX gives AULX, although AULX itself grows from AUJX.
FourCc GetUpgradeSource(FourCc target) {
  for (const UpgradeStep& step : kUpgradeSources) {
    if (step.target == target) return step.source;
  }
  return "AUIX"_cc;
}

// Expects the cost of a single unit. With nothing selected no message is sent, but the local
// player's panel is still refreshed.
void RequestUnitUpgrade(PlayerId player, FourCc target, const ResourceAmounts& cost) {
  const ResourceAmounts& stock = GetSideSlot(player).stock;
  const int selected = CountSelectedObjects();
  if (selected == 1) {
    const LogicObjectBase* unit = GetSelectedByIndex(0);
    if (unit && !unit->IsObjectStowed() && stock.Covers(cost))
      SendSingleUpgrade(*unit, target, cost);
  } else if (selected > 1) {
    const FourCc source = GetUpgradeSource(target);
    int index = 0;
    // A second batch takes up where the first stopped, and the stock must cover both.
    int taken = 0;
    for (int batch = 0; batch < 2 && index < selected; ++batch) {
      GroupTransformMessage message{.owner = player, .newCode = target};
      for (; index < selected && message.count < GroupTransformMessage::kMaxUnits; ++index) {
        const LogicObjectBase* unit = GetSelectedByIndex(index);
        // Units passed over here take no place in the message and add nothing to its cost, so a
        // mixed selection upgrades only those of the source type.
        if (!unit || unit->IsObjectStowed() || unit->GetObjectCode() != source) continue;
        // Tests the total including this unit. At 100 gold each with 250 in stock, the third unit
        // needs 300 and ends the batch, leaving two units and a cost of 200.
        if (!stock.Covers(Times(cost, taken + 1))) break;
        message.entries[message.count++] = {
            .oldUnit = unit->GetObjectId(), .newUnit = kNoObject, .cell = unit->GetObjectCell()};
        ++taken;
      }
      if (message.count == 0) break;
      message.cost = Times(cost, message.count);
      SendGameMessage(message, kToHost);
      // A batch that is not full means that the selection or the stock ran out, so another could
      // add nothing.
      if (message.count < GroupTransformMessage::kMaxUnits) break;
    }
  }
  if (IsLocalPlayer(player)) RefreshPanelForSelection(false);
}

// Works on the unit named by its id, whatever is selected.
void SendUnitPurchaseRequest(PlayerId owner, ObjectId unitId, FourCc code, ResourceAmounts cost) {
  const LogicObjectBase* unit = HasObjectManager() ? FindObjectById(unitId) : nullptr;
  if (!unit || unit->IsObjectStowed() || !GetSideSlot(owner).stock.Covers(cost)) return;
  // Priced from the unit's actual code, not from the table of sources.
  const std::optional<ObjectCost> price = ComputeObjectCost(code, owner, unit->GetObjectCode());
  SendSingleUpgrade(*unit, code, price ? price->amounts : ResourceAmounts{});
}

void UpgradeToAUJX() { UpgradeSelection("AUJX"_cc); }
void UpgradeToAUKX() { UpgradeSelection("AUKX"_cc); }
void UpgradeToAUXX() { UpgradeSelection("AUXX"_cc); }
void UpgradeToAULX() { UpgradeSelection("AULX"_cc); }
void UpgradeToAUAX() { UpgradeSelection("AUAX"_cc); }
void UpgradeToAUMX() { UpgradeSelection("AUMX"_cc); }

}  // namespace kv
