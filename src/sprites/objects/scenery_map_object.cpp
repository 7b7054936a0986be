/*
 * Animates, draws, sorts and saves a feature of the map. Init looks up the type and sprite from
 * the code and starts the frame cycle, Update advances it on the game clock, and Draw shows the
 * present cell. Update also keeps the fog state, which holds the animation still while the tile is
 * out of sight.
 */
#include "sprites/objects/scenery_map_object.h"

#include <algorithm>

#include "audio/object_sounds.h"
#include "battle/battle_world.h"
#include "battleview/fog_of_war.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "data/types/feature_table.h"
#include "data/types/type_tables.h"
#include "scenario/chunk.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/objects/shown_cell.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/objects/scenery.h"

namespace kv {
namespace {

constexpr int kFrameTime = 100;
constexpr int kFlatLift =
    48;  // Flat features that can be walked over sort behind what stands on them.
constexpr char kHiddenInBattleLetter = 'I';

bool IsShroudOn() { return HasFogOfWar() && TheFogOfWar().IsShroudEnabled(); }

}  // namespace

void SceneryMapObject::Init(const MapObjectStart& start) {
  MapObjectBase::Init(start);
  // An unknown code falls back to type 0, so the sprite lookup still gets an index.
  typeIndex = FindSceneryTypeIndex(code).value_or(0);
  spriteIndex = TheSpriteBank().GetSpriteIndex(SpriteCategory::kScenery, typeIndex);
  hiddenInBattle_ = code[1] == kHiddenInBattleLetter && IsBattleMode();
  const int frames = TheSpriteBank().GetSpriteActionFrameCount(spriteIndex, SpriteAction::kStand);
  cycle_ = FrameCycle::Start(frames, GetGameClock() + kFrameTime);
  visible = true;
  shownRegardlessOfFog = true;
  thinned = false;
  fogged_ = false;
  const std::optional<int> row = FindFeatureTypeIndex(code);
  cyclePause_ = IsBattleMode() && row ? std::max(GetFeatureFirstFrame(*row), 0) : 0;
}

bool SceneryMapObject::Update(int now) {
  if (IsShroudOn()) {
    const bool fogged = !TheFogOfWar().IsFogTileRevealed(tile);
    // Repaints only when the fog state changes, not on each update.
    if (std::exchange(fogged_, fogged) != fogged) InvalidateRect();
  }
  // With the shroud off, a fogged_ left from earlier must not stop the animation.
  const bool fogged = IsShroudOn() && fogged_;
  if (!TheOptions().ambientAnimation || !cycle_.IsDue(now) || fogged) return true;
  cycle_.nextFrameTime = now + kFrameTime;
  frame = (frame + 1) % std::max(cycle_.frameCount, 1);
  if (frame == 0 && cyclePause_ != 0) {
    // With a pause of 2000 the first frame stays for 100 + 2000 plus a roll with 500 sides. The
    // inner max keeps the sides at 1 or more for pauses below 4.
    cycle_.nextFrameTime += cyclePause_ + RollDice(1, std::max(cyclePause_ / 4, 1), 0);
  }
  InvalidateRect();
  return true;
}

void SceneryMapObject::UpdateSound() { UpdateScenerySound(*this); }

void SceneryMapObject::Draw(const Rect& clip) {
  if (hiddenInBattle_ || !MeetsClip(clip)) return;
  SpriteDraw draw = ShownCell(*this, clip);
  if (thinned) draw.blendMode = EffectMode::kHidden;
  draw.palette = FogPalette();
  DrawSprite(draw);
}

int SceneryMapObject::DepthKey() {
  // Zero means not worked out yet, and the result is kept, so logic must be attached before the
  // first call. A footprint 3 high gives 2 * tile height / 2, one whole tile; a flat one then
  // loses 48.
  if (depthBias_ == 0) {
    if (const auto* feature = ObjectAs<SceneryLogicObject>(logic)) {
      depthBias_ = (feature->GetType().footprint.height - 1) * kTileSize.height / 2;
      if (feature->TestFeatureTypeFlags()) depthBias_ -= kFlatLift;
    }
    // A result of 0, as for a footprint 1 high, becomes 1 so that it is not worked out again.
    if (depthBias_ == 0) depthBias_ = 1;
  }
  return position.y + depthBias_;
}

bool SceneryMapObject::WriteScenarioRecord(BinaryFile& file) const {
  const ScenarioScenery picture{code, static_cast<int>(action), row, frame, position};
  return WriteChunk(file, ScenarioScenery::kTag, picture);
}

bool SceneryMapObject::WriteSaveRecord(BinaryFile& file) const {
  const SavedScenery saved{{code, static_cast<int>(action), row, frame, position},
                           GetDisplayMarks()};
  return WriteChunk(file, SavedScenery::kTag, saved) && WriteAttachedEffects(file);
}

}  // namespace kv
