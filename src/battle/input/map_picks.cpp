/*
 * Turns view points and rectangles into logic objects by asking the object grid with pick flags,
 * and reduces the rules about units and buildings to yes-or-no tests. The point picks share one
 * helper that asks for a single hit, while the rectangle pick collects up to a selection's worth.
 * Only the pick under the cursor consults the fog, which narrows its flags; the others rely on the
 * flags alone. No state is kept between calls, so an answer holds only for the moment it is given.
 */
#include "battle/input/map_picks.h"

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "data/types/army_flags.h"
#include "data/types/building_table.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/mines.h"
#include "world/objects/selection.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// No owner is named here; each pick that uses this adds its own owner flags.
constexpr PickFlags kLiving = PickFlags{Pick::kUnits} | Pick::kBuildings | Pick::kAlive;

// Null can mean no grid, no hit, or a hit whose map object has no logic object, and callers can't
// tell these apart.
LogicObjectBase* FirstAt(Point viewPoint, PickFlags flags) {
  if (!HasObjectGrid()) return nullptr;
  const std::vector<MapObjectBase*> found =
      TheObjectGrid().FindObjectsAtScreenPoint(viewPoint, flags, 1);
  return found.empty() ? nullptr : found.front()->logic;
}

}  // namespace

LogicObjectBase* ObjectUnderCursor(Point viewPoint) {
  if (!HasMapView()) return nullptr;
  const Cell tile = TheMapView().ViewPixelToTile(viewPoint);
  if (HasFogOfWar()) {
    const FogOfWar& fog = TheFogOfWar();
    // Explored and revealed are separate tests, each applied only while its own layer is enabled.
    // Both judge the tile under the pointer, not the tile on which the picked object stands.
    if (fog.IsFogLayerEnabled() && !fog.IsFogTileExplored(tile)) return nullptr;
    if (fog.IsShroudEnabled() && !fog.IsFogTileRevealed(tile)) {
      const PickFlags seenOther =
          PickFlags{Pick::kBuildings} | Pick::kAlive | Pick::kNotOwn | Pick::kAllied | Pick::kSeen;
      // Where the two overlap at the point, a remembered building is preferred to the player's own
      // object.
      if (LogicObjectBase* building = FirstAt(viewPoint, seenOther)) return building;
      return FirstAt(viewPoint, kLiving | Pick::kOwn);
    }
  }
  return FirstAt(viewPoint, kLiving | Pick::kAnyOwner);
}

// Two queries rather than one with both kinds, so that a unit in front of a building wins whatever
// order the grid would return them in.
LogicObjectBase* PickOwnAt(Point viewPoint) {
  if (LogicObjectBase* unit =
          FirstAt(viewPoint, PickFlags{Pick::kUnits} | Pick::kAlive | Pick::kOwn))
    return unit;
  return FirstAt(viewPoint, PickFlags{Pick::kBuildings} | Pick::kAlive | Pick::kOwn);
}

LogicObjectBase* PickSeenOtherAt(Point viewPoint) {
  return FirstAt(viewPoint, kLiving | Pick::kNotOwn | Pick::kAllied | Pick::kSeen);
}

std::vector<LogicObjectBase*> PickOwnUnitsInView(const Rect& viewArea) {
  std::vector<LogicObjectBase*> units;
  if (!HasObjectGrid()) return units;
  const PickFlags flags = PickFlags{Pick::kUnits} | Pick::kAlive | Pick::kOwn;
  for (MapObjectBase* object :
       TheObjectGrid().PickObjectsInScreenRect(viewArea, flags, kMaxSelectionSize)) {
    // The size limit applies to the grid's hits, so skipping those without a logic object can
    // leave fewer than the limit.
    if (object->logic != nullptr) units.push_back(object->logic);
  }
  return units;
}

// Only the head is examined, and an empty selection gives false.
bool IsOwnSelection() {
  const LogicObjectBase* head = GetSelectionHead();
  return head != nullptr && IsLocalPlayer(head->GetObjectOwner());
}

bool IsOwnUnitSelection() { return IsOwnSelection() && AsUnit(GetSelectionHead()) != nullptr; }

bool IsLocalHeroAtHead() {
  const auto* head = AsUnit(GetSelectionHead());
  return head != nullptr && head->IsHero() && IsLocalPlayer(head->GetObjectOwner());
}

bool AwaitsBuilder(const BuildingLogicObject& building) {
  return building.construction.active && building.construction.builder == kNoObject;
}

// A building still under construction doesn't count, even if its race flag allows production.
bool HasIdleProductionList(const BuildingLogicObject& building) {
  return GetOwnBuildingProductionRaceFlag(building) && !building.construction.active;
}

bool TakesRallyPoint(const BuildingLogicObject& building) {
  return GetOwnBuildingCommandRaceFlag(building);
}

bool HasAttack(const BuildingLogicObject& building) { return BuildingCanAttack(building); }

// A count from 0 to one below kMaxMineWorkers passes; a negative count is refused, as is a full
// mine.
bool IsMineWithRoom(const BuildingLogicObject& building) {
  return GetMineResourceKind(building).has_value() && building.garrison.count >= 0 &&
         building.garrison.count < kMaxMineWorkers;
}

// Mines are excluded, so this and the mine test never both hold for one building.
bool HasGarrisonRoom(const BuildingLogicObject& building) {
  return !GetMineResourceKind(building) && GetGarrisonCapacity(building, true) > 0;
}

bool IsSite(const BuildingLogicObject& building) { return building.questSite.isSite; }

bool IsShop(const BuildingLogicObject& building) { return IsBuildingShop(building.typeIndex); }

bool CanBuild(const UnitLogicObject& unit) { return GetUnitBuildRate(unit) != 0; }
bool CanWorkInMine(const UnitLogicObject& unit) { return GetUnitBuilderKind(unit) != 0; }
bool CanUnitEmbarkIn(const UnitLogicObject& unit) { return CanUnitEmbark(unit); }
bool HuntsCritters(const UnitLogicObject& unit) {
  return unit.statusFlags.Has(ArmyFlag::kMinotaur);
}

bool CanPlaceAt(FourCc code, Cell cell) { return CanPlaceObjectAt(code, cell); }

}  // namespace kv
