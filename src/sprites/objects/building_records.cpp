// A building's records in scenario files and saved games, and its return from a saved game.
#include <algorithm>

#include "scenario/chunk.h"
#include "scenario/scenario_records.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/sprite_bank.h"
#include "world/buildings/building.h"

namespace kv {
namespace {

ScenarioScenery PictureOf(const MapObjectBase& object) {
  return {object.code, static_cast<int>(object.action), object.row, object.frame, object.position};
}

// Falls back to a default record when AsBuilding finds no building, so both writers below still
// have a complete chunk to write.
BuildingRecord RecordOf(const LogicObjectBase* logic) {
  const BuildingLogicObject* building = AsBuilding(logic);
  return building != nullptr ? building->record : BuildingRecord{};
}

// A saved layer that names no action of the graphic is not drawn.
OverlayLayer CheckedLayer(OverlayLayer layer) {
  if (!IsSpriteAction(layer.action)) layer.action = OverlayLayer::kNotDrawn;
  // Only the lower end is limited: frame -2 becomes 0, while frame 7 stays 7.
  layer.frame = std::max(layer.frame, 0);
  return layer;
}

}  // namespace

bool BuildingMapObject::WriteScenarioRecord(BinaryFile& file) const {
  return WriteChunk(file, ScenarioBuilding::kTag,
                    ScenarioBuilding{PictureOf(*this), RecordOf(logic)});
}

// Chunks go out in a fixed order: the display, the attached effects that loop, the fires, and last
// the logic object's own record. The first write that falls short ends the sequence with false.
bool BuildingMapObject::WriteSaveRecord(BinaryFile& file) const {
  const SavedBuildingDisplay saved{
      .code = code,
      .owner = logic != nullptr ? logic->GetObjectOwner() : kNeutralPlayer,
      .position = position,
      .frame = frame,
      .row = row,
      .action = action,
      .sight = sight,
      .record = RecordOf(logic),
      .cycle = cycle_,
      .collapsing = collapsing_,
      .centreTile = centreTile_,
      .overlay = overlay_,
      .marks = GetDisplayMarks()};
  if (!WriteChunk(file, SavedBuildingDisplay::kTag, saved) || !WriteAttachedEffects(file)) {
    return false;
  }
  // The fires are written up to the first slot that does not burn, as readers expect.
  for (int slot = 0; slot < kFireSlots && fires_[slot] != nullptr; ++slot) {
    // The slot, code and display id are the three values that RestoreBuildingFire hands back to
    // LightFire.
    const SavedBuildingFire fire{slot, fires_[slot]->code, fires_[slot]->id};
    if (!WriteChunk(file, SavedBuildingFire::kTag, fire)) return false;
  }
  // A picture without a logic object has nothing more to write, and that counts as success.
  return logic == nullptr || logic->WriteSaveRecord(file);
}

void BuildingMapObject::RestoreBuildingDisplayState(const SavedBuildingDisplay& saved) {
  // The sprite bank is asked with the object's own spriteIndex, which is not set here, so Init has
  // to come first. An action that is invalid, or that this sprite has no pictures for, falls back
  // to standing.
  const bool knownAction = IsSpriteAction(saved.action) &&
                           TheSpriteBank().IsSpriteActionPresent(spriteIndex, saved.action);
  action = knownAction ? saved.action : SpriteAction::kStand;
  row = saved.row >= 0 && saved.row < kDirectionCount ? saved.row : 0;
  sight = saved.sight;

  const int frames = TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, action);
  // With 8 frames a saved count of 1 to 8 is accepted, and 0 or 9 restarts the cycle. A count of 1
  // passes even if the bank reports no frames.
  const bool knownCycle =
      saved.cycle.frameCount >= 1 && saved.cycle.frameCount <= std::max(frames, 1);
  if (knownAction && knownCycle) {
    cycle_ = saved.cycle;
    // The saved running flag can be cleared here but not set: it survives only with more than one
    // frame and an action that cycles.
    cycle_.running = cycle_.running && cycle_.frameCount > 1 && Cycles(action);
  } else {
    RestartAnimation();
  }
  // Needed after either branch, because RestartAnimation leaves the frame alone. With 8 frames the
  // last valid one is 7, so 8 goes back to 0.
  if (frame < 0 || frame >= std::max(frames, 1)) frame = 0;

  collapsing_ = saved.collapsing;
  // A collapse goes on wherever the view is, or the fallen building would stand for ever.
  if (collapsing_ && HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*this);
  centreTile_ = saved.centreTile;
  overlay_ = saved.overlay;
  overlay_.solid = CheckedLayer(saved.overlay.solid);
  overlay_.fading = CheckedLayer(saved.overlay.fading);
  hidden = saved.marks.hidden;
  shownRegardlessOfFog = saved.marks.shownRegardlessOfFog;
}

void BuildingMapObject::RestoreBuildingFire(const SavedBuildingFire& saved) {
  // Keeps a damaged slot number from indexing outside fires_.
  if (saved.slot < 0 || saved.slot >= kFireSlots) return;
  LightFire(saved.slot, saved.code, saved.id);
}

}  // namespace kv
