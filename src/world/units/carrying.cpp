// A unit off the map, inside a garrison or a carrier, and the carrying of passengers.
#include "world/units/carrying.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/content_ids.h"
#include "core/text/game_text.h"
#include "data/cargo_slots.h"
#include "data/placement.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "net/authority.h"
#include "net/messages/garrisons.h"
#include "net/send.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/objects/map_object.h"
#include "world/events/sounds.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/orders/errands.h"
#include "world/orders/order_intake.h"
#include "world/paths/placement.h"
#include "world/rate_limiter.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

constexpr TextId kNoRoomToUnload{227};
constexpr int kBannerDuration = 7;
constexpr int kUnloadReach = 6;           // Tiles from the carrier,
constexpr int kComputerUnloadReach = 10;  // or more for a computer player, who cannot aim.
// Both the search before the unload request and the one on its execution use this size, so they
// ask for the same room.
constexpr int kLandingSize = 2;

// No army type carries others: the test is kept, with nothing that passes it, so boarding fails.
constexpr ArmyFlags kCarrierFlags{};

// Boarding and leaving have separate limiters, so a burst of one doesn't silence the other.
RateLimiter embarkSound;
RateLimiter disembarkSound;

bool IsCarrier(const UnitLogicObject& unit) {
  return !kCarrierFlags.IsEmpty() && unit.statusFlags.HasAll(kCarrierFlags);
}

// A recorded size of 0 still takes up one unit of room, so nobody rides for nothing.
int SizeOf(const UnitLogicObject& unit) { return std::max(unit.record.size, 1); }

// Either picture may be null, when the unit has no such effect; the two functions called here pass
// over that.
void ShowEffects(UnitLogicObject& unit, bool shown) {
  for (EffectMapObject* effect : {unit.attachedEffect.picture, unit.transformation.marker}) {
    if (shown) {
      ShowAttachedMapObject(effect);
    } else {
      HideAttachedMapObject(effect);
    }
  }
  if (shown) {
    unit.spellEffects.ShowSpellEffectObjects();
  } else {
    unit.spellEffects.HideSpellEffectObjects();
  }
}

// Heroes and named units squeeze through anywhere.
int LandingSizeOf(const UnitLogicObject& unit) {
  if (unit.IsHero() || unit.record.ownValues) return 1;
  return GetArmyTypeAt(unit.tableIndex).footprint.height;
}

// Orders go first, so that the ready state isn't left with an old order behind it.
void ComeToRest(UnitLogicObject& unit) {
  DropUnitOrders(unit);
  unit.SetObjectState(ObjectState::kReady);
}

}  // namespace

void ShowAttachedMapObject(EffectMapObject* effect) {
  if (effect == nullptr) return;
  effect->hidden = false;
  effect->InvalidateRect();
}

void HideAttachedMapObject(EffectMapObject* effect) {
  if (effect == nullptr) return;
  effect->hidden = true;
  effect->InvalidateRect();
}

void UnitLogicObject::Stow() {
  // Another machine's unit may go in while it is still playing the steps that brought it there,
  // which would then never be played: it goes in from the cell that the last of them reached.
  if (!IsUnitRunHere(*this)) {
    // The next action is later than the current one, so its cell wins when it is a step. With a
    // current step to (4,5) and a next one to (5,5), the unit goes in from (5,5). If neither is a
    // step, the picture stays where it is.
    const PendingAction& last =
        actions.next.kind == PendingActionKind::kStep ? actions.next : actions.current;
    if (last.kind == PendingActionKind::kStep && HasDisplayObject() &&
        GetObjectCell() != last.cell) {
      // The footprint is cleared while the picture still stands on the cell it is about to leave.
      ClearUnitFootprint(*this);
      GetDisplayObject().MoveDisplayToTile(last.cell);
    }
    // Both actions are dropped, so that no leftover step moves the unit once it is off the map.
    actions = {};
  }
  LogicObjectBase::Stow();
  ClearUnitFootprint(*this);
  if (HasDisplayObject()) {
    GetDisplayObject().InvalidateRect();
    StopUnitSounds(GetDisplayObject());
  }
  ShowEffects(*this, false);
}

// Without a cell to come out near, the unit reappears around the tile where its picture was left.
// If no free spot of its size is found there, it is put on the target itself, even when that is
// taken.
void UnitLogicObject::Unstow(Cell near) {
  LogicObjectBase::Unstow(near);
  if (!HasDisplayObject()) return;
  MapObjectBase& picture = GetDisplayObject();
  const Cell target = near == kNoCell ? picture.tile : near;
  const MovementKind movement = GetArmyTypeAt(tableIndex).movement;
  const Cell spot = FindFreeMapSpot(target, movement, LandingSizeOf(*this)).value_or(target);
  picture.MoveDisplayToTile(spot);
  // Marked only after the move, so that the cells taken are those of the new spot.
  MarkFootprint();
  picture.InvalidateRect();
  ShowEffects(*this, true);
}

// Passengers that have changed sides are dropped as well as those that no longer exist. Callers
// rely on this: OrderUnitUnload calls it for the tidying alone.
int CountCarrierLoad(UnitLogicObject& carrier) {
  std::vector<ObjectId>& aboard = carrier.cargo.passengers;
  std::erase_if(aboard, [&](ObjectId id) {
    const UnitLogicObject* passenger = FindUnitById(id);
    return passenger == nullptr || passenger->GetObjectOwner() != carrier.GetObjectOwner();
  });
  int load = 0;
  // After the pruning, the ids left in the list can be found, so the lookup needs no null check.
  // Recorded sizes of 0, 2 and 3 give a load of 1 + 2 + 3 = 6.
  for (const ObjectId id : aboard) load += SizeOf(*FindUnitById(id));
  return load;
}

// Only checks and asks: the unit is not moved here but in OrderUnitEmbarkExec. A load that fills
// the carrier exactly is accepted.
bool ExecuteKind15Order(UnitLogicObject& unit, ObjectId carrierId) {
  UnitLogicObject* carrier = FindUnitById(carrierId);
  if (carrier == nullptr || !IsCarrier(*carrier)) return false;
  if (CountCarrierLoad(*carrier) + SizeOf(unit) > kCarrierCapacity) return false;
  SendGameMessage(EmbarkMessage{.unit = unit.GetObjectId(),
                                .unitOwner = unit.GetObjectOwner(),
                                .carrier = carrier->GetObjectId(),
                                .carrierOwner = carrier->GetObjectOwner()});
  return true;
}

void OrderUnitEmbarkExec(UnitLogicObject& carrier, UnitLogicObject& passenger) {
  // Room is checked again, because others may have boarded between the request and its execution.
  if (CountCarrierLoad(carrier) + SizeOf(passenger) > kCarrierCapacity) return;
  if (std::ssize(carrier.cargo.passengers) >= kCarrierCapacity) return;
  passenger.Stow();
  passenger.SetUnitEmbarked(true);
  carrier.cargo.passengers.push_back(passenger.GetObjectId());
  // The carrier, not the passenger, loses its orders here; on the way out it is the other way
  // round.
  ComeToRest(carrier);

  if (IsLocalPlayer(carrier.GetObjectOwner())) {
    ObjectManager& objects = TheObjectManager();
    objects.RemoveFromSelection(passenger);
    // If the passenger was all that the player had selected, the carrier takes its place, so the
    // selection doesn't end up empty.
    if (objects.GetSelectionHead() == nullptr) objects.AddToSelection(carrier);
    // The limiter is asked last, so its allowance isn't spent when there is no picture to place
    // the sound at.
    if (carrier.HasDisplayObject() && embarkSound.Allow()) {
      PlaySoundAtTile("Embark.wav", carrier.GetObjectCell());
    }
  }
  NotifyPanelOfChange(carrier);
}

bool OrderUnitUnload(UnitLogicObject& carrier, bool afterOrders, std::optional<int> slot) {
  // True here means only that the order was queued; no ground has been looked for yet.
  if (afterOrders && !carrier.orders.IsEmpty()) {
    carrier.orders.AppendOrder(
        {.kind = OrderKind::kUnload, .targetOwner = carrier.GetObjectOwner(), .value = 1});
    return true;
  }
  if (!carrier.HasDisplayObject()) return false;
  const Cell from = carrier.GetObjectCell();
  const std::optional<Cell> landing = FindFreeCellNear(
      from,
      {.mover = {.kind = MovementKind::kGround, .size = kLandingSize}, .reachableFrom = from});
  const PlayerId owner = carrier.GetObjectOwner();
  const int reach = IsComputerPlayer(owner) ? kComputerUnloadReach : kUnloadReach;
  const Cell gap = landing.value_or(from) - from;
  // Squared distances save a root. A landing 4 by 5 tiles away gives 16 + 25 = 41, too far for a
  // person (36) but not for a computer player (100). A missing landing needs its own test, since
  // it leaves the gap at zero.
  if (!landing || gap.x * gap.x + gap.y * gap.y > reach * reach) {
    if (IsLocalPlayer(owner) && HasGameViewOverlays()) {
      TheGameViewOverlays().SetOverlayMessageText(GetGameString(kNoRoomToUnload));
      TheGameViewOverlays().ShowOverlayMessage(BannerKind::kLower, kBannerDuration, -1);
    }
    return false;
  }

  // Called for its pruning, not its sum: the request must name only units that still exist and
  // share the carrier's owner, whom the next lines enter for every unit.
  CountCarrierLoad(carrier);
  const std::vector<ObjectId>& aboard = carrier.cargo.passengers;
  DisembarkRequest request{
      .carrier = carrier.GetObjectId(), .carrierOwner = owner, .cell = *landing};
  request.unitOwners.fill(owner);
  // A missing or negative slot means everyone. One beyond the last slot adds nobody, and the call
  // then ends in false.
  if (!slot || *slot < 0) {
    for (const ObjectId id : aboard) request.units.Add(id);
  } else if (*slot < CargoSlots::kCount) {
    // Panel slots are not positions in the passenger list, so the slot is translated first. An
    // index outside the list adds nobody.
    const int index = ArrangeCargoSlots(aboard).passengers[*slot];
    if (index >= 0 && index < std::ssize(aboard)) request.units.Add(aboard[index]);
  }
  if (request.units.count == 0) return false;
  SendGameMessage(request);
  return true;
}

void OrderUnitDisembarkExec(UnitLogicObject& carrier, UnitLogicObject& passenger, Cell near) {
  // The ground is searched again at execution, as the cell named in the request may be taken by
  // now. Failing that, the passenger is let out near the requested cell.
  const std::optional<Cell> cell = FindFreeCellNear(
      near,
      {.mover = {.kind = MovementKind::kGround, .size = kLandingSize}, .reachableFrom = near});
  std::vector<ObjectId>& aboard = carrier.cargo.passengers;
  // A passenger missing from the list is still let out.
  if (const auto listed = std::ranges::find(aboard, passenger.GetObjectId());
      listed != aboard.end()) {
    aboard.erase(listed);
  }
  passenger.SetUnitEmbarked(false);
  passenger.Unstow(cell.value_or(near));
  // A step that was under way when the unit went in must not carry on from the new cell.
  if (passenger.HasDisplayObject()) passenger.GetDisplayObject().AbortMapObjectStep();
  ComeToRest(passenger);

  NotifyPanelOfChange(carrier);
  if (IsLocalPlayer(carrier.GetObjectOwner()) && carrier.HasDisplayObject() &&
      disembarkSound.Allow()) {
    PlaySoundAtTile("Disembark.wav", carrier.GetObjectCell());
  }
}

}  // namespace kv
