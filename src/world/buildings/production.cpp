/*
 * Runs one production at a time for a building, with further requests held in its order queue. A
 * request is matched against the building's command list, priced, charged and timed by TryStart,
 * and its state lives in record.production until it finishes or is dropped.
 * AdvanceBuildingProduction is the step that drives this: it retries a request waiting for its
 * price, moves the percentage on, or finishes the work by sending a network message. After a
 * finish the production code is cleared before StartNextRequest takes the next request. An empty
 * code means idle, while kAwaitingPayment marks a request that still sits at the head of the
 * queue, unpaid.
 */
#include "world/buildings/production.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "battle/battle_state.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "data/placement.h"
#include "data/research/research.h"
#include "data/sides/availability_table.h"
#include "data/sides/side_resources.h"
#include "data/types/type_tables.h"
#include "heroes/hero_bonuses.h"
#include "net/messages/buildings.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/events/announcements.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/objects/world_counters.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

// Veterans: what the research of this family adds to every unit trained, by its level.
constexpr FourCc kVeteranResearch = "PLOX"_cc;
// Indexed by research level, so level 3 gives 20; TrainedExperience clamps the level to the ends
// of this table.
constexpr std::array kVeteranExperience{0, 5, 10, 20, 30, 40, 50, 60, 80, 100};
constexpr FourCc kDrillResearch = "PTRN"_cc;
constexpr int kDrillExperience = 10;
constexpr FourCc kHorseLoreResearch = "PORO"_cc;
constexpr int kHorseLoreExperience = 5;

// kWaiting means the owner cannot pay yet and the request must stay queued; kRefused means the
// request can be thrown away, because the building is dying or does not offer the code.
enum class StartOutcome { kStarted, kWaiting, kRefused };

enum class ProductKind { kUnit, kResearch, kUpgrade, kNone };

// The first letter alone decides the kind. An empty or foreign code gives kNone, which TryStart
// refuses.
ProductKind KindOf(FourCc code) {
  switch (code[0]) {
    case 'A': return ProductKind::kUnit;
    case 'P':
    case 'R': return ProductKind::kResearch;
    case 'B': return ProductKind::kUpgrade;
    default: return ProductKind::kNone;
  }
}

void TellPanel(const BuildingLogicObject& building) {
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, building.GetObjectOwner(),
                                building.GetObjectId());
}

// Empty for an owner that is not a player, so callers must be ready for a code that matches no
// product.
FourCc HeroCodeOf(const BuildingLogicObject& building) {
  if (!IsPlayer(building.record.owner)) return {};
  return GetRaceGeneralCode(GetSideRace(building.record.owner));
}

bool IsTitanCode(FourCc code) { return code[1] == 'T' && code[3] == 'X'; }

// Computer players of the higher levels research faster.
int ComputerResearchPercent(PlayerId owner) {
  switch (GetSideSlot(owner).computerLevel) {
    case 4: return 90;
    case 5: return 80;
    case 6: return 70;
    default: return 100;
  }
}

// Skips empty slots of the command list. The entry comes back as a copy, so it stays valid
// whatever happens to the list afterwards.
std::optional<BuildListEntry> FindCommandEntry(const BuildingLogicObject& building, FourCc code) {
  for (const std::optional<BuildListEntry>& entry : GetUnitTypeCommands(building).entries) {
    if (entry && entry->code == code) return entry;
  }
  return std::nullopt;
}

// Changes nothing when it refuses. When it waits, it sets only the code and the percentage, so
// cost and times still belong to an earlier production and must not be read.
StartOutcome TryStart(BuildingLogicObject& building, FourCc code) {
  if (KindOf(code) == ProductKind::kNone || building.IsDying()) return StartOutcome::kRefused;
  const std::optional<BuildListEntry> entry = FindCommandEntry(building, code);
  if (!entry) return StartOutcome::kRefused;

  const PlayerId owner = building.GetObjectOwner();
  ProductionState& production = building.record.production;
  const bool computer = IsComputerPlayer(owner);
  // Computer players skip this check and start even when the stock does not cover the price, but
  // the cost still goes through SpendSideResources below.
  if (!computer && !GetSideSlot(owner).stock.Covers(entry->cost)) {
    production.code = ProductionState::kAwaitingPayment;
    production.percent = 0;
    return StartOutcome::kWaiting;
  }
  std::int64_t milliseconds = std::int64_t{entry->buildTime} * 1000;
  if (computer && KindOf(code) == ProductKind::kResearch) {
    // A build time of 60 seconds is 60000 ms; at computer level 5 that becomes 60000 * 80 / 100 =
    // 48000 ms. Multiplying before dividing keeps the integer arithmetic exact enough.
    milliseconds = milliseconds * ComputerResearchPercent(owner) / 100;
  }
  production.code = code;
  // The price is kept here because a refund gives back this stored cost, not whatever the command
  // list says later.
  production.cost = entry->cost;
  production.percent = 0;
  production.startTime = GetGameClock();
  production.endTime = production.startTime + static_cast<int>(milliseconds);
  SpendSideResources(owner, entry->cost);
  TellPanel(building);
  return StartOutcome::kStarted;
}

// Works down the queue while its head is a request that cannot be made at all.
void StartNextRequest(BuildingLogicObject& building) {
  OrderQueue& queue = building.productionQueue;
  while (const UnitOrder* head = queue.GetOrderQueueHead()) {
    if (head->kind != OrderKind::kProduce) break;
    const StartOutcome outcome = TryStart(building, head->code);
    if (outcome == StartOutcome::kWaiting) return;  // It stays until it can be paid for.
    // Started and refused requests both leave the queue; after a refusal the loop goes on to the
    // next head.
    queue.PopOrder();
    if (outcome == StartOutcome::kStarted) return;
  }
  // Reached when the queue is empty or its head is another kind of order. This also wipes a
  // leftover kAwaitingPayment, so the building counts as idle again.
  building.record.production.code = {};
}

// The hero's entry goes when it heads the queue; otherwise every later one does.
void DropQueuedRequestsOf(BuildingLogicObject& building, FourCc code) {
  OrderQueue& queue = building.productionQueue;
  const UnitOrder* head = queue.GetOrderQueueHead();
  if (!head) return;
  if (head->kind == OrderKind::kProduce && head->code == code) {
    queue.PopOrder();
    return;
  }
  // The head was checked above and is known to exist, so stepping past begin() is valid even with
  // a single entry.
  for (auto order = std::next(queue.begin()); order != queue.end();) {
    // The iterator moves on before the entry is removed, since it must not stand on an element
    // that is about to go.
    const UnitOrder* entry = &*order++;
    if (entry->kind == OrderKind::kProduce && entry->code == code) queue.RemoveOrder(entry);
  }
}

// A keep stops offering the hero while the side's hero lives.
void DropHeroWhileItLives(BuildingLogicObject& building) {
  if (!HasBattleRule(BattleRule::kStandardHeroes)) return;
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  if (!hero || !hero->IsObjectAlive()) return;
  const FourCc heroCode = HeroCodeOf(building);
  if (!heroCode) return;
  const FourCc running = building.record.production.code;
  const UnitOrder* head = building.productionQueue.GetOrderQueueHead();
  const bool waitingForHero = running == ProductionState::kAwaitingPayment && head &&
                              head->kind == OrderKind::kProduce && head->code == heroCode;
  // For a running hero this refunds the price and starts the next request. For a hero still
  // waiting to be paid for it only tells the panel, and the call below takes the request off the
  // head of the queue.
  if (running == heroCode || waitingForHero) RemoveBuildingQueueEntry(building, 0);
  DropQueuedRequestsOf(building, heroCode);
}

// Adds up the owner's bonuses. With the drill research and veteran level 3 a unit starts with 10 +
// 20 = 30; one of the three codes named below gets 5 more with its research, and the hero bonus
// for the type comes on top.
int TrainedExperience(const BuildingLogicObject& building, FourCc code) {
  const PlayerId owner = building.GetObjectOwner();
  int experience = HasResearch(owner, kDrillResearch) ? kDrillExperience : 0;
  const int veteran = std::clamp(GetPlayerResearchLevel(owner, kVeteranResearch), 0,
                                 static_cast<int>(kVeteranExperience.size()) - 1);
  experience += kVeteranExperience[veteran];
  if (code.IsAnyOf("AHFX"_cc, "AHDX"_cc, "AHEX"_cc) && HasResearch(owner, kHorseLoreResearch)) {
    experience += kHorseLoreExperience;
  }
  return experience + GetUnitTypeHeroBonus(owner, code);
}

// Only asks the host to create the unit; what the unit needs to know about its building has to be
// in the message.
void SendTrainedUnit(BuildingLogicObject& building, FourCc code) {
  const PlayerId owner = building.GetObjectOwner();
  CreateUnitMessage message;
  message.owner = owner;
  message.code = code;
  message.cell = GetBuildingExitCell(building);
  message.experience = TrainedExperience(building, code);
  // The rally point is filled in for the local player's buildings only; otherwise the message
  // keeps its default rally cell.
  if (IsLocalPlayer(owner)) {
    if (const std::optional<Cell> rally = GetBuildingRallyPoint(building)) {
      message.rallyCell = *rally;
    }
  }
  // A profile of -1 tells the receiver that no behaviour was chosen for this building.
  message.behaviourProfile = building.behaviour.chosen ? building.behaviour.profile : -1;
  message.behaviourTarget = building.behaviour.target;
  SendGameMessage(message, kToHost);
  // Room was found, so the next time the army is full the player may be told again.
  building.record.toldArmyIsFull = false;
}

// kWaitingForRoom leaves the production in place, so the same finish is tried again on the next
// step.
enum class Finish { kDone, kWaitingForRoom };

Finish FinishUnit(BuildingLogicObject& building, FourCc code) {
  const PlayerId owner = building.GetObjectOwner();
  // Such a unit is dropped while the owner's flag is set: no message is sent, yet it counts as
  // done so that the queue can move on.
  if (code[1] == 'T' && TheWorldCounters().uniqueUnitFlag[owner]) return Finish::kDone;
  const ArmyType* type = GetArmyType(code);
  const int size = type ? type->size : 0;
  const ArmyStrength army = GetArmyStrength(owner);
  // Both checks must pass. With an army of 98 and a limit of 100, a unit of size 2 fits exactly
  // and one of size 3 waits. A code without an army type counts as size 0.
  if (army.size + size <= army.limit && TheObjectManager().HasArmyRoom(owner, size)) {
    // The size is reserved before the request goes out, because the unit itself only comes into
    // being once the message is handled.
    TheObjectManager().ReserveArmySize(size);
    SendTrainedUnit(building, code);
    return Finish::kDone;
  }
  // This runs on every step while the unit waits; the flag keeps the jingle to once per wait.
  if (!building.record.toldArmyIsFull) {
    building.record.toldArmyIsFull = true;
    if (IsLocalPlayer(owner)) PlayPlayerEventJingle(kArmyFullJingle);
  }
  return Finish::kWaitingForRoom;
}

void FinishResearch(BuildingLogicObject& building, FourCc code) {
  SendGameMessage(GrantResearchMessage{.building = building.GetObjectId(),
                                       .player = building.GetObjectOwner(),
                                       .code = code,
                                       .cell = GetBuildingExitCell(building)});
}

void FinishUpgrade(BuildingLogicObject& building, FourCc code) {
  SendGameMessage(BuildingUpgradeMessage{
      .building = building.GetObjectId(), .owner = building.GetObjectOwner(), .newCode = code});
  // The minimap box moves only if the announcement was really played.
  if (IsLocalPlayer(building.GetObjectOwner()) &&
      PlaySystemAnnouncement(Announcement::kUpgradeFinished)) {
    SetMinimapViewBox(building.GetObjectCell());
  }
}

// Heroes, titans and upgrades are never repeated, and research only when its code matches one of
// three patterns.
bool IsRepeatable(const BuildingLogicObject& building, FourCc code) {
  switch (KindOf(code)) {
    case ProductKind::kUnit: return code != HeroCodeOf(building) && !IsTitanCode(code);
    case ProductKind::kResearch:
      return code.Matches("POM") || code.Matches("PSPR") || code.Matches("PARR");
    default: return false;
  }
}

// The requirement list of the owner's race ends at its first empty code. A code without an
// availability record has no requirements.
bool MeetsAllRequirements(const BuildingLogicObject& building, FourCc code) {
  const AvailabilityRecord* availability = GetAvailabilityRecord(code);
  if (!availability) return true;
  const PlayerId owner = building.GetObjectOwner();
  for (const FourCc requirement : availability->requirements[GetSideRace(owner)]) {
    if (!requirement) break;
    if (!MeetsRequirement(owner, requirement)) return false;
  }
  return true;
}

void QueueRequest(BuildingLogicObject& building, FourCc code) {
  building.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = code});
}

// The finished production is over; what comes after it.
void AfterFinishing(BuildingLogicObject& building, FourCc finished) {
  building.record.production.code = {};
  if (GetGameMode() == GameMode::kTutorial && building.productionQueue.IsEmpty()) DeselectAll();
  if (finished == HeroCodeOf(building)) DropQueuedRequestsOf(building, finished);
  // The repeat joins the end of the queue before the next request is started. With B queued, a
  // finished A lets B start and follows it; with an empty queue A starts again at once, if it can
  // be paid for.
  if (building.repeatProduction && IsRepeatable(building, finished) &&
      MeetsAllRequirements(building, finished)) {
    QueueRequest(building, finished);
  }
  StartNextRequest(building);
}

void AdvanceRunningProduction(BuildingLogicObject& building, int now) {
  ProductionState& production = building.record.production;
  // A paused production never gets past this branch, however late it is.
  if (now < production.endTime || building.record.productionPaused) {
    // While the building itself is under construction the percentage stands still.
    if (building.construction.active) {
      building.record.productionPaused = true;
      return;
    }
    // Worked out in 64 bits because the elapsed time is multiplied by 100. Started at 10000 and
    // ending at 40000, a production at 25000 stands at 15000 * 100 / 30000 = 50. A span of zero or
    // less counts as complete, which also avoids dividing by zero.
    const std::int64_t span = std::int64_t{production.endTime} - production.startTime;
    const std::int64_t done =
        span <= 0 ? 100 : (std::int64_t{now} - production.startTime) * 100 / span;
    production.percent = static_cast<int>(std::clamp<std::int64_t>(done, 0, 100));
    return;
  }

  const FourCc code = production.code;
  // Must be read before FinishUnit, which may set or clear the flag.
  const bool wasWaitingForRoom = building.record.toldArmyIsFull;
  Finish finish = Finish::kDone;
  switch (KindOf(code)) {
    case ProductKind::kUnit: finish = FinishUnit(building, code); break;
    case ProductKind::kResearch: FinishResearch(building, code); break;
    case ProductKind::kUpgrade: FinishUpgrade(building, code); break;
    case ProductKind::kNone: break;
  }
  // True only on the step when the wait begins, so the minimap box is not moved again on every
  // retry.
  const bool newlyWaiting = finish == Finish::kWaitingForRoom && !wasWaitingForRoom;
  if (IsLocalPlayer(building.GetObjectOwner()) && (finish == Finish::kDone || newlyWaiting)) {
    SetMinimapViewBox(GetBuildingExitCell(building));
  }
  if (finish == Finish::kDone) AfterFinishing(building, code);
}

}  // namespace

bool IsBuildingProducing(const BuildingLogicObject& building) {
  return static_cast<bool>(building.record.production.code);
}

bool StartBuildingProduction(BuildingLogicObject& building, FourCc code) {
  return TryStart(building, code) == StartOutcome::kStarted;
}

// Does nothing to an idle building, not even to its queue. Orders of other kinds stay queued.
void CancelBuildingProduction(BuildingLogicObject& building) {
  ProductionState& production = building.record.production;
  if (!production.code) return;
  OrderQueue& queue = building.productionQueue;
  for (auto order = queue.begin(); order != queue.end();) {
    const UnitOrder* entry = &*order++;
    if (entry->kind == OrderKind::kProduce) queue.RemoveOrder(entry);
  }
  // Nothing has been paid for a request that waits for its price.
  const bool paid = production.code != ProductionState::kAwaitingPayment;
  // Whether anything was paid has to be settled before this line, since the code is the only sign
  // of it.
  production.code = {};
  if (paid) AddSideResources(building.GetObjectOwner(), production.cost);
  TellPanel(building);
}

void AbandonBuildingProduction(BuildingLogicObject& building) {
  OrderQueue& queue = building.productionQueue;
  // The queue is looked at as well, because requests can be there while nothing runs. With
  // neither, the panel is not troubled.
  const bool queued = std::ranges::any_of(
      queue, [](const UnitOrder& order) { return order.kind == OrderKind::kProduce; });
  if (!building.record.production.code && !queued) return;
  for (auto order = queue.begin(); order != queue.end();) {
    const UnitOrder* entry = &*order++;
    if (entry->kind == OrderKind::kProduce) queue.RemoveOrder(entry);
  }
  building.record.production.code = {};
  building.record.production.percent = 0;
  TellPanel(building);
}

void RemoveBuildingQueueEntry(BuildingLogicObject& building, int entry) {
  ProductionState& production = building.record.production;
  if (entry > 0) {
    int count = 0;
    OrderQueue& queue = building.productionQueue;
    for (const UnitOrder& order : queue) {
      // Counts production requests only. In a queue of request A, some other order and request C,
      // entry 2 is C.
      if (order.kind == OrderKind::kProduce && ++count == entry) {
        queue.RemoveOrder(&order);
        // The loop must end here, as it stands on the entry that was just removed.
        break;
      }
    }
  } else if (entry == 0 && production.code &&
             production.code != ProductionState::kAwaitingPayment) {
    production.code = {};
    // The refund comes before the next request is tried, so the returned resources can help to pay
    // for it.
    AddSideResources(building.GetObjectOwner(), production.cost);
    OrderQueue& queue = building.productionQueue;
    while (const UnitOrder* head = queue.GetOrderQueueHead()) {
      // Code and kind are copied first, because head points into the queue and is no longer valid
      // after PopOrder.
      const FourCc code = head->code;
      const bool request = head->kind == OrderKind::kProduce;
      queue.PopOrder();
      if (request && StartBuildingProduction(building, code)) break;
    }
  }
  TellPanel(building);
}

bool AdvanceBuildingProduction(BuildingLogicObject& building, int now) {
  if (!building.record.production.code) return false;
  // However it came to fall, a dying building turns nothing more out.
  if (building.IsDying()) {
    AbandonBuildingProduction(building);
    return true;
  }
  DropHeroWhileItLives(building);
  building.SetObjectState(ObjectState::kBusy);
  // A copy, so that the state before this step can be compared with the state after it.
  const ProductionState before = building.record.production;
  if (building.record.production.code == ProductionState::kAwaitingPayment) {
    // The waiting request is still at the head of the queue, so each step tries its price again.
    StartNextRequest(building);
  } else {
    AdvanceRunningProduction(building, now);
  }
  const ProductionState& after = building.record.production;
  return after.code != before.code || after.percent != before.percent;
}

}  // namespace kv
