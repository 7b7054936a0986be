// A missile in the air: one point of its path each step, its trail, what it strikes on the way,
// and its picture.

#include <algorithm>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "data/effects/effect_spawning.h"
#include "display/display_system.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/objects/display_pools.h"
#include "world/paths/mover.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using enum MissileFlag;

constexpr int kTrailViewMargin = 4;
constexpr int kLowFlight = 2;   // Height classes below this skim the ground.
constexpr int kHighFlight = 4;  // Up to this a tall or flying unit is still in the way.
constexpr int kBoltMargin = 2;  // Pixels about each point of a bolt.
constexpr int kBoltLastPoint = 19;
constexpr FourCc kImpactFlash = "EMX0"_cc;
constexpr FourCc kSplashFlash = "EMX1"_cc;

// Tall enough, or high enough, to be met in mid-air.
constexpr ArmyFlags kReachesUp{ArmyFlag::kHuge, ArmyFlag::kFlying};

// The cells that a missile's point touches: its own tile first.
constexpr std::array<Cell, 4> kTouchedCells{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};

const UnitLogicObject* UnitIn(const LogicObjectBase* object) { return AsUnit(object); }

// False for null and for whatever is not a unit, so buildings need a test of their own wherever
// height matters.
bool ReachesUp(const LogicObjectBase* object) {
  const UnitLogicObject* unit = UnitIn(object);
  return unit != nullptr && unit->statusFlags.HasAny(kReachesUp);
}

// Clamps before narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast to eight bits would
// wrap 300 round to 44.
Rgb ToRgb(int red, int green, int blue) {
  auto channel = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
  return {channel(red), channel(green), channel(blue)};
}

}  // namespace

// Needs a path of at least one point, or the upper bound would be -1. A step past the end gives
// the last point: with 10 points, step 12 still reads point 9.
const MissilePathPoint& MissileMapObject::CurrentPoint() const {
  return path_[std::clamp(step_, 0, static_cast<int>(path_.size()) - 1)];
}

// Moves at most one step per call and returns false once the missile is finished, on which the
// grid removes it. A late call does not catch up on lost steps, because the next time is counted
// from now.
bool MissileMapObject::Update(int now) {
  if (path_.empty()) return false;
  if (now < nextUpdateTime_) return true;
  nextUpdateTime_ = now + GetFlightStepTime(flight_);
  ++step_;
  if (trail_ && visible) EmitTrail();
  if (flight_.flags.Has(kLightning)) return UpdateLightning();
  if (flight_.breath) return UpdateBreath();
  return UpdateFlight();
}

// Emits when the count reaches the interval: with 3, on the third step, the sixth and so on. The
// counter restarts before the view test, so a trail out of view keeps its rhythm without making
// particles.
void MissileMapObject::EmitTrail() {
  if (++trailCounter_ < trail_->interval) return;
  trailCounter_ = 0;
  if (!HasMapView() || !TheMapView().IsInMapViewport(tile, kTrailViewMargin)) return;
  if (trail_->burst.count > 0) {
    ParticleBurstMapObject* burst =
        AllocParticleBurstObject(position + trail_->offset, trail_->burst);
    if (burst != nullptr && trail_->tileOffset != Cell{}) {
      burst->SetDisplayTile(tile + trail_->tileOffset);
    }
  }
  if (trail_->light.on && step_ < pathLength_) {
    const Cell lit =
        flight_.flags.Has(kLightning) ? path_.front().tile + Cell{0, 1} : CurrentPoint().tile;
    SpawnLightIfVisible(lit + trail_->tileOffset, trail_->light.tint, trail_->light.intensity,
                        trail_->light.duration);
  }
}

bool MissileMapObject::UpdateLightning() {
  // The strike happens once, when the step first reaches 2; the later steps just redraw the bolts
  // until the path length is used up.
  if (!discharged_ && step_ > 1) {
    discharged_ = true;
    StrikeWithLightning();
  }
  const bool done = step_ >= pathLength_;
  JitterLightningBolts();
  ComputeScreenRect();
  InvalidateRect();
  return !done;
}

bool MissileMapObject::UpdateBreath() {
  if (!discharged_ && step_ > 1) {
    discharged_ = true;
    BreathImpact(course_.target.tile);
  }
  return step_ < pathLength_;
}

// Tests the point, then handles arrival, then moves the picture. A strike may cut the path length
// down to the current step; the arrival branch and the move are then both skipped, and the
// position stays at the point before.
bool MissileMapObject::UpdateFlight() {
  bool exploded = false;
  if (step_ < pathLength_) {
    const MissilePathPoint& point = path_[step_];
    if (point.newTile) SetDisplayTile(point.tile);
    RunStrikeTest(exploded);
  }
  if (step_ == pathLength_ - 1) {
    // A piercing splash missile can explode on this very point without being stopped, and must not
    // go off twice.
    if (flight_.flags.Has(kSplash) && !exploded) {
      ExplodeMissileSplash(nullptr);
      SpawnEffectAtPathPoint(kSplashFlash, path_[step_]);
    }
    if (flightCode_.IsAnyOf("EMTF"_cc, "EMTM"_cc)) RunBlast();
  }
  if (step_ < pathLength_) position = path_[step_].pixel;
  ComputeScreenRect();
  // The trail images run out after the last point. With 10 points and 3 images the missile ends at
  // step 12, and steps 10 and 11 draw images alone. With no images it ends at step 9, on the last
  // point.
  const bool done = step_ >= pathLength_ + flight_.trailImages - 1;
  InvalidateRect();
  return !done;
}

bool MissileMapObject::CountsAsEnemy(const LogicObjectBase& object) const {
  if (owner_ == kNoPlayer) return true;
  const PlayerId other = object.GetObjectOwner();
  return other != owner_ && !AreAllied(other, owner_);
}

// Returns the first occupant that can be met, so the missile's own tile wins over its neighbours.
// Void terrain on the own tile raises blocked, even when an occupant is found as well;
// RunStrikeTest heeds it only when there is none.
LogicObjectBase* MissileMapObject::FindStruckOccupant(const MissilePathPoint& point,
                                                      bool& blocked) const {
  const PathGrid& grid = ThePathGrid();
  const bool atFlyers = flight_.flags.Has(kAimedAtFlyer);
  for (const Cell offset : kTouchedCells) {
    const Cell cell = point.tile + offset;
    if (!grid.Contains(cell)) continue;
    const PathCell& ground = grid.GetPathCell(cell, Layer::kGround);
    if (atFlyers) {
      const PathCell& air = grid.GetPathCell(cell, Layer::kAir);
      if (offset == Cell{} && air.terrainKind == terrain_kind::kVoid) blocked = true;
      if (air.occupant != nullptr) return air.occupant;
      LogicObjectBase* below = ground.occupant;
      if (below == nullptr) continue;
      // A shot at a flyer is also stopped from below, if it flies low or meets a building or a
      // tall unit. At height class 2 a small walking unit is passed over and the search goes on to
      // the next cell.
      if (point.heightClass < kLowFlight || below->GetKind() == ObjectKind::kBuilding ||
          ReachesUp(below)) {
        return below;
      }
    } else {
      if (offset == Cell{} && ground.terrainKind == terrain_kind::kVoid) blocked = true;
      if (ground.occupant != nullptr) return ground.occupant;
    }
  }
  return nullptr;
}

void MissileMapObject::RunStrikeTest(bool& exploded) {
  const MissilePathPoint& point = path_[step_];
  if (!HasPathGrid()) return;
  bool blocked = false;
  LogicObjectBase* found = FindStruckOccupant(point, blocked);
  const int height = point.heightClass;
  const bool splash = flight_.flags.Has(kSplash);
  auto strike = [&](LogicObjectBase& target) {
    if (splash) {
      exploded = true;
      ExplodeMissileSplash(&target);
      SpawnEffectAtPathPoint(kSplashFlash, point);
    } else {
      MissileHitObject(target, {.withSound = true});
    }
  };

  if (found != nullptr && found->GetKind() == ObjectKind::kBuilding) {
    if (!CountsAsEnemy(*found) || !found->HasDisplayObject()) return;
    const MapObjectBase& picture = found->GetDisplayObject();
    // HitTest is given the point relative to the picture's corner. A point over the building's
    // cells but outside its picture is a miss, and the missile flies on.
    if (!picture.HitTest(point.pixel - picture.bounds.TopLeft())) return;
    if (height >= kLowFlight && !course_.highShooter) return;
    StopAt(step_);
    strike(*found);
    if (!splash) SpawnEffectAtPathPoint(kImpactFlash, point);
  } else if (found != nullptr && found->GetKind() == ObjectKind::kUnit) {
    const UnitLogicObject& unit = *AsUnit(found);
    // Height classes 0 and 1 meet any unit, 2 to 4 just the huge or flying ones, and 5 or more
    // none.
    const bool inReach = height < kLowFlight || (height <= kHighFlight && ReachesUp(found));
    if (!inReach || !CountsAsEnemy(unit) || unit.GetHitPoints() <= 0) return;
    if (!flight_.flags.Has(kPiercing)) {
      StopAt(step_);
      strike(*found);
      return;
    }
    // A piercing missile is not stopped by a unit. Above height class 1 it spares those of the
    // other layer unless they are huge: aimed at the ground, it passes a small flyer.
    const bool atFlyers = flight_.flags.Has(kAimedAtFlyer);
    if (height < kLowFlight || unit.statusFlags.Has(ArmyFlag::kHuge) ||
        unit.IsFlying() == atFlyers) {
      strike(*found);
    }
  } else if (found == nullptr && blocked) {
    StopAt(step_);
    SpawnEffectAtPathPoint(kImpactFlash, point);
  }
}

// Shortens the flight but leaves path_ whole, so references to its points stay valid and the trail
// can still read the earlier ones.
void MissileMapObject::StopAt(int step) { pathLength_ = step; }

void MissileMapObject::SpawnEffectAtPathPoint(FourCc effect, const MissilePathPoint& point) const {
  SpawnEffectAtPoint(point.tile + Cell{0, 1}, point.pixel, effect);
}

void MissileMapObject::Draw(const Rect& clip) {
  // A bolt is made of lines and needs no picture; breath has an effect of its own.
  const bool lightning = flight_.flags.Has(kLightning);
  if (code == kInvisibleEffect || flight_.breath || (undrawn_ && !lightning) || !HasMapView()) {
    return;
  }
  // Once drawn, the missile is still collected by DrawObjectGridRows if its visible flag drops,
  // since either flag will do there.
  shownRegardlessOfFog = true;
  const Rect inView = clip.Intersection(Rect::At({}, TheMapView().GetViewRect().Extent()));
  if (inView.IsEmpty() || !MeetsClip(inView)) return;
  if (lightning) {
    DrawLightning(inView);
  } else {
    DrawFlight(inView);
  }
}

// The bolts are in world pixels, so the view origin is taken off. Bolts 0 and 1 are solid, with a
// glow in the colours of bolts 2 and 3; the later bolts are single blended lines. The former clip
// is put back for whoever draws next.
void MissileMapObject::DrawLightning(const Rect& clip) const {
  DisplaySystem& display = TheDisplay();
  const Rect previousClip = display.GetDrawClipRect();
  display.SetDrawClipRect(clip);
  const Point origin = TheMapView().GetViewOriginPixels();
  const int points = std::min(static_cast<int>(path_.size()), kBoltPoints);
  auto colourOf = [this](int bolt) {
    const BoltColour& c = boltColours_[bolt];
    return ToRgb(c.red, c.green, c.blue);
  };
  for (int i = 0; i < kBoltCount; ++i) {
    for (int j = 0; j + 1 < points; ++j) {
      const Point from = bolts_[i][j] - origin;
      const Point to = bolts_[i][j + 1] - origin;
      if (i >= 2) {
        display.SetDrawColourRgb(colourOf(i));
        (void)display.DrawBlendedLine(SurfaceId{}, from, to);
        continue;
      }
      (void)display.DrawLineRgb(SurfaceId{}, from, to, colourOf(i));
      // The two brightest bolts have a glow along either side.
      const Point delta = to - from;
      // The glow is shifted across the line's main direction: a segment of (10, 3) gets copies one
      // pixel above and below, one of (3, 10) to the left and right.
      const Point side = std::abs(delta.y) < std::abs(delta.x) ? Point{0, 1} : Point{1, 0};
      display.SetDrawColourRgb(colourOf(i + 2));
      (void)display.DrawBlendedLine(SurfaceId{}, from + side, to + side);
      (void)display.DrawBlendedLine(SurfaceId{}, from - side, to - side);
    }
  }
  display.SetDrawClipRect(previousClip);
}

// The trail's frames follow those of the flight. With 4 frames at step 6, the missile shows frame
// 2, and its trail shows frames 4, 5 and on at points 5, 4 and back.
void MissileMapObject::DrawFlight(const Rect& clip) const {
  const Point origin = TheMapView().GetViewOriginPixels();
  const SpriteAction shown =
      flight_.flags.Has(kThrownUnit) ? SpriteAction::kAlternate : SpriteAction::kStand;
  const int frames = std::max(flight_.frameCount, 1);
  if (step_ < pathLength_) {
    const MissilePathPoint& point = path_[step_];
    DrawSprite({.sprite = spriteIndex,
                .action = shown,
                .row = point.facingRow,
                .frame = frames > 1 ? step_ % frames : 0,
                .position = point.pixel - origin,
                .clip = clip});
  }
  // The newest trail image follows closest.
  for (int i = 0, j = step_ - 1; i < flight_.trailImages && j >= 0; ++i, --j) {
    if (j >= pathLength_ || j >= static_cast<int>(path_.size())) continue;
    DrawSprite({.sprite = spriteIndex,
                .action = action,
                .row = path_[j].facingRow,
                .frame = frames + i,
                .position = path_[j].pixel - origin,
                .clip = clip});
  }
}

// The grid draws larger keys later, and so in front. A bolt takes the more southern of its two
// ends.
int MissileMapObject::DepthKey() {
  if (flight_.breath) return position.y;
  if (path_.empty()) return position.y;
  if (flight_.flags.Has(kLightning)) {
    const int last = std::min(kBoltLastPoint, static_cast<int>(path_.size()) - 1);
    return std::max(path_.front().tile.y, path_[last].tile.y) * kTileSize.height;
  }
  // While the trail runs out the step lies past the path; the last point still holds.
  return CurrentPoint().tile.y * kTileSize.height + kTileSize.height / 2;
}

void MissileMapObject::ComputeScreenRect() {
  if (flight_.flags.Has(kLightning)) {
    Rect box = Rect::At(position, {1, 1});
    for (const auto& bolt : bolts_) {
      for (const Point point : bolt) {
        box = box.Union(Rect::At(point - Point{kBoltMargin, kBoltMargin},
                                 {2 * kBoltMargin + 1, 2 * kBoltMargin + 1}));
      }
    }
    screenRect = box;
    return;
  }
  const SpriteAction shown =
      flight_.flags.Has(kThrownUnit) ? SpriteAction::kAlternate : SpriteAction::kStand;
  const Rect frame =
      HasSpriteBank() ? TheSpriteBank().GetSpriteActionRect(spriteIndex, shown) : Rect{};
  Rect covered = frame.Moved(position);
  // Goes one point further back than DrawFlight: with 2 images at step 6 it covers points 5, 4 and
  // 3, and point 3 is where the oldest image stood one step before.
  for (int k = step_ - 1; k >= step_ - 1 - flight_.trailImages; --k) {
    if (k < 0 || k >= pathLength_ || k >= static_cast<int>(path_.size())) continue;
    covered = covered.Union(frame.Moved(path_[k].pixel));
  }
  screenRect = covered;
  bounds = covered;
}

}  // namespace kv
