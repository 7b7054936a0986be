/*
 * Runs a sprite's frames on the game clock, once or in a loop, and lets an optional emitter throw
 * particles and light as it goes. InitVisualEffect takes the pace from the sprite's code and
 * starts the cycle. Update does nothing until a frame is due, then steps the emitter before the
 * frame, and answers false when a one-shot effect is over. The invisible effect goes through the
 * same steps and emits, but Draw and InvalidateRect pass over it.
 */
#include "sprites/effects/effect_map_object.h"

#include <algorithm>
#include <array>

#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/effects/effect_spawning.h"
#include "sprites/objects/shown_cell.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

constexpr int kEmitterViewMargin = 4;
constexpr int kDefaultFrameTime = 50;
constexpr int kExplosionFrameTime = 120;
constexpr int kRemainsFrameTime = 10000;  // Rubble and bodies lie still for a long while.
constexpr int kFlickerBaseTime = 40;
constexpr int kInvisibleFrames = 16;
constexpr int kLifetimeCycles = 3;  // A one-shot effect ends by then, however seldom it updates.

// The three explosions of a falling building pop one after another.
constexpr FourCc kStaggeredExplosion = "EX02"_cc;
constexpr int kStaggerStep = 300;
constexpr int kStaggerPlaces = 3;

constexpr std::array kRemains{"EDB0"_cc, "EDB1"_cc, "EDB2"_cc, "EDTH"_cc, "EDT1"_cc, "EDT2"_cc};
constexpr std::array kExplosions{"EX01"_cc, "EX02"_cc, "EX03"_cc, "EX04"_cc};
constexpr std::array kFlickers{"EZ09"_cc, "EZ11"_cc, "EZ32"_cc};

bool IsOneOf(FourCc code, const auto& codes) {
  return std::ranges::find(codes, code) != codes.end();
}

int FrameTimeOf(FourCc code) {
  if (IsOneOf(code, kRemains)) return kRemainsFrameTime;
  if (IsOneOf(code, kExplosions)) return kExplosionFrameTime;
  // Rolled once at the start and kept, so flickers that begin together can run at different
  // speeds.
  if (IsOneOf(code, kFlickers)) return kFlickerBaseTime + RollDice(3, 10, 0);
  return kDefaultFrameTime;
}

bool IsShroudOn() { return HasFogOfWar() && TheFogOfWar().IsShroudEnabled(); }

}  // namespace

// Drops the emitter and fullBright, so a caller has to set both after this, not before.
void EffectMapObject::InitVisualEffect(const MapObjectStart& start, bool playOnce) {
  Init(start);
  emitterCounter_ = kEmitAtOnce;
  emitter_.reset();
  oneShot_ = playOnce;
  fullBright = false;
  spriteIndex = HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(code) : kNoSprite;

  const int now = GetGameClock();
  frameTime_ = FrameTimeOf(code);
  int firstChange = now + frameTime_;
  // The turn is shared by all effects with this code: turns 0, 1 and 2 make their first change
  // 120, 420 and 720 after now.
  if (code == kStaggeredExplosion) {
    int& stagger = ThePictureTurns().explosionStagger;
    firstChange += kStaggerStep * stagger;
    stagger = (stagger + 1) % kStaggerPlaces;
  }
  const int frames = code == kInvisibleEffect ? kInvisibleFrames
                                              : TheSpriteBank().GetSpriteActionFrameCount(
                                                    spriteIndex, SpriteAction::kStand);
  cycle_ = FrameCycle::Start(frames, firstChange);
  // Ten frames at 50 give 1500, three times what they need. A loop marked finished after this time
  // ends at its next due frame.
  endTime_ = now + cycle_.frameCount * kLifetimeCycles * frameTime_;
}

bool EffectMapObject::Update(int now) {
  if (!cycle_.IsDue(now)) return true;
  // Counts due frames, and only while seen: at a frame time of 50, an interval of 4 emits every
  // 200.
  if (emitter_ && visible && !hidden && ++emitterCounter_ >= emitter_->interval) {
    // Reset before the view is checked, so an emitter off the screen loses its turn rather than
    // saving it up.
    emitterCounter_ = 0;
    if (HasMapView() && TheMapView().IsInMapViewport(tile, kEmitterViewMargin)) Emit(*emitter_);
  }
  // Counted from now and not from the time that was due, so a late update moves one frame on and
  // does not race to catch up.
  cycle_.nextFrameTime = now + frameTime_;
  if (oneShot_) {
    // With ten frames, 0 to 9 are shown and the tenth change ends the effect, leaving frame one
    // past the last.
    if (++frame >= cycle_.frameCount || now > endTime_) {
      InvalidateRect();
      return false;
    }
  } else {
    frame = (frame + 1) % cycle_.frameCount;
  }
  InvalidateRect();
  return true;
}

void EffectMapObject::Emit(const EffectEmitterBlock& emitter) const {
  const Cell at = tile + emitter.tileOffset;
  if (emitter.burst.count > 0) {
    ParticleBurstMapObject* burst =
        AllocParticleBurstObject(position + emitter.offset, emitter.burst);
    // The allocation may give no burst; the light below is still spawned.
    if (burst != nullptr && emitter.tileOffset != Cell{}) burst->SetDisplayTile(at);
  }
  if (emitter.light.on) {
    SpawnLightIfVisible(at, emitter.light.tint, emitter.light.intensity, emitter.light.duration);
  }
}

void EffectMapObject::Draw(const Rect& clip) {
  if (hidden || code == kInvisibleEffect || (IsShroudOn() && !visible) || !MeetsClip(clip)) return;
  SpriteDraw draw = ShownCell(*this, clip);
  if (fullBright) draw.palette = LightingPalette::kDay;
  DrawSprite(draw);
}

void EffectMapObject::InvalidateRect() {
  if (code != kInvisibleEffect) MapObjectBase::InvalidateRect();
}

int EffectMapObject::DepthKey() { return DepthKeyOfRow(0); }

}  // namespace kv
