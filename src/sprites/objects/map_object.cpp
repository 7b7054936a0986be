/*
 * Carries out what map objects have in common: numbering, placing, moving, redrawing and carrying
 * effects. Placing and moving by pixels both end in ListAt, which renews position, tile, grid row
 * and rectangles together; a move then shifts the attached effects by the same distance. The
 * object grid, the map view and the fog are shared and may be absent, so placing does nothing
 * without the first two, and fog checks are skipped without the third.
 */
#include "sprites/objects/map_object.h"

#include <algorithm>
#include <utility>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "data/research/research.h"
#include "scenario/chunk.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/sprite_bank.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kPlacedSightMargin = 3;

// Shared by all display objects. Init advances it, and ResetDisplayObjectIds sets it back.
int nextDisplayId = 0;

bool IsWorldShown() { return HasObjectGrid() && HasMapView(); }

bool IsShroudOn() { return HasFogOfWar() && TheFogOfWar().IsShroudEnabled(); }

bool WriteAttachedEffect(BinaryFile& file, const EffectMapObject& effect) {
  const SavedAttachedEffect saved{effect.position, effect.code, effect.id, effect.fullBright};
  // The emitter's chunk directly follows its effect's, and is left out when the effect has none.
  return WriteChunk(file, SavedAttachedEffect::kTag, saved) &&
         (!effect.GetEmitter() || WriteChunk(file, kSavedEmitterTag, *effect.GetEmitter()));
}

}  // namespace

void ResetDisplayObjectIds() { nextDisplayId = 0; }

void MapObjectBase::Init(const MapObjectStart& start) {
  code = start.code;
  action = IsSpriteAction(start.action) ? start.action : SpriteAction::kStand;
  row = start.row;
  frame = start.frame;
  id = start.id == kNextDisplayId ? nextDisplayId : start.id;
  // Advances even when the object brings its own id: with the counter at 5, an object with id 12
  // keeps 12, and the next one without an id gets 6.
  ++nextDisplayId;
  visible = !HasFogOfWar() || !TheFogOfWar().IsAnyFogEnabled();
}

void MapObjectBase::Destroy() {
  DetachObjectSounds(*this);
  RemoveFromWorldRows();
}

void MapObjectBase::StopAnimation() {
  // An object that is dying or dead keeps its present action and frame, or it would be shown
  // standing again.
  if (logic != nullptr && (logic->IsDying() || !logic->IsObjectAlive())) return;
  action = SpriteAction::kStand;
  frame = 0;
  // The flag is read and cleared in one step, so only an object that was animating leaves the
  // active list.
  if (std::exchange(animating, false) && HasObjectGrid()) {
    TheObjectGrid().RemoveObjectFromActiveList(*this);
  }
}

void MapObjectBase::Place(Point worldPixel, LogicObjectBase* partner) {
  if (!IsWorldShown()) return;
  logic = partner;
  centreOffset = TheSpriteBank().GetSpriteCentreOffset(spriteIndex, SpriteAction::kStand);
  bloodKind = TheSpriteBank().GetSpriteBloodKind(spriteIndex);

  const bool sees = kind == MapObjectKind::kUnit || kind == MapObjectKind::kBuilding;
  const bool ownEyes = sees && logic != nullptr && IsLocalPlayer(logic->GetObjectOwner());
  // MarkSightPending works from the present tile. An object that is already listed therefore marks
  // the surroundings it leaves before ListAt changes the tile, and the new ones afterwards.
  if (ownEyes && IsInRowList()) MarkSightPending(kPlacedSightMargin);
  ListAt(worldPixel);
  if (ownEyes) MarkSightPending(kPlacedSightMargin);
}

void MapObjectBase::PlaceAtPoint(Point worldPixel, LogicObjectBase* partner) {
  if (!IsWorldShown()) return;
  Place(worldPixel, partner);
  // Has to follow Place, which sets the tile that becomes the unit's home.
  if (UnitLogicObject* unit = AsUnit(partner)) unit->home = tile;
}

void MapObjectBase::PlaceAtTileCentre(Cell cell, LogicObjectBase* partner) {
  if (IsWorldShown()) Place(TileToWorldPixelCentre(cell), partner);
}

void MapObjectBase::PlaceAtOwnTileCentre() { PlaceAtTileCentre(tile, logic); }

void MapObjectBase::ListAt(Point worldPixel) {
  // The position comes first because both rectangles are sprite rectangles moved by it.
  // ComputeScreenRect is virtual, so a derived class can make screenRect larger than bounds.
  position = worldPixel;
  SetDisplayTile(WorldPixelToTile(worldPixel));
  ComputeScreenRect();
  bounds = FrameRectAtPosition(action);
  revealedAtPlace = IsShroudOn() && TheFogOfWar().IsFogTileRevealed(tile);
}

void MapObjectBase::RemoveFromWorld() {
  InvalidateRect();
  RemoveFromWorldRows();
  // The list is emptied before the loop, so an effect that detaches itself while finishing cannot
  // change the vector being walked.
  for (EffectMapObject* effect : std::exchange(attachedEffects_, {})) effect->MarkEffectFinished();
}

void MapObjectBase::RemoveFromWorldRows() {
  if (!HasObjectGrid()) return;
  TheObjectGrid().RemoveObjectFromActiveList(*this);
  TheObjectGrid().UnlinkObjectFromGridRow(*this);
}

void MapObjectBase::SetDisplayTile(Cell cell) {
  tile = cell;
  if (HasObjectGrid()) TheObjectGrid().InsertObjectInGridRow(*this);
}

void MapObjectBase::SetDisplayPixelPosition(Point worldPixel) {
  if (worldPixel == position) return;
  // ListAt overwrites both values, and the effects move by the difference: from (100, 80) to (104,
  // 78) they shift by (4, -2).
  const Cell oldTile = tile;
  const Point oldPosition = position;
  ListAt(worldPixel);
  MoveAttachedEffects(tile - oldTile, position - oldPosition);
}

void MapObjectBase::MoveDisplayToTile(Cell cell) {
  if (cell != tile) SetDisplayPixelPosition(TileToWorldPixelCentre(cell));
}

void MapObjectBase::InvalidateRect() {
  if (HasMapView()) TheMapView().InvalidateWorldRect(screenRect);
}

void MapObjectBase::ComputeScreenRect() { screenRect = FrameRectAtPosition(action); }

bool MapObjectBase::HitTest(Point inBounds) const {
  return TheSpriteBank().HitTestSpritePixel({spriteIndex, action, row, frame}, inBounds,
                                            /*specialColours=*/true);
}

void MapObjectBase::SetObjectPaletteOverride(std::optional<LightingPalette> palette, int until) {
  // With an override running until 500, a new one until 300 is ignored and one until 500 replaces
  // it. Passing no palette clears it at once.
  if (paletteOverride_ && palette && until < paletteUntil_) return;
  paletteOverride_ = palette;
  paletteUntil_ = until;
  InvalidateRect();
}

void MapObjectBase::AttachEffectToObject(EffectMapObject& effect) {
  attachedEffects_.insert(attachedEffects_.begin(), &effect);
}

bool MapObjectBase::DetachEffectFromObject(const MapObjectBase& effect) {
  return std::erase(attachedEffects_, &effect) > 0;
}

void MapObjectBase::MoveAttachedEffects(Cell tiles, Point pixels) {
  for (EffectMapObject* effect : attachedEffects_) {
    // Pixels and tiles are handled apart, since a short step can move the picture without leaving
    // the tile. Invalidating before and after the shift redraws both the old place and the new
    // one.
    if (pixels != Point{}) {
      effect->InvalidateRect();
      effect->position += pixels;
      effect->bounds = effect->bounds.Moved(pixels);
      effect->screenRect = effect->screenRect.Moved(pixels);
      effect->InvalidateRect();
    }
    if (tiles != Cell{}) effect->SetDisplayTile(effect->tile + tiles);
  }
}

void MapObjectBase::SetAttachedEffectsShown(bool shown) {
  for (EffectMapObject* effect : attachedEffects_) effect->hidden = !shown;
}

bool MapObjectBase::IsDisplaySelected() const {
  return logic != nullptr && logic->IsObjectSelected();
}

Rect MapObjectBase::FrameRectAtPosition(SpriteAction shown) const {
  return TheSpriteBank().GetSpriteActionRect(spriteIndex, shown).Moved(position);
}

Point MapObjectBase::ViewPosition() const { return position - TheMapView().GetViewOriginPixels(); }

bool MapObjectBase::MeetsClip(const Rect& clip) const {
  // The clip is in view pixels and screenRect in world pixels, so the view's origin is added
  // before they are compared.
  const Rect area = clip.Moved(TheMapView().GetViewOriginPixels());
  return screenRect.Right() >= area.x && screenRect.x <= area.Right() &&
         screenRect.Bottom() >= area.y && screenRect.y <= area.Bottom();
}

std::optional<LightingPalette> MapObjectBase::FogPalette() const {
  if (IsShroudOn() && !TheFogOfWar().IsFogTileRevealed(tile)) return LightingPalette::kGrey;
  return std::nullopt;
}

int MapObjectBase::DepthKeyOfRow(int rowsBelow) {
  // If tiles were 32 pixels high, tile row 5 with one row below and position.y 200 would give (5 +
  // 1 + 1) * 32 - 200 = 24, and so key 224. The bias then stays, so at position.y 210 the key is
  // 234.
  if (depthBias_ == 0) depthBias_ = (tile.y + rowsBelow + 1) * kTileSize.height - position.y;
  // 0 means not yet worked out, so a true result of 0 is stored as 1 to keep it from being
  // computed again after a move.
  if (depthBias_ == 0) depthBias_ = 1;
  return position.y + depthBias_;
}

void MapObjectBase::MarkSightPending(int margin) const {
  if (logic == nullptr || !HasFogOfWar()) return;
  // A sight radius of 10 with a player bonus of 2 and a margin of 3 marks 15 tiles around.
  const int radius = sight.radius + GetPlayerSightBonus(logic->GetObjectOwner());
  TheFogOfWar().MarkFogAreaPending(tile, radius + margin);
}

DisplayMarks MapObjectBase::GetDisplayMarks() const {
  DisplayMarks marks{.id = id,
                     .hidden = hidden,
                     .shownRegardlessOfFog = shownRegardlessOfFog,
                     .paletteUntil = paletteUntil_,
                     .messageCounter = messageCounter_,
                     .scriptRunning = animating};
  if (paletteOverride_) marks.paletteOverride = static_cast<std::int16_t>(*paletteOverride_);
  return marks;
}

bool MapObjectBase::WriteAttachedEffects(BinaryFile& file) const {
  // One-shot effects are passed over and count as written; the first write that fails stops the
  // rest.
  return std::ranges::all_of(attachedEffects_, [&file](const EffectMapObject* effect) {
    return effect->IsOneShot() || WriteAttachedEffect(file, *effect);
  });
}

}  // namespace kv
