// The local player's selection: what is in it, and the ways of selecting many things at once.

#include "world/objects/selection.h"

#include <array>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "data/types/type_tables.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The cell below any cell is kGridColumns further on; the shapes in GetSelectionGridObject rely on
// this.
constexpr int kGridColumns = 8;
constexpr int kGridCells = 32;

bool HasSelection() { return HasObjectManager() && TheObjectManager().GetSelectionHead(); }

int SizeUnitsOf(const LogicObjectBase& object) {
  const UnitLogicObject* unit = AsUnit(&object);
  return unit ? unit->record.size : 1;
}

bool PassesFilter(const UnitLogicObject& unit, AreaFilter filter) {
  switch (filter) {
    case AreaFilter::kAll: return true;
    case AreaFilter::kGround: return !unit.IsFlying();
    case AreaFilter::kFlying: return unit.IsFlying();
  }
  return true;
}

// Says to the object grid what PassesFilter says of a single unit. The two must stay in step, or a
// fresh selection and an added one would take different units from the same area.
PickFlags FilterPicks(AreaFilter filter) {
  PickFlags flags{Pick::kUnits, Pick::kOwn, Pick::kAlive};
  if (filter == AreaFilter::kGround) flags.Set(Pick::kNotFlying);
  if (filter == AreaFilter::kFlying) flags.Set(Pick::kFlying);
  return flags;
}

void ShowSelectionOnPanel(int sizeUnits) {
  const bool one = sizeUnits == 1;
  SetCommandPanelValue(one ? InfoPage::kUnit : InfoPage::kGroup);
  SetCommandPanelValue(one ? PanelMode::kUnit : PanelMode::kGroup);
}

void ShowNothingOnPanel() {
  SetCommandPanelValue(InfoPage::kSideSummary);
  SetCommandPanelValue(PanelMode::kNoSelection);
}

// Silent when nothing is selected or when the leader has no display object to speak from.
void SpeakForSelection() {
  LogicObjectBase* leader = PickSelectionLeader();
  if (leader && leader->HasDisplayObject()) {
    RequestUnitVoiceEvent(leader->GetDisplayObject(), UnitSoundEventKind::kSelected);
  }
}

// World pixels to the view's, which is what the object grid picks in.
Rect ToView(const Rect& world) { return world.Moved(Point{} - TheMapView().GetViewOriginPixels()); }

// Asks the grid for a single object; null also stands for a missing grid or map view.
LogicObjectBase* PickNearestInRect(const Rect& area, PickFlags flags) {
  if (!HasObjectGrid() || !HasMapView()) return nullptr;
  const std::vector<MapObjectBase*> picked =
      TheObjectGrid().PickObjectsInScreenRect(ToView(area), flags, 1);
  return picked.empty() ? nullptr : picked.front()->logic;
}

// When a click selects nothing of one's own army, it may still pick a building or a stranger.
bool SelectSomethingNear(const Rect& area) {
  // One's own buildings are tried first, and the wider search runs only if none is found. If the
  // object found refuses to be selected, the search does not go on to another.
  LogicObjectBase* object =
      PickNearestInRect(area, {Pick::kBuildings, Pick::kOwn, Pick::kAlive, Pick::kSeen});
  if (!object) {
    object = PickNearestInRect(area, {Pick::kUnits, Pick::kBuildings, Pick::kAllied, Pick::kNotOwn,
                                      Pick::kAlive, Pick::kSeen});
  }
  return object && object->Select(Voice::kSpeak);
}

}  // namespace

LogicObjectBase* GetSelectionHead() {
  return HasObjectManager() ? TheObjectManager().GetSelectionHead() : nullptr;
}

bool IsSelectionHead(const LogicObjectBase& object) { return GetSelectionHead() == &object; }

int CountSelectedObjects() {
  if (!HasSelection()) return 0;
  int count = 0;
  for ([[maybe_unused]] LogicObjectBase& object : SelectedObjects()) ++count;
  return count;
}

int SumSelectionSize() {
  if (!HasSelection()) return 0;
  int sum = 0;
  for (LogicObjectBase& object : SelectedObjects()) sum += SizeUnitsOf(object);
  return sum;
}

// Walks the links from the head, so index 0 is the head itself, and an index past the end gives
// null.
LogicObjectBase* GetSelectedByIndex(int index) {
  if (index < 0) return nullptr;
  LogicObjectBase* object = GetSelectionHead();
  for (; object && index > 0; --index) object = object->GetNextSelected();
  return object;
}

// Steps of 0 or less give the member itself, and running off the end of the selection gives null.
LogicObjectBase* GetGroupMemberAfter(LogicObjectBase& member, int steps) {
  LogicObjectBase* object = &member;
  for (; object && steps > 0; --steps) object = object->GetNextSelected();
  return object;
}

LogicObjectBase* PickSelectionLeader() {
  LogicObjectBase* head = GetSelectionHead();
  // A head that is not a unit leads by itself, without any comparison.
  if (!AsUnit(head)) return head;
  UnitLogicObject* best = nullptr;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // The strict comparison lets the earlier of two equal units lead, so the choice is stable
    // while the selection's order is.
    if (!best || unit.aiValue > best->aiValue) best = &unit;
  }
  return best;
}

// Ranks by attack damage, where PickSelectionLeader ranks by aiValue, so the two may name
// different units. A selection headed by anything but a unit has no best unit.
UnitLogicObject* PickBestSelectedUnit() {
  if (!AsUnit(GetSelectionHead())) return nullptr;
  UnitLogicObject* best = nullptr;
  for (LogicObjectBase& object : SelectedObjects()) {
    UnitLogicObject* unit = AsUnit(&object);
    if (unit && (!best || unit->record.attack.damage > best->record.attack.damage)) best = unit;
  }
  return best;
}

bool IsUnitInSelectedGroup(const UnitLogicObject&) { return false; }

// The layout is worked out anew on each call, so it always follows the present selection. When the
// head is not a unit, it is shown in all 32 cells.
LogicObjectBase* GetSelectionGridObject(int gridCell) {
  if (gridCell < 0 || gridCell >= kGridCells) return nullptr;
  LogicObjectBase* head = GetSelectionHead();
  if (!AsUnit(head)) return head;

  // Large units first, so that their blocks find room; each pass keeps the selection's order.
  std::array<LogicObjectBase*, kGridCells> grid{};
  // Shared by the three passes and only moves forward, so smaller units continue where the larger
  // ones stopped.
  int cursor = 0;
  // Puts the unit in the first place at or after the cursor where its whole shape is free. One
  // that fits nowhere gets no cell, and the cursor stays put. Example: a unit of size 4 takes
  // cells 0, 1, 8 and 9 and moves the cursor to 2; a unit of size 2 then takes 2 and 10, and a
  // small one takes 3.
  const auto take = [&](UnitLogicObject& unit, std::span<const int> shape, int advance) {
    for (int cell = cursor; cell < kGridCells; ++cell) {
      bool fits = true;
      for (const int part : shape) fits = fits && cell + part < kGridCells && !grid[cell + part];
      if (!fits) continue;
      for (const int part : shape) grid[cell + part] = &unit;
      cursor = cell + advance;
      return;
    }
  };
  // Offsets from the top left cell. Large blocks go first and advance by two from cell 0, so they
  // start in even columns and are not split across the end of a row.
  static constexpr int kLarge[] = {0, 1, kGridColumns, kGridColumns + 1};
  static constexpr int kTall[] = {0, kGridColumns};
  static constexpr int kSmall[] = {0};
  for (UnitLogicObject& unit : SelectedUnits()) {
    if (unit.record.size == 4) take(unit, kLarge, 2);
  }
  for (UnitLogicObject& unit : SelectedUnits()) {
    if (unit.record.size == 2) take(unit, kTall, 1);
  }
  for (UnitLogicObject& unit : SelectedUnits()) {
    if (unit.record.size <= 1) take(unit, kSmall, 1);
  }
  // Null when no unit reaches this cell.
  return grid[gridCell];
}

void DeselectAll() {
  if (!HasObjectManager()) return;
  for (LogicObjectBase* object = GetSelectionHead(); object;) {
    // Taken before Deselect, because leaving the selection may change the object's own link.
    LogicObjectBase* next = object->GetNextSelected();
    object->Deselect();
    // An object whose own deselection keeps it must still leave, or the walk would never end.
    if (object->IsObjectSelected()) TheObjectManager().RemoveFromSelection(*object);
    object = next;
  }
  // The panel is cleared even if nothing was selected, so a caller that selects anew must set the
  // panel after this call.
  ShowNothingOnPanel();
}

// Replaces the selection with the local player's objects in the area, up to kMaxSelectionSize size
// units. Only units are held to the filter. If none of the objects is taken, a single building or
// stranger may be selected instead.
void SelectObjectsInRect(const Rect& area, AreaFilter filter) {
  if (!HasObjectManager()) return;
  DeselectAll();
  int sum = 0;
  for (LogicObjectBase& object : ObjectsOf(GetLocalPlayer())) {
    if (sum >= kMaxSelectionSize) break;
    if (object.IsObjectStowed() || object.GetHitPoints() <= 0) continue;
    if (const UnitLogicObject* unit = AsUnit(&object)) {
      // A unit too large for the remaining room is passed over without ending the walk, so a
      // smaller one may still fit: at a sum of 30 a unit of size 4 is skipped, but a later one of
      // size 2 brings the sum to 32.
      if (unit->record.size + sum > kMaxSelectionSize || !PassesFilter(*unit, filter)) continue;
    }
    // The sum grows only if the object accepts the selection. Each accepted object counts at least
    // 1, so a size of 0 cannot slip past the limit.
    if (object.SelectIfInRect(area)) sum += std::max(SizeUnitsOf(object), 1);
  }
  SpeakForSelection();
  if (sum > 0) {
    ShowSelectionOnPanel(sum);
  } else if (!SelectSomethingNear(area)) {
    ShowNothingOnPanel();
  }
}

// Keeps what is selected and adds to it; with nothing selected yet it acts as a fresh selection,
// including the fallback to a building or stranger.
void AddRectToSelection(const Rect& area, AreaFilter filter) {
  if (!HasSelection()) {
    SelectObjectsInRect(area, filter);
    return;
  }
  const int selected = CountSelectedObjects();
  if (selected >= kMaxSelectionSize || !HasObjectGrid() || !HasMapView()) return;
  const std::vector<MapObjectBase*> picked =
      TheObjectGrid().PickObjectsInScreenRect(ToView(area), FilterPicks(filter), kMaxSelectionSize);
  int offers = 0;
  for (MapObjectBase* each : picked) {
    // Offers count against the room left whether or not the unit accepts: with 30 objects
    // selected, at most two more are offered.
    if (selected + offers >= kMaxSelectionSize) break;
    UnitLogicObject* unit = AsUnit(each->logic);
    // Units already selected must be passed over, since toggling them would take them out.
    if (!unit || unit->IsObjectSelected() || unit->GetObjectOwner() != GetLocalPlayer()) continue;
    ++offers;
    unit->ToggleSelected(Voice::kSpeak);
  }
}

// Here the limit and the panel go by the number of units accepted, not by their sizes.
void SelectSameTypeInRect(const Rect& area, FourCc code) {
  if (!HasObjectManager()) return;
  DeselectAll();
  int accepted = 0;
  for (UnitLogicObject& unit : UnitsOf(GetLocalPlayer())) {
    if (accepted >= kMaxSelectionSize) break;
    if (unit.IsObjectStowed() || GetArmyTypeAt(unit.record.typeIndex).code != code) continue;
    if (unit.SelectIfInRect(area)) ++accepted;
  }
  SpeakForSelection();
  if (accepted > 0) {
    ShowSelectionOnPanel(accepted);
  } else {
    ShowNothingOnPanel();
  }
}

int GetSelectionMode() {
  if (!HasSelection()) return -1;
  for (const LogicObjectBase& object : SelectedObjects()) {
    if (const auto* building = ObjectAs<BuildingLogicObject>(&object)) {
      // The first building in the selection answers for everything, even when units are selected
      // with it.
      return GetBuildingBehaviourProfile(*building);
    }
  }
  // Empty until the first unit is seen, so that no mode has to stand for "none yet". Modes 2, 2
  // and 5 give -1 at the third unit, and a selection with neither units nor buildings gives -1 at
  // the end.
  std::optional<int> common;
  for (const UnitLogicObject& unit : SelectedUnits()) {
    if (common && *common != unit.behaviourMode) return -1;
    common = unit.behaviourMode;
  }
  return common.value_or(-1);
}

void SetSelectionMode(int profile) {
  if (!HasSelection()) return;
  UnitAiProfileStore& profiles = GetUnitAiProfileStore();
  bool taken = false;
  bool buildingWaits = false;
  for (LogicObjectBase& object : SelectedObjects()) {
    if (UnitLogicObject* unit = AsUnit(&object)) {
      profiles.AssignUnitAiProfile(unit->GetObjectId(), profile);
      // The store is told of the profile, and this copy must be kept equal to it, because
      // GetSelectionMode reads the copy.
      unit->behaviourMode = profile;
      taken = true;
    } else if (auto* building = ObjectAs<BuildingLogicObject>(&object)) {
      building->behaviour.profile = profile;
      building->behaviour.chosen = true;
      // Buildings are not assigned through the store here, so their need for a target is
      // remembered separately.
      buildingWaits = buildingWaits || profiles.DoesUnitAiProfileNeedTarget(profile);
      taken = true;
    }
  }
  // The player is then asked to click the target that the new behaviour needs.
  if (taken && (profiles.FindUnitAwaitingAiTarget() || buildingWaits)) {
    SetPendingCommandMode(PointerMode::kDesignateTarget);
    SetCommandPanelValue(PanelMode::kAwaitingTarget);
  }
}

}  // namespace kv
