// The grid's part of every battle frame: what is updated, what is seen, and what is drawn in
// which order.

#include <algorithm>

#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "data/object_removal.h"
#include "data/research/research.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/ground_decals.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/objects/auras.h"
#include "world/objects/display_pools.h"
#include "world/objects/floating_text.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kVisionPhases = 4;
constexpr int kSweepPeriod = 100;
constexpr int kVisionCycle = 40;
constexpr int kVisionWorkEvery = 5;
// Must be a multiple of kVisionWorkEvery, because it is compared only on calls that do the work.
constexpr int kVisionClearAt = 35;
constexpr int kSiteCheckPeriod = 11;
constexpr int kLeavingSightMargin = 3;
constexpr int kRemainsRowsUp = 2;

// Rows above the view hold tall pictures that reach into it, and rows below the bases of what
// is drawn over its lower edge.
constexpr int kUpdateRowsAbove = 2;
constexpr int kUpdateRowsBelow = 6;
constexpr int kUpdateColumns = 6;
constexpr int kStandingMargin = 8;
constexpr int kSprayMargin = 4;
constexpr int kDrawRows = 14;
constexpr int kDrawColumns = 10;

// Set while RevealVisionForObjectsWide runs; a nested call returns at once and does not advance
// the cycle.
bool sightPassBusy = false;

// Keeps these kinds out of the plain window test in UpdateAroundView, which would otherwise update
// those on the active list twice in a frame. Standing units have a test of their own there.
bool IsUpdatedEverywhere(MapObjectKind kind) {
  return kind == MapObjectKind::kUnit || kind == MapObjectKind::kParticleBurst ||
         kind == MapObjectKind::kMissile;
}

// Also makes sure that there is a logic object, which LookoutOf reads without a check.
bool SeesForLocalSide(const MapObjectBase& object) {
  if (object.logic == nullptr) return false;
  if (object.kind != MapObjectKind::kUnit && object.kind != MapObjectKind::kBuilding) return false;
  const PlayerId owner = object.logic->GetObjectOwner();
  return IsLocalPlayer(owner) || AreAllied(GetLocalPlayer(), owner);
}

// Flyers and buildings look over what stands around them.
int EyeBonus(const MapObjectBase& object) {
  if (object.kind == MapObjectKind::kBuilding) return Lookout::kHighEye;
  const UnitLogicObject* unit = AsUnit(object.logic);
  return unit != nullptr && unit->IsFlying() ? Lookout::kHighEye : 0;
}

// The sight bonus is that of the object's owner, so an ally's unit sees by the ally's bonus and
// not by the local player's.
Lookout LookoutOf(const MapObjectBase& object, Cell centre) {
  return {.tile = centre,
          .radius = object.sight.radius + GetPlayerSightBonus(object.logic->GetObjectOwner()),
          .facing = object.GetMapObjectFacing(),
          .cone = object.sight.cone,
          .eyeBonus = EyeBonus(object)};
}

// Sight is taken from the middle of a large unit or building.
Cell SightCentre(const MapObjectBase& object) {
  // A building's middle lies below its tile and a unit's above it, with halves rounded down: a
  // building 4 tiles high looks from 1 row further down, a unit 3 tiles high from 1 row further
  // up.
  if (const auto* building = ObjectAs<BuildingLogicObject>(object.logic)) {
    return object.tile + Cell{0, (building->GetType().footprint.height - 1) / 2};
  }
  const int height = GetArmyTypeAt(object.typeIndex).footprint.height;
  return object.tile - Cell{0, (height - 1) / 2};
}

}  // namespace

// Runs the parts of a frame in a fixed order: texts, fog, waiting units, sounds, auras, then the
// objects. The three object passes share one reading of the clock, so an object reached by two of
// them is given the same time.
void ObjectGrid::UpdateObjectGrid() {
  ++frameCounter_;
  const int now = GetGameClock();
  UpdateFloatingTexts();

  visionPhase_ = (visionPhase_ + 1) % kVisionPhases;
  // Fog work falls on every fourth frame. The shroud goes before the fog layer: with both on, just
  // the wide pass runs. Ground decals expire at the same pace, even with both off, as long as
  // there is a fog of war.
  if (visionPhase_ == 0 && IsBattleMode() && HasFogOfWar()) {
    if (TheFogOfWar().IsShroudEnabled()) {
      RevealVisionForObjectsWide();
    } else if (TheFogOfWar().IsFogLayerEnabled()) {
      RevealVisionForObjects();
    }
    ExpireGroundDecals(now);
  }

  if (HasObjectManager()) TheObjectManager().UpdateWaitingUnits();
  AdvanceVoiceCounter();
  if (TheSoundSystem().IsSoundEnabled()) UpdateWorldSounds();
  if (HasObjectManager()) {
    RunAuraEvaluation();
    TheObjectManager().UpdateWaitingUnits();
  }
  // The local hero's look for chests goes at its own pace, with or without sound.
  if (frameCounter_ % kSiteCheckPeriod == 0 && IsBattleMode()) CheckHeroSiteVisit();

  sweepCounter_ = (sweepCounter_ + 1) % kSweepPeriod;
  // Effects and lights far from the view are not reached by UpdateAroundView. This pass over the
  // whole map, once in 100 frames, lets those that have run out go.
  if (sweepCounter_ == 0) SweepEffects(now);
  UpdateActiveList(now);
  UpdateAroundView(now);
}

void ObjectGrid::CheckHeroSiteVisit() const {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  if (hero == nullptr || !hero->IsObjectAlive() || !hero->HasDisplayObject()) return;
  if (auto* display = MapObjectAs<UnitMapObject>(&hero->GetDisplayObject())) {
    display->VisitAdjacentSite(display->tile);
  }
}

void ObjectGrid::SweepEffects(int now) {
  for (int row = 0; row < GetObjectGridRowCount(); ++row) {
    MapObjectBase* object = rows_[row].head;
    while (object != nullptr) {
      MapObjectBase* next = object->rowLinks_.next;
      const bool effect =
          object->kind == MapObjectKind::kEffect || object->kind == MapObjectKind::kLight;
      if (effect && !object->Update(now)) {
        RemoveMapObjectFromWorld(object);
        next = rows_[row].head;  // The removal may have taken others along.
      }
      object = next;
    }
  }
}

// After a removal the walk starts again from the head, because the saved next object may have gone
// too. Objects near the head are then updated again with the same time, so Update must bear being
// repeated; a missile does so by its next update time.
void ObjectGrid::UpdateActiveList(int now) {
  MapObjectBase* object = activeHead_;
  while (object != nullptr) {
    MapObjectBase* next = object->activeLinks_.next;
    if (!object->Update(now)) {
      LeaveThroughActiveList(*object);
      next = activeHead_;
    }
    object = next;
  }
}

// Does what still needs the object before removing it: asks for its sight to be worked out again
// and leaves its remains. If no effect can be had, the unit goes without them.
void ObjectGrid::LeaveThroughActiveList(MapObjectBase& object) {
  const bool sees = object.kind == MapObjectKind::kUnit || object.kind == MapObjectKind::kBuilding;
  if (sees && object.logic != nullptr) object.MarkSightPending(kLeavingSightMargin);
  if (const auto* unit = MapObjectAs<UnitMapObject>(&object); unit && unit->deathEffectCode) {
    if (EffectMapObject* remains =
            AllocVisualEffectObject({.code = unit->deathEffectCode}, /*playOnce=*/false)) {
      remains->Place(unit->position, nullptr);
      // The picture stays at the unit's position, but the remains are listed two rows further
      // north, or in row 0 if there are not that many.
      remains->SetDisplayTile({unit->tile.x, std::max(unit->tile.y - kRemainsRowsUp, 0)});
    }
  }
  RemoveMapObjectFromWorld(&object);
}

// Inside the window, objects other than units, bursts and missiles are updated here. A unit
// qualifies only while standing, if it is animated or sprays near the view; its row must still lie
// in the window.
void ObjectGrid::UpdateAroundView(int now) {
  if (!HasMapView()) return;
  const MapView& view = TheMapView();
  const CellRect window = ViewWindow();
  for (int row = window.y; row < window.Bottom(); ++row) {
    MapObjectBase* object = rows_[row].head;
    while (object != nullptr) {
      MapObjectBase* next = object->rowLinks_.next;
      bool update = false;
      if (object->tile.x >= window.x && object->tile.x < window.Right() &&
          !IsUpdatedEverywhere(object->kind)) {
        update = true;
      } else if (const auto* unit = MapObjectAs<UnitMapObject>(object);
                 unit != nullptr && unit->action == SpriteAction::kStand) {
        update = (unit->IsStandAnimated() && view.IsInMapViewport(unit->tile, kStandingMargin)) ||
                 (unit->HasSprayPoints() && view.IsInMapViewport(unit->tile, kSprayMargin));
      }
      if (update && !object->Update(now)) {
        RemoveMapObjectFromWorld(object);
        // The row is begun again for the same reason as in the other passes: a removal may take
        // the saved neighbour along.
        next = rows_[row].head;
      }
      object = next;
    }
  }
}

// The last row and column are inclusive, hence the + 1. With the view at row 10 and 20 tiles high,
// rows 8 to 36 are taken, 29 in all, if the map has that many.
CellRect ObjectGrid::ViewWindow() const {
  const MapView& view = TheMapView();
  const Cell origin = view.GetViewOrigin();
  const int firstRow = std::max(origin.y - kUpdateRowsAbove, 0);
  const int lastRow = std::min(GetObjectGridRowCount() - 1,
                               origin.y + view.GetViewHeightTiles() + kUpdateRowsBelow);
  const int firstColumn = std::max(origin.x - kUpdateColumns, 0);
  const int lastColumn =
      std::min(view.GetMapWidthTiles() - 1, origin.x + view.GetViewWidthTiles() + kUpdateColumns);
  return {firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1};
}

// Vision.

void ObjectGrid::RevealVisionForObjects() {
  // Called on every fourth frame and working on every fifth call, this looks round once in 20
  // frames.
  if (visionCycle_ % kVisionWorkEvery == 0 && HasFogOfWar()) {
    FogOfWar& fog = TheFogOfWar();
    bool explored = false;
    ForEachObject([&](MapObjectBase& object) {
      // The |= does not cut the evaluation short, so each viewer reveals its area even after
      // another has found new ground. The fog pieces are rebuilt only if one of them did.
      if (SeesForLocalSide(object)) explored |= fog.RevealSightArea(LookoutOf(object, object.tile));
      object.visible = true;
    });
    if (explored && HasMapView()) fog.UpdateFogPieces(TheMapView().GetMapTiles());
  }
  visionCycle_ = (visionCycle_ + 1) % kVisionCycle;
}

void ObjectGrid::RevealVisionForObjectsWide() {
  if (std::exchange(sightPassBusy, true)) return;
  if (visionCycle_ % kVisionWorkEvery == 0 && HasFogOfWar()) {
    FogOfWar& fog = TheFogOfWar();
    ForEachObject([&](MapObjectBase& object) {
      if (!SeesForLocalSide(object)) return;
      // Here just the viewers themselves become visible; unlike the pass for explored ground, this
      // one leaves the flags of other objects alone.
      object.visible = true;
      fog.RevealSightAreaPending(LookoutOf(object, SightCentre(object)));
    });
    // Comes once in 40 calls, and after the loop, so that the sight of the viewers in this pass is
    // already recorded.
    if (visionCycle_ == kVisionClearAt && HasMapView()) {
      fog.ClearFogAreaPending(TheMapView().GetMapTiles());
    }
  }
  visionCycle_ = (visionCycle_ + 1) % kVisionCycle;
  sightPassBusy = false;
}

// Drawing.

void ObjectGrid::DrawObjectGridRows(const Rect& clip) {
  if (!HasMapView()) return;
  const MapView& view = TheMapView();
  const Cell origin = view.GetViewOrigin();
  const Point originPixels = view.GetViewOriginPixels();
  const Rect whole = Rect::At({}, view.GetViewRect().Extent());
  const Rect area = clip.IsEmpty() ? whole : clip;

  const Cell first = origin + Cell{area.x / kTileSize.width, area.y / kTileSize.height};
  const Cell last = origin + Cell{area.Right() / kTileSize.width, area.Bottom() / kTileSize.height};
  const auto clamped = [&](Cell from, Cell to) {
    const Cell low{std::max(from.x, 0), std::max(from.y, 0)};
    const Cell high{std::min(to.x, view.GetMapWidthTiles() - 1),
                    std::min(to.y, GetObjectGridRowCount() - 1)};
    return CellRect{low.x, low.y, high.x - low.x + 1, high.y - low.y + 1};
  };
  const CellRect objects =
      clamped(first - Cell{kDrawColumns, kDrawRows}, last + Cell{kDrawColumns, kDrawRows});
  // Decals are drawn before the objects and so lie beneath them.
  DrawGroundDecals(area, clamped(first, last));

  // Screen rectangles are in world pixels, so the clip is moved there for the comparison, while
  // Draw is still given view pixels.
  const Rect world = area.Moved(originPixels);
  drawList_.clear();
  for (int row = objects.y; row < objects.Bottom(); ++row) {
    // Walks from east to west. A newcomer is listed before those of its column, so it is collected
    // after them and, with an equal key, drawn over them.
    for (MapObjectBase* object = rows_[row].tail; object != nullptr;
         object = object->rowLinks_.previous) {
      if (object->tile.x < objects.x || object->tile.x >= objects.Right()) continue;
      const Rect& rect = object->screenRect;
      const bool meets = rect.x < world.Right() && rect.y < world.Bottom() &&
                         rect.Right() > world.x && rect.Bottom() > world.y;
      if (!meets || !(object->visible || object->shownRegardlessOfFog)) continue;
      drawList_.push_back(object);
      // Rows are collected from north to south, so when the list is full it is the southern ones
      // that go undrawn.
      if (std::ssize(drawList_) == kMaxDrawnObjects) break;
    }
    if (std::ssize(drawList_) == kMaxDrawnObjects) break;
  }

  // Rows come nearly in order already, so an insertion sort does little work. It keeps equal
  // keys in the order of collection.
  std::vector<int>& keys = drawKeys_;
  // The keys are taken once, so DepthKey is not called again for each comparison, and they must be
  // swapped together with the objects. For keys 32, 48 and 40, the last moves past 48 and stops at
  // 32.
  keys.clear();
  for (MapObjectBase* object : drawList_) keys.push_back(object->DepthKey());
  for (std::size_t i = 1; i < drawList_.size(); ++i) {
    for (std::size_t j = i; j > 0 && keys[j] < keys[j - 1]; --j) {
      std::swap(keys[j], keys[j - 1]);
      std::swap(drawList_[j], drawList_[j - 1]);
    }
  }
  for (MapObjectBase* object : drawList_) object->Draw(area);
}

// Floating texts.

void ObjectGrid::UpdateFloatingTexts() {
  const int now = GetGameClock();
  // A text that has run out leaves the list while it is walked, so walk from the end.
  for (std::size_t i = floatingTexts_.size(); i-- > 0;) {
    // One update may remove several texts, so the index is checked against the present size.
    if (i < floatingTexts_.size()) floatingTexts_[i]->UpdateFloatingText(now);
  }
}

void ObjectGrid::DrawFloatingTexts(const Rect& clip) const {
  const Rect saved = TheDisplay().GetDrawClipRect();
  for (const FloatingText* text : floatingTexts_) {
    if (text->IsActive()) text->DrawFloatingText(clip);
  }
  TheDisplay().SetDrawClipRect(saved);
}

}  // namespace kv
