/*
 * Runs the timed conversion of enemy buildings around a keep, and carries out the change of owner
 * for a single building. StartKeepConversion begins only if something is in reach and then sets
 * the timer; when AdvanceKeepConversion finds it run out, SendEnemyBuildingsNear searches again
 * and sends what it finds in a transfer message. The buildings found at the start are therefore
 * not a promise: what counts is what stands in reach at the end. ChangeBuildingOwner also stops a
 * conversion that the captured building was running itself.
 */
#include "world/buildings/building_conversion.h"

#include <vector>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "data/quests/quests.h"
#include "data/sides/availability_table.h"
#include "net/messages/buildings.h"
#include "net/send.h"
#include "scenario/statistics.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/buildings/towers.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/orders/group_orders.h"
#include "world/rate_limiter.h"

namespace kv {
namespace {

// Limits the search at the start and the one at the end alike: with eleven buildings in reach, no
// more than eight are taken.
constexpr int kMostConverted = 8;

struct KeepConversion {
  int radius;
  int seconds;
};
constexpr KeepConversion kComputerKeep{32, 120};
constexpr KeepConversion kPlayerKeep{28, 150};

constexpr TextId kNothingToConvert{65};
constexpr int kBannerDuration = 7;

// The mark of a converted building appears a little below it.
constexpr int kConvertedEffectRows = 6;

// Shared by all keeps, so conversions that end close together are limited as one.
RateLimiter conversionSound;

const KeepConversion& ConversionOf(PlayerId owner) {
  return IsComputerPlayer(owner) ? kComputerKeep : kPlayerKeep;
}

void TellPanel(const BuildingLogicObject& building) {
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, building.GetObjectOwner(),
                                building.GetObjectId());
}

// Without an object grid the list is empty, which StartKeepConversion treats as nothing in reach.
std::vector<BuildingLogicObject*> FindConvertible(const BuildingLogicObject& keep, int radius) {
  std::vector<BuildingLogicObject*> found;
  if (!HasObjectGrid()) return found;
  for (BuildingMapObject* display : TheObjectGrid().FindEnemyBuildingsInRadius(
           keep.GetObjectCell(), radius, keep.GetObjectOwner(), kMostConverted,
           BuildingSearch::kConvertible)) {
    if (BuildingLogicObject* building = AsBuilding(display->logic)) found.push_back(building);
  }
  return found;
}

void TellNothingInReach(PlayerId owner) {
  if (!IsLocalPlayer(owner) || !HasGameViewOverlays()) return;
  TheGameViewOverlays().SetOverlayMessageText(GetGameString(kNothingToConvert));
  TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentredShort, kBannerDuration, -1);
}

}  // namespace

int GetKeepConversionRadius(PlayerId owner) { return ConversionOf(owner).radius; }

bool StartKeepConversion(BuildingLogicObject& keep) {
  // A keep that is being built or is producing cannot convert.
  if (keep.construction.active || IsBuildingProducing(keep)) return false;
  const PlayerId owner = keep.GetObjectOwner();
  const KeepConversion& conversion = ConversionOf(owner);
  const std::vector<BuildingLogicObject*> targets = FindConvertible(keep, conversion.radius);
  if (targets.empty()) {
    TellNothingInReach(owner);
    return false;
  }
  // The group marks its members for as long as it lasts, and a group that the table has no room
  // for marks none: nothing would clear them.
  if (IsLocalPlayer(owner)) AddGroupOrder(keep, targets, conversion.radius);
  const int now = GetGameClock();
  // The clock counts milliseconds: a player's keep that starts at 20000 ends at 170000, a
  // computer's at 140000. The radius is stored with the timer, so the search at the end covers the
  // same reach as this one.
  keep.conversion = {.running = true,
                     .radius = conversion.radius,
                     .end = now + conversion.seconds * 1000,
                     .start = now};
  TellPanel(keep);
  SendGameMessage(BuildingThreatMessage{.building = keep.GetObjectId()});
  return true;
}

// Does nothing for a keep that is not converting, so it can be called for any building, as
// ChangeBuildingOwner does.
void CancelKeepConversion(BuildingLogicObject& keep) {
  if (!keep.conversion.running) return;
  keep.conversion.running = false;
  TellPanel(keep);
}

int GetBuildingTimerPercent(const BuildingLogicObject& keep) {
  return keep.conversion.Percent(GetGameClock());
}

bool AdvanceKeepConversion(BuildingLogicObject& keep, int now) {
  // Clearing the flag makes the end happen once. The returned true lets Update tell the panel,
  // which is why TellPanel is not called here.
  if (!keep.conversion.running || now < keep.conversion.end) return false;
  keep.conversion.running = false;
  const PlayerId owner = keep.GetObjectOwner();
  SendEnemyBuildingsNear(owner, keep.GetObjectCell(), keep.conversion.radius);
  if (IsLocalPlayer(owner)) {
    if (conversionSound.Allow()) PlaySoundAtTile("KeepConversion.wav", keep.GetObjectCell());
    SetMinimapViewBox(keep.GetObjectCell());
  }
  return true;
}

void SetConversionMark(BuildingLogicObject& building, bool on) {
  // An unchanged mark costs no redraw.
  if (building.conversionMark == on) return;
  building.conversionMark = on;
  RedrawObject(building);
}

// Changes no owner itself, but gathers the ids into one message. Displays without a logic object
// are passed over, and an empty message is not sent.
void SendEnemyBuildingsNear(PlayerId player, Cell centre, int radius) {
  if (!HasObjectGrid() || !IsPlayer(player)) return;
  BuildingTransferMessage message;
  message.newOwner = player;
  for (BuildingMapObject* display : TheObjectGrid().FindEnemyBuildingsInRadius(
           centre, radius, player, kMostConverted, BuildingSearch::kConvertible)) {
    if (display->logic) message.buildings.Add(display->logic->GetObjectId());
  }
  if (message.buildings.count > 0) SendGameMessage(message);
}

void ChangeBuildingOwner(BuildingLogicObject& building, PlayerId newOwner) {
  // Kept from the start, because after SetObjectOwner the building no longer knows whose count and
  // statistics have to shrink.
  const PlayerId oldOwner = building.GetObjectOwner();
  if (newOwner == oldOwner || !IsPlayer(newOwner)) return;
  // Comes before the change, so the quest rules still see the building under its old owner.
  CountQuestProgress(QuestEvent::kBuildingCaptured, newOwner, building);
  if (building.HasDisplayObject() && building.GetDisplayObject().visible) {
    building.SetObjectColourOwner(newOwner);
  }
  // Emptied first, then marked with kNoPlaces below once the new owner is in place, as the answer
  // is asked of the building as it then stands.
  building.garrison.count = 0;
  // The owner is held by the object, by its record and by the object manager's register, and the
  // three must change together.
  building.SetObjectOwner(newOwner);
  building.record.owner = newOwner;
  if (HasObjectManager()) TheObjectManager().SetRegisteredOwner(building.GetObjectId(), newOwner);
  RedrawObject(building);
  if (GetOwnBuildingCommandRaceFlag(building) && GetGarrisonCapacity(building, false) == 0) {
    building.garrison.count = Garrison::kNoPlaces;
  }

  // One that its first update has yet to count is counted then, for its new owner.
  const FourCc code = building.GetObjectCode();
  // Moves one from the old owner's count to the new owner's, leaving the total as it was.
  if (building.counted) {
    DecrementObjectCount(oldOwner, code);
    IncrementObjectCount(newOwner, code);
  }
  if (building.HasDisplayObject() && building.GetDisplayObject().visible) {
    const Cell tile = building.GetObjectCell();
    SpawnEffectAtCell({tile.x, tile.y + kConvertedEffectRows}, "EZ01"_cc);
  }

  // A resource building is recorded only as converted; any other is also recorded as lost by the
  // old owner and gained by the new.
  const bool mine = IsResourceBuilding(building);
  RecordBuildingEvent(building.typeIndex, BuildingEvent::kConverted, newOwner, kNoPlayer, mine);
  if (!mine) {
    RecordBuildingEvent(building.typeIndex, BuildingEvent::kLost, oldOwner);
    RecordBuildingEvent(building.typeIndex, BuildingEvent::kGained, newOwner);
  }
  // Has to follow the change of owner for that to hold.
  CancelBuildingProduction(building);  // What was paid goes to the new owner.
  // Left running, the timer would end for the new owner and convert buildings on their behalf.
  CancelKeepConversion(building);
  ClearTowerTarget(building);
  building.construction.builder = kNoObject;
  building.repeatProduction = false;
  SetBuildingRallyPoint(building, kNoCell);
}

}  // namespace kv
