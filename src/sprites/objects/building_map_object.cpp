/*
 * Shows a building on the map and plays what happens to it: idle frames, smoke, fires,
 * cross-fades, the damage bar and its collapse. Init and ChangeBuildingDisplayType turn the code
 * into typeIndex and spriteIndex, which the other methods read. Update moves frames, overlay and
 * smoke on with the game time, and Draw paints the state it finds. Die sets collapsing_, starts a
 * fade and joins the grid's active list; Update then runs the fade out, leaves rubble and returns
 * false. Fires are separate effect objects held by slot in fires_, which the building must remove
 * itself.
 */
#include "sprites/objects/building_map_object.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "data/effects/effect_looks.h"
#include "data/effects/effect_spawning.h"
#include "data/sides/availability_table.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/ground_decals.h"
#include "sprites/object_grid.h"
#include "sprites/objects/selection_bracket.h"
#include "sprites/objects/shown_cell.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"
#include "world/paths/terrain_kinds.h"

namespace kv {
namespace {

constexpr int kOverlayViewMargin = 10;  // Tiles. Farther off, cross-fades are not worth drawing.
constexpr int kSmokeViewMargin = 8;
constexpr int kExplosionViewMargin = 4;
constexpr int kDefaultFrameTime = 100;
constexpr int kLastFadeLevel = 15;
constexpr int kFullDamageLevel = 16;

constexpr FourCc kFarmland = "BAGR"_cc;  // Flat fields: nothing there burns or blows up.
constexpr FourCc kCollapseBlast = "EX01"_cc;
constexpr FourCc kFirePointBlast = "EX02"_cc;
constexpr std::array kRubble{"EDB0"_cc, "EDB1"_cc, "EDB2"_cc};
constexpr int kRubbleRowOffset = -3;
constexpr std::string_view kFallingSound = "Falling0.wav";

// The fires by (slot + code) mod 3, with the height above their fire point that they reach.
struct FireLook {
  FourCc code;
  int height = 0;
};
constexpr std::array kFires{FireLook{"EF01"_cc, 120}, FireLook{"EF02"_cc, 150},
                            FireLook{"EF03"_cc, 146}};

// These draw ground around them, beyond their pictures.
constexpr std::array kWideBuildings{"BAGR"_cc, "BPOW"_cc, "BPTM"_cc, "BMEG"_cc};
constexpr int kWideMargin = 24;

constexpr Point kDamageBarSource{142, 0};
constexpr Size kDamageBarSize{76, 7};
constexpr int kDamageBarRoom = 8;
constexpr int kDamageBarCentring = 38;

// A building that falls with a fade into rubble, rather than lying in its death picture.
constexpr BuildingOverlay kCollapseFade{
    .solid = {}, .fading = {SpriteAction::kStand, 0}, .level = -40, .step = 2};

// Until its type's sight class is taken, at the end of construction.
constexpr SightParameters kStartingSight{.radius = 10, .cone = 4, .secondRadius = 10};

bool IsShroudOn() { return HasFogOfWar() && TheFogOfWar().IsShroudEnabled(); }

bool IsTileRevealed(Cell tile) { return !HasFogOfWar() || TheFogOfWar().IsFogTileRevealed(tile); }

// Without a map view nothing counts as in view, so fades, smoke and explosions are skipped.
bool IsInView(Cell tile, int margin) {
  return HasMapView() && TheMapView().IsInMapViewport(tile, margin);
}

bool AmbientAnimationOn() { return TheOptions().ambientAnimation; }

const FireLook& FireOf(int slot, FourCc code) {
  // Unsigned arithmetic keeps the index from going negative. Neighbouring slots get different
  // fires, and lighting a fire and reserving room for it both ask here, so they agree on the look.
  return kFires[(static_cast<std::uint32_t>(slot) + code.Value()) % kFires.size()];
}

int ColourRampOf(const LogicObjectBase* logic) {
  if (logic == nullptr || !IsPlayer(logic->GetObjectColourOwner())) return kNoColourRamp;
  return GetSideSlot(logic->GetObjectColourOwner()).colour;
}

}  // namespace

const BuildingType& BuildingMapObject::Type() const { return GetBuildingTypeAt(typeIndex); }

void BuildingMapObject::Init(const MapObjectStart& start) {
  MapObjectBase::Init(start);
  // An unknown code falls back to type 0. The type has to be known before the sprite index, and
  // both before RestartAnimation and RefreshSmoke, which read them.
  typeIndex = FindBuildingTypeIndex(code).value_or(0);
  spriteIndex = TheSpriteBank().GetSpriteIndex(SpriteCategory::kBuilding, typeIndex);
  sight = kStartingSight;
  shownRegardlessOfFog = !IsBattleMode() || !HasFogOfWar() || !TheFogOfWar().IsAnyFogEnabled();
  RestartAnimation();
  RefreshSmoke();
  const int ruins = Type().ruinsKind;
  // Kinds 1..3 pick a rubble picture, so kind 2 gives EDB1. Any other kind leaves the code empty,
  // and LeaveRubble then does nothing.
  rubbleCode_ = ruins >= 1 && ruins <= std::ssize(kRubble) ? kRubble[ruins - 1] : FourCc{};
  overlay_ = {};
  // Forgets the slots without releasing any effect; that is the work of Destroy, which must have
  // run before an object is used again.
  fires_ = {};
  collapsing_ = false;
  overlayStepTime_ = 0;
  centreTile_ = {};
}

void BuildingMapObject::Destroy() {
  MapObjectBase::Destroy();
  // Fires and foundation decals are objects of their own and would outlast the building if they
  // were not removed here.
  RemoveBuildingFireEffects();
  RemoveGroundDecalsOfObject(*this);
}

void BuildingMapObject::Place(Point worldPixel, LogicObjectBase* partner) {
  if (!HasObjectGrid() || !HasMapView()) return;
  MapObjectBase::Place(worldPixel, partner);
  // Worked out from tile, so the base class must have placed the object first. A height of 3 or 4
  // puts the centre one row below tile.
  centreTile_ = {tile.x, tile.y + (Type().footprint.height - 1) / 2};
  LayFoundation();
}

void BuildingMapObject::LayFoundation() {
  const TypeFootprint& foundation = Type().foundation;
  const TypeFootprint& footprint = Type().footprint;
  const CellRect area = footprint.AreaAt(tile);
  const CellRect map = TheMapView().GetMapTiles();
  for (int r = 0; r < std::min(footprint.height, TypeFootprint::kMaxHeight); ++r) {
    for (int c = 0; c < footprint.width; ++c) {
      const Cell cell{area.x + c, area.y + r};
      // The loop covers the footprint, but the foundation's own mask decides which cells get a
      // decal. Cells off the map are skipped before their terrain is read.
      if (!map.Contains(cell) || !foundation.IsMasked(c, r)) continue;
      const int terrain = TheMapView().GetTileTerrainKind(cell);
      const GroundDecalKind kind =
          terrain == terrain_kind::kDirt  ? GroundDecalKind::kFoundationOnDirt
          : terrain == terrain_kind::kIce ? GroundDecalKind::kFoundationOnIce
                                          : GroundDecalKind::kFoundation;
      // The decal is tied to this building so that Destroy can remove it again.
      SpawnGroundDecal(kind, cell, this);
    }
  }
}

void BuildingMapObject::UpdateSound() { UpdateBuildingSound(*this); }

// The frames of the construction action are stages that the rules pick (a site's progress, a
// tower's ruin), so they never cycle by themselves: cycled, a site would flicker from finished to
// bare ground while it rises.
bool BuildingMapObject::Cycles(SpriteAction shown) { return shown != SpriteAction::kAlternate; }

void BuildingMapObject::RestartAnimation() {
  // Reads spriteIndex and action, so both must be set before the call. An action that does not
  // cycle is given a single frame.
  const int frames = TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, action);
  cycle_ = FrameCycle::Start(Cycles(action) ? frames : 1, GetGameClock() + FrameTime(action));
}

void BuildingMapObject::RefreshSmoke() {
  // The first chimney decides for the whole building: an x of 0 there means no smoke, even if
  // later entries are filled.
  hasSmoke_ = Type().emitterOffsets[0].x != 0;
  // At least 1, so that the die below has a side to roll. The random start keeps buildings raised
  // at the same moment from puffing in step.
  smokeInterval_ = std::max(GetBuildingEmitterParameters(code).interval, 1);
  smokeCounter_ = RollDice(1, smokeInterval_, -1);
}

int BuildingMapObject::FrameTime(SpriteAction shown) const {
  // For buildings the sheet's hit frame value serves as the time each frame is shown. Zero or less
  // falls back to 100.
  const int time = TheSpriteBank().GetSpriteActionHitFrame(spriteIndex, shown);
  return time > 0 ? time : kDefaultFrameTime;
}

void BuildingMapObject::ChangeBuildingDisplayType(FourCc newCode) {
  // The new code is stored first because the count below, the type lookup and the smoke parameters
  // all go by it.
  code = newCode;
  if (BuildingLogicObject* building = AsBuilding(logic)) {
    IncrementObjectCountOne(building->GetObjectOwner(), code);
    building->counted = true;
  }
  typeIndex = FindBuildingTypeIndex(code).value_or(0);
  spriteIndex = TheSpriteBank().GetSpriteIndex(SpriteCategory::kBuilding, typeIndex);
  RestartAnimation();
  // The present radius is handed over along with the new type's sight class, so this has to follow
  // the change of typeIndex.
  sight = GetSightParameters(Type().sightClass, sight.radius);
  RefreshSmoke();
}

void BuildingMapObject::SetBuildingStandAnimation() { ShowAction(SpriteAction::kStand); }

void BuildingMapObject::SetBuildingAltAnimation() { ShowAction(SpriteAction::kAlternate); }

void BuildingMapObject::ShowAction(SpriteAction shown) {
  action = shown;
  frame = 0;
  RestartAnimation();
  InvalidateRect();
}

void BuildingMapObject::StopAnimation() {
  // Leaves frame as it is and asks for no redraw, unlike ShowAction.
  action = SpriteAction::kStand;
  RestartAnimation();
}

void BuildingMapObject::SetBuildingOverlayLayers(const BuildingOverlay& overlay) {
  // A refused overlay leaves the old one in place. If none was running when a collapse asks for
  // its fade, the next Update goes straight on to the rubble.
  if (!AmbientAnimationOn() || !IsInView(tile, kOverlayViewMargin)) return;
  overlay_ = overlay;
  // The step is cut to a signed byte, so 255 becomes -1 and fades downwards.
  overlay_.step = static_cast<std::int8_t>(overlay.step);
  overlay_.active = true;
}

void BuildingMapObject::Draw(const Rect& clip) {
  // Under the shroud a building that has never been seen is not drawn. Once one gets past this
  // line it is marked as shown, and stays drawn after fog covers it again.
  if (IsShroudOn() && !visible && !shownRegardlessOfFog) return;
  shownRegardlessOfFog = true;
  if (!MeetsClip(clip)) return;
  // Drawn before the building, so the picture covers the parts of the frame that lie behind it.
  DrawSelectionFrame(clip);

  SpriteDraw draw = ShownCell(*this, clip);
  draw.ramp = ColourRampOf(logic);
  draw.palette = ShownPalette();
  // An active overlay takes the place of the usual picture: the solid layer goes down first and
  // the fading one on top of it.
  if (overlay_.active) {
    if (overlay_.solid.action != OverlayLayer::kNotDrawn) {
      DrawSprite({.sprite = draw.sprite,
                  .action = overlay_.solid.action,
                  .frame = overlay_.solid.frame,
                  .position = draw.position,
                  .clip = clip,
                  .ramp = draw.ramp,
                  .palette = draw.palette});
    }
    if (overlay_.fading.action != OverlayLayer::kNotDrawn) {
      draw.action = overlay_.fading.action;
      draw.row = 0;
      draw.frame = overlay_.fading.frame;
      // Below 0 the fading layer is drawn in full, which lets a fade begin with a pause. From 0 up
      // it dissolves, and the cap at 14 covers an overlay that was started at a higher level.
      if (overlay_.level >= 0) {
        draw.blendMode = EffectMode::kHidden;
        draw.shadowMode = DissolveMode(std::min(overlay_.level, kLastFadeLevel - 1));
      }
      DrawSprite(draw);
    }
  } else if (!collapsing_) {
    // Skipped when a collapse has finished its fade, so that the building does not flash back
    // before Update ends it.
    DrawSprite(draw);
  }
}

void BuildingMapObject::AdvanceOverlay() {
  if (!overlay_.active) return;
  // The collapse starts at -40 and gains 2 each time: 20 steps bring it to 0, where the dissolve
  // begins, and 8 more to 16, which is past 15 and ends it.
  overlay_.level += overlay_.step;
  const bool faded = overlay_.step < 0 && overlay_.level <= 0;
  const bool shown = overlay_.step > 0 && overlay_.level >= kLastFadeLevel;
  // Leaving the view ends a fade at once, so a collapse that scrolls away gets to its rubble
  // sooner.
  if (faded || shown || !IsInView(tile, kOverlayViewMargin)) overlay_.active = false;
}

std::optional<LightingPalette> BuildingMapObject::ShownPalette() const {
  // Fog wins over a temporary palette. An override that has run out is not cleared, only ignored.
  if (const auto fogged = FogPalette()) return fogged;
  if (paletteOverride_ && GetGameClock() < paletteUntil_) return paletteOverride_;
  return std::nullopt;
}

void BuildingMapObject::DrawSelectionFrame(const Rect& clip) const {
  // A building that somebody is converting shows its frame too, but its damage bar only while it
  // is also selected, so that the mark reads apart from a selection.
  const BuildingLogicObject* building = AsBuilding(logic);
  const bool marked = building != nullptr && building->conversionMark;
  if (logic == nullptr || !(logic->IsObjectSelected() || marked)) return;
  // Raised to 1 so that the division below cannot be by zero.
  const int maximum = std::max(logic->GetMaxHitPoints(), 1);
  // Counts damage in steps of about 6 percent. Full health gives 100 / 6 = 16 and so level 0, half
  // gives 50 / 6 = 8 and level 8, and below 6 percent the level is 16.
  const int level =
      kFullDamageLevel - std::min(logic->GetHitPoints() * 100 / maximum / 6, kFullDamageLevel);
  if (level < 0) return;
  const int sizeClass = TheSpriteBank().GetSpriteSelectionSize(spriteIndex, action);
  const bool own = IsLocalPlayer(logic->GetObjectOwner());
  const Rect bracket = GetSelectionBracketSource(sizeClass, own);
  const Point corner =
      ViewPosition() - TheSpriteBank().GetSpriteSelectionOffset(spriteIndex, action);

  DisplaySystem& display = TheDisplay();
  // The clip belongs to the whole display, so each way out after this point has to put the old one
  // back.
  const Rect previousClip = display.GetDrawClipRect();
  display.SetDrawClipRect(clip);
  (void)display.BlitSurfaceKeyed(surface::kBracketsAndBars, bracket, SurfaceId{}, corner);
  if (marked) {
    display.SetDrawClipRect(previousClip);
    return;
  }
  // The bars lie one below another, 7 pixels apart, so level 8 is read from y = 56. Level 16
  // shares the last bar with level 15.
  const Rect bar =
      Rect::At(kDamageBarSource + Point{0, kDamageBarSize.height * std::min(level, kLastFadeLevel)},
               kDamageBarSize);
  // 38 is half the bar's width: under a bracket 100 wide the bar begins 12 pixels in, one pixel
  // below the bracket.
  const Point barCorner{corner.x + bracket.width / 2 - kDamageBarCentring,
                        corner.y + bracket.height + 1};
  (void)display.BlitSurfaceKeyed(surface::kBracketsAndBars, bar, SurfaceId{}, barCorner);
  display.SetDrawClipRect(previousClip);
}

// Returns false only when a collapse is over and the building is finished with. The overlay is
// moved on first, so the step that ends the fade also leaves the rubble.
bool BuildingMapObject::Update(int now) {
  // Cross-fades and the collapse move on once a frame, however often the frame draws the
  // building: drawn in parts where dirty rectangles meet, it would fade faster than drawn whole.
  // They go on whether anyone draws them or not, so a building that falls just off the screen
  // still leaves the world, and its side can be out. A building can be updated twice in a frame
  // (it stands near the view and collapses on the active list), so the frame is told by its time.
  if (overlay_.active && now != overlayStepTime_) {
    overlayStepTime_ = now;
    AdvanceOverlay();
    InvalidateRect();
  }
  if (collapsing_ && !overlay_.active) {
    LeaveRubble();
    return false;
  }
  if (IsShroudOn()) {
    const bool fogged = !IsTileRevealed(tile);
    // Stores the new state and compares it with the old one, so a redraw is asked for only when
    // the fog over the tile changes.
    if (std::exchange(fogged_, fogged) != fogged) InvalidateRect();
  }
  const bool fogged = IsShroudOn() && fogged_;
  if (AmbientAnimationOn() && !collapsing_ && !fogged) {
    if (cycle_.IsDue(now)) {
      // Counted from now and not from the time it was due, so a late update does not bring a run
      // of catch-up frames.
      cycle_.nextFrameTime = now + FrameTime(SpriteAction::kStand);
      frame = (frame + 1) % std::max(cycle_.frameCount, 1);
      InvalidateRect();
      return true;
    }
    // An update that changes the frame, or finds a fade running, ends before the smoke, so the
    // smoke counter stands still for that call.
    if (overlay_.active) return true;
  }
  if (action == SpriteAction::kStand && hasSmoke_ && !fogged && IsInView(tile, kSmokeViewMargin)) {
    PuffSmoke();
  }
  return true;
}

void BuildingMapObject::PuffSmoke() {
  // Counts calls, not time: with an interval of 20 and a counter at 0, the twentieth call puffs.
  if (++smokeCounter_ < smokeInterval_) return;
  smokeCounter_ = 0;
  const EffectEmitterBlock& smoke = GetBuildingEmitterParameters(code);
  for (const Point chimney : Type().emitterOffsets) {
    // An x of 0 marks an unused entry, as in RefreshSmoke.
    if (chimney.x == 0) continue;
    ParticleBurstMapObject* burst =
        AllocParticleBurstObject(bounds.TopLeft() + chimney, smoke.burst);
    // The burst may not have been allocated. Its display tile is shifted only where the parameters
    // ask for it.
    if (burst != nullptr && smoke.tileOffset != Cell{}) {
      burst->SetDisplayTile(burst->tile + smoke.tileOffset);
    }
  }
}

void BuildingMapObject::LeaveRubble() const {
  if (rubbleCode_ == FourCc{}) return;
  (void)SpawnEffectAtCell(WorldPixelToTile(GetUnitDrawPoint()), rubbleCode_,
                          {.rowOffset = kRubbleRowOffset,
                           .onlyInView = false,
                           .sound = kFallingSound,
                           .fullBright = false});
}

void BuildingMapObject::Die() {
  // The fires go out first; the blasts set off below use the same fire points.
  RemoveBuildingFireEffects();
  // The collapse is heard if the building is visible, or if the tile at the centre of the view is
  // revealed.
  const bool heard = visible || (HasMapView() && IsTileRevealed(TheMapView().GetViewCentreTile()));
  if (heard) RequestUnitVoiceEvent(*this, UnitSoundEventKind::kCollapse);
  if (EffectMapObject* blast = AllocVisualEffectObject({.code = kCollapseBlast}, true)) {
    blast->Place(GetUnitDrawPoint(), nullptr);
    blast->SetDisplayTile({tile.x, tile.y + 1});
  }
  for (int slot = 0; slot < kFireSlots; ++slot) AddBuildingExplosionEffect(slot);

  action = SpriteAction::kDeath;
  // The death picture starts from its first frame and row, and the frame cycle of the earlier
  // action is dropped with it.
  frame = 0;
  row = 0;
  cycle_ = {};
  InvalidateRect();
  const BuildingLogicObject* building = AsBuilding(logic);
  // Towers and mines stay where they fell, as ruins that their rules restore later.
  if (building != nullptr && IsBuildingDestructible(*building)) {
    SetBuildingOverlayLayers(kCollapseFade);
    // From here on Update waits for the fade to end. The active list keeps it being called when
    // the building is out of view.
    collapsing_ = true;
    if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*this);
  }
}

// The slot is not checked, so callers must pass 0 up to kFireSlots - 1, as Die does. Farmland and
// buildings more than a few tiles out of view get no blast.
void BuildingMapObject::AddBuildingExplosionEffect(int slot) {
  if (code == kFarmland || !IsInView(tile, kExplosionViewMargin)) return;
  EffectMapObject* blast = AllocVisualEffectObject({.code = kFirePointBlast}, true);
  if (blast == nullptr) return;
  blast->Place(position + Type().fireOffsets[slot], nullptr);
  blast->SetDisplayTile({tile.x, tile.y + Type().footprint.height + 2});
  blast->fullBright = true;
}

void BuildingMapObject::AddBuildingFireEffect(int slot) {
  // Checked here because LightFire uses the slot as an index without a test of its own.
  if (slot < 0 || slot >= kFireSlots) return;
  LightFire(slot, FireOf(slot, code).code, kNextDisplayId);
}

void BuildingMapObject::LightFire(int slot, FourCc fire, int displayId) {
  // A slot that already burns is left alone, so repeated calls neither stack fires nor lose the
  // pointer to the first.
  if (fires_[slot] != nullptr || code == kFarmland) return;
  EffectMapObject* effect = AllocVisualEffectObject({.code = fire, .id = displayId}, false);
  if (effect == nullptr) return;
  effect->Place(position + Type().fireOffsets[slot], nullptr);
  effect->SetDisplayTile({tile.x, tile.y + Type().footprint.height - 1});
  effect->fullBright = true;
  fires_[slot] = effect;
  // Only slot 0 starts the sound, and only its removal stops it, so several fires on one building
  // share a single sound.
  if (slot == 0) RequestUnitVoiceEvent(*this, UnitSoundEventKind::kFireStart);
}

void BuildingMapObject::RemoveBuildingFireEffect(int slot) {
  if (slot < 0 || slot >= kFireSlots || fires_[slot] == nullptr) return;
  if (slot == 0) RequestUnitVoiceEvent(*this, UnitSoundEventKind::kFireStop, false);
  // The slot is emptied before the effect is released, so it cannot point to a released object.
  // The effect leaves the world's rows first for the same reason.
  EffectMapObject* fire = std::exchange(fires_[slot], nullptr);
  fire->RemoveFromWorldRows();
  ReleaseDisplayObject(*fire);
  InvalidateRect();
}

void BuildingMapObject::RemoveBuildingFireEffects() {
  // Empty slots are passed over, so Destroy can call this again after Die has.
  for (int slot = 0; slot < kFireSlots; ++slot) RemoveBuildingFireEffect(slot);
}

void BuildingMapObject::ComputeScreenRect() {
  bounds = FrameRectAtPosition(action);
  // bounds stays the picture alone, which the picks test against. The area grows to take in
  // whatever may be painted around it.
  Rect area = bounds;
  const int sizeClass = std::max(TheSpriteBank().GetSpriteSelectionSize(spriteIndex, action), 1);
  const Size bracket = GetSelectionBracketSource(sizeClass, true).Extent();
  const Point corner = position - TheSpriteBank().GetSpriteSelectionOffset(spriteIndex, action);
  // The 8 extra pixels are the bar's height of 7 and the gap of 1 above it.
  area = area.Union(Rect::At(corner, {bracket.width, bracket.height + kDamageBarRoom}));
  if (logic != nullptr) {
    for (int slot = 0; slot < kFireSlots; ++slot) {
      // Room is kept for a fire in each slot, burning or not. With position.y at 500, a fire point
      // 40 below it and a fire 120 high, the top is 420.
      const int top = position.y + Type().fireOffsets[slot].y - FireOf(slot, code).height;
      if (top < area.y) area = Rect::FromEdges(area.x, top, area.Right(), area.Bottom());
    }
  }
  if (std::ranges::find(kWideBuildings, code) != kWideBuildings.end()) {
    // The margin goes on all four sides, so width and height each grow by 48.
    area = {area.x - kWideMargin, area.y - kWideMargin, area.width + 2 * kWideMargin,
            area.height + 2 * kWideMargin};
  }
  screenRect = area;
}

int BuildingMapObject::DepthKey() {
  // Zero means not worked out yet, so a result of 0, as for a footprint one row high, is stored as
  // 1. A height of 3 gives one full tile height. The value is then kept for later calls.
  if (depthBias_ == 0) {
    depthBias_ = logic != nullptr ? (Type().footprint.height - 1) * kTileSize.height / 2 : 1;
    if (depthBias_ == 0) depthBias_ = 1;
  }
  return position.y + depthBias_;
}

Point BuildingMapObject::GetLaunchOffset(std::optional<Direction> facing) const {
  // The mask wraps the facing into the table, which works as long as the number of directions is a
  // power of two. Without a facing, entry 4 is used.
  const int index = facing ? static_cast<int>(*facing) & (kDirectionCount - 1) : 4;
  return Type().launchOffsets[index];
}

}  // namespace kv
