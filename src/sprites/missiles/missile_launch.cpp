// Taking aim: where a missile starts, where it is meant to land, and the path between.

#include <algorithm>
#include <cmath>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/directions.h"
#include "data/effects/effect_spawning.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/objects/animation_script.h"
#include "sprites/sprite_bank.h"
#include "world/buildings/building.h"
#include "world/buildings/towers.h"
#include "world/combat/unit_statistics.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using enum MissileFlag;

constexpr int kPointLaunchHeight = 3;  // A shot from a point comes from above the ground.
constexpr int kUnaimedStrikeValue = 25;
constexpr int kBreathLightIntensity = 1;

// How far a miss falls aside, by how badly it missed: in tiles, and in pixels.
struct MissOffset {
  int tiles;
  Point pixels;
};
// Row n serves badness n + 1, and ApplyMiss caps badness at 8, so the table's length and that cap
// must change together. The first row shifts only the pixel and leaves the target tile alone.
constexpr std::array<MissOffset, 8> kMissOffsets{{{0, {8, 4}},
                                                  {1, {16, 12}},
                                                  {1, {24, 18}},
                                                  {1, {32, 24}},
                                                  {1, {40, 30}},
                                                  {1, {48, 36}},
                                                  {2, {56, 42}},
                                                  {2, {64, 48}}}};

// The brightest level of a bolt's colours, from which the fainter bolts fall away.
constexpr int kBoltBright = 250;

// A building counts as high whatever its kind, a unit only while it flies. An object without logic
// is low.
bool IsHighShooter(const MapObjectBase* shooter) {
  if (shooter == nullptr || shooter->logic == nullptr) return false;
  if (shooter->logic->GetKind() == ObjectKind::kBuilding) return true;
  const UnitLogicObject* unit = AsUnit(shooter->logic);
  return unit != nullptr && unit->IsFlying();
}

bool IsFlyingUnit(const MapObjectBase& object) {
  const UnitLogicObject* unit = AsUnit(object.logic);
  return unit != nullptr && unit->IsFlying();
}

PlayerId OwnerOf(const MapObjectBase* object) {
  return object != nullptr && object->logic != nullptr ? object->logic->GetObjectOwner() : 0;
}

bool ConcernsLocalPlayer(const MapObjectBase* object) {
  return object != nullptr && object->logic != nullptr &&
         IsLocalPlayer(object->logic->GetObjectOwner());
}

int TerrainHeightAt(Cell tile) { return HasMapView() ? TheMapView().GetTileHeight(tile) : 0; }

// Right() and Bottom() lie one past the last cell, hence the - 1. Without a map view the cell
// passes through unchanged.
Cell ClampToMissileMap(Cell cell) {
  if (!HasMapView()) return cell;
  const CellRect map = TheMapView().GetMapTiles();
  return {std::clamp(cell.x, map.x, map.Right() - 1), std::clamp(cell.y, map.y, map.Bottom() - 1)};
}

}  // namespace

// Clears what a pooled missile still holds from its last flight. The trail and the damage are
// reset here, so a launch has to set them after the Init call, not before.
void MissileMapObject::BeginMissile(const MissileLaunch& launch) {
  Init({.code = launch.graphic, .id = launch.id});
  fromPoint_ = launch.from.has_value();
  trailCounter_ = kEmitAtOnce;
  trail_.reset();
  lastStruck_ = nullptr;
  discharged_ = false;
  // Everything about the flight is looked up by this code, while the picture comes from the
  // graphic, so one picture can fly in different ways.
  flightCode_ = launch.flightCode ? launch.flightCode : launch.graphic;
  startHeight_ = 0;
  // A pooled missile must not carry the damage of an earlier flight into one that sets none.
  damage_ = 0;
  damageType_ = DamageType::kPiercing;
  shownRegardlessOfFog = false;

  spriteIndex = HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(launch.graphic) : kNoSprite;
  // The bank is asked only when a sprite was found, which also covers the case of no bank at all.
  typeIndex = spriteIndex == kNoSprite ? 0 : TheSpriteBank().GetSpriteCategoryOffset(spriteIndex);
  // Without a picture it still flies and strikes, unseen.
  undrawn_ = launch.graphic == kInvisibleEffect || spriteIndex == kNoSprite;
}

void MissileMapObject::ConfigureMissileByCode(const MissileLaunch& launch) {
  shooter_ = launch.shooter;
  owner_ = OwnerOf(shooter_);
  range_ = launch.range;
  // This replaces the whole flight record, critical and flags included. The aimed-at flags and any
  // critical must therefore be set after this step.
  flight_ = GetMissileFlight(flightCode_);
  if (flight_.flags.Has(kLightning)) {
    for (int i = 0; i < kBoltCount; ++i) {
      if (flightCode_ == "EMM1"_cc) {
        // The first bolt is the brightest. By the fifth, i = 4, this gives 250, 90, 50.
        boltColours_[i] = {kBoltBright, kBoltBright - 40 * i, kBoltBright - 50 * i};
      } else if (flightCode_ == "EMM2"_cc) {
        // At i = 4 this gives 50, 210, 230. Red loses 50 a bolt, so more than six bolts would
        // drive it below zero.
        boltColours_[i] = {kBoltBright - 50 * i, kBoltBright - 10 * i, kBoltBright - 5 * i};
      } else {
        boltColours_[i] = {10 * i, 10 * i, 10 * i};
      }
    }
  }
}

void MissileMapObject::SetStartFromShooter(std::optional<Direction> facing) {
  course_.start.tile = shooter_->tile;
  const Point offset = shooter_->GetLaunchOffset(facing);
  // A horizontal offset of 0 means no launch point is known, and the shot then leaves from the
  // display centre, even if the vertical offset is not 0.
  course_.start.pixel =
      offset.x != 0 ? shooter_->bounds.TopLeft() + offset : shooter_->GetDisplayCentre();
  course_.highShooter = IsHighShooter(shooter_);
}

// A roll up to the strike value hits and leaves the course alone. Otherwise the target moves
// sideways, further for a worse roll or a longer shot. With strike value 60, roll 95 and distance
// 9, badness is 1 + 2 + 1 = 4, so the shot lands 1 tile and up to 32 by 24 pixels aside.
void MissileMapObject::ApplyMiss(int strikeValue, int roll) {
  if (roll <= strikeValue) return;
  const int badness = ((roll - strikeValue) >> 5) + (course_.distance >> 2) + 1;
  const MissOffset miss = kMissOffsets[std::min(badness, 8) - 1];
  const int ahead = ToIndex(GetDirectionBetween(course_.start.tile, course_.target.tile));
  // Two or six steps round the eight directions is a right angle to either side. The roll's parity
  // picks the side, so no further random draw is needed and the same roll gives the same miss.
  const int side = (ahead + (roll % 2 != 0 ? 2 : 6)) % kDirectionCount;
  const Cell d = kCompassSteps[side];
  course_.target.tile += Cell{d.x * miss.tiles, d.y * miss.tiles};
  course_.target.pixel += Point{d.x * miss.pixels.x, d.y * miss.pixels.y};
}

// A piercing missile does not stop at its target but flies on along the same line to its full
// range. Others keep their target.
void MissileMapObject::ReachForRange() {
  // Guards the divisions below against a distance of 0.
  course_.distance = std::max(course_.distance, 1);
  if (!flight_.flags.Has(kPiercing) || course_.distance >= range_) return;
  const Point delta = course_.target.pixel - course_.start.pixel;
  // Multiplying before dividing keeps the precision of whole numbers. With range 5, distance 3 and
  // a delta of 120 by 90, the new end is 200 by 150 from the start.
  course_.target.pixel = course_.start.pixel + Point{range_ * delta.x / course_.distance,
                                                     range_ * delta.y / course_.distance};
  course_.target.tile = ClampToMissileMap(WorldPixelToTile(course_.target.pixel));
  course_.distance = range_;
}

// The order matters: the tile is clamped before anything reads it, the breath writes its facing
// into the course before the path is built from that course, and the bolts are jittered from the
// finished path.
void MissileMapObject::FinishCourse(int now) {
  course_.target.tile = ClampToMissileMap(course_.target.tile);
  nextUpdateTime_ = now + GetFlightStepTime(flight_);
  step_ = 0;
  if (flight_.breath) StartBreathEffect();
  path_ = BuildMissilePath(flight_, course_);
  pathLength_ = GetFlightPathLength(flight_, static_cast<int>(path_.size()));
  if (flight_.flags.Has(kLightning)) JitterLightningBolts();
}

// Fills the course as far as both launches share it: start, target tile and distance. The target's
// pixel is left to the caller. A given start cell wins over a shooter.
void MissileMapObject::TakeAim(const MissileLaunch& launch, Cell aim, int pointHeight) {
  BeginMissile(launch);
  if (fromPoint_) {
    shownRegardlessOfFog = true;
    startHeight_ = pointHeight;
  } else if (launch.shooter != nullptr) {
    shownRegardlessOfFog = ConcernsLocalPlayer(launch.shooter);
    startHeight_ = TerrainHeightAt(launch.shooter->tile) + (IsHighShooter(launch.shooter) ? 1 : 0);
  }

  // A shot from a point has nobody to answer for it, whoever asked for it.
  MissileLaunch configured = launch;
  if (fromPoint_) configured.shooter = nullptr;
  ConfigureMissileByCode(configured);
  course_ = {};
  course_.target.tile = aim;
  if (shooter_ != nullptr) {
    std::optional<Direction> facing;  // Only a building picks its corner by the direction.
    if (shooter_->logic && shooter_->logic->GetKind() == ObjectKind::kBuilding) {
      facing = GetDirectionBetween(shooter_->tile, aim);
    }
    SetStartFromShooter(facing);
  } else {
    // With neither a shooter nor a start cell, the missile starts on the very cell it aims at.
    course_.start.tile = launch.from.value_or(aim);
    course_.start.pixel = TileToWorldPixelCentre(course_.start.tile);
  }
  const Cell delta = aim - course_.start.tile;
  const double tiles = std::sqrt(double(delta.x * delta.x + delta.y * delta.y));
  // Straight-line distance rounded to the nearest tile: 2 by 2 cells is 2.83, so 3. It is measured
  // before the lead and the miss move the target, and both use it as it stands here.
  course_.distance = std::max(static_cast<int>(tiles + 0.5), 1);
}

// The pixel must be set before the lead and the miss, since both add to it. The lead comes first,
// so a miss falls aside of where the target is expected to be.
void MissileMapObject::InitMissileAtObject(const MissileLaunch& launch, MapObjectBase& target) {
  TakeAim(launch, target.tile, kPointLaunchHeight);
  if (ConcernsLocalPlayer(&target)) shownRegardlessOfFog = true;
  const bool aimedAtFlyer = shooter_ != nullptr && IsFlyingUnit(target);
  flight_.flags.Set(aimedAtFlyer ? kAimedAtFlyer : kAimedAtGround);
  course_.target.pixel = target.GetUnitDrawPoint();
  LeadMovingTarget(target);
  ApplyMiss(StrikeValueAgainst(target.logic), RollForStrike());
  ReachForRange();
  FinishCourse(GetGameClock());
}

void MissileMapObject::InitMissileAtCell(const MissileLaunch& launch, Cell target) {
  TakeAim(launch, target, 0);
  // Configuring took the owner from the shooter, so a shot without one needs it from the launch.
  if (shooter_ == nullptr) owner_ = launch.owner;
  flight_.flags.Set(kAimedAtGround);
  course_.target.pixel = TileToWorldPixelCentre(target);
  ApplyMiss(StrikeValueAgainst(nullptr), RollForStrike());
  ReachForRange();
  FinishCourse(GetGameClock());
}

// Moves the aim to where a walking unit will be when the missile arrives, assuming it keeps its
// direction and speed.
void MissileMapObject::LeadMovingTarget(const MapObjectBase& target) {
  if (flight_.flags.Has(kNoLead) || target.kind != MapObjectKind::kUnit) return;
  if (target.action != SpriteAction::kWalk || !target.animating) return;
  const UnitLogicObject* unit = AsUnit(target.logic);
  if (unit == nullptr) return;
  const int points = GetFlightPointCount(flight_, course_.distance);
  const int flightTime = points * GetFlightStepTime(flight_);
  // The speed indexes a table of 31 step times.
  const int stepTime =
      std::max(GetStepTimeForSpeed(std::clamp(GetUnitCurrentSpeed(*unit), 0, 30)), 1);
  // A walking unit's row serves as its direction, clamped to stay inside the table of steps.
  const Cell d = kCompassSteps[std::clamp(target.row, 0, kDirectionCount - 1)];
  // Whole tiles only, while the pixels below keep the fraction. A flight of 600 against a step
  // time of 250 leads by 2 tiles, but by 2.4 tiles' worth of pixels.
  const int tiles = flightTime / stepTime;
  course_.target.tile += Cell{tiles * d.x, tiles * d.y};
  course_.target.pixel += Point{flightTime * kTileSize.width / stepTime * d.x,
                                flightTime * kTileSize.height / stepTime * d.y};
  course_.target.tile = ClampToMissileMap(course_.target.tile);
}

// The target may be null, as it is for a shot at a cell.
int MissileMapObject::StrikeValueAgainst(const LogicObjectBase* target) const {
  if (shooter_ == nullptr || shooter_->logic == nullptr) return kUnaimedStrikeValue;
  if (const UnitLogicObject* unit = AsUnit(shooter_->logic)) {
    return GetMissileHitChance(*unit, target);
  }
  if (const BuildingLogicObject* tower = AsBuilding(shooter_->logic)) {
    return ComputeBuildingStrikeValue(*tower, target);
  }
  return kUnaimedStrikeValue;
}

// Wherever this gives 0, StrikeValueAgainst gives kUnaimedStrikeValue, and 0 never exceeds that,
// so such a shot does not miss.
int MissileMapObject::RollForStrike() const {
  if (shooter_ == nullptr || shooter_->logic == nullptr) return 0;
  if (const UnitLogicObject* unit = AsUnit(shooter_->logic)) return unit->actions.current.roll;
  // A building's shot carries the roll that its attack or its spell was sent with, so that every
  // machine sends the missile to the same place.
  if (const BuildingLogicObject* building = AsBuilding(shooter_->logic)) return building->shot.roll;
  return 0;
}

// Needs the path that FinishCourse builds, so it must follow one of the Init calls. With an empty
// path the missile stays where it was.
void MissileMapObject::ResetMissilePosition() {
  if (path_.empty()) return;
  Place(path_.front().pixel, nullptr);
  Cell listed = path_.front().tile;
  // A bolt sorts by its lower end.
  if (flight_.flags.Has(kLightning)) listed.y = std::max(listed.y, path_.back().tile.y);
  SetDisplayTile(listed);
  if (!flight_.breath || !breathEffect_) return;
  // One tile up sorts the breath behind the shooter, one tile down in front. Only the sorting tile
  // shifts; the picture still starts at the launch pixel.
  const Cell effectTile = course_.start.tile + Cell{0, breathTurned_ ? -1 : 1};
  SpawnEffectAtPoint(effectTile, course_.start.pixel, breathEffect_);
}

void MissileMapObject::StartBreathEffect() {
  // In tiles, not pixels: the breath's pictures were drawn for the grid's own angles.
  const Cell from = course_.start.tile;
  const Cell to = course_.target.tile;
  const int facing = GetFacing16({from.x, from.y}, {to.x, to.y}) % kDirectionCount;
  breathFacing_ = static_cast<Direction>(facing);
  course_.breathFacing = facing;
  breathTurned_ = facing == 0 || facing == 1 || facing == 7;
  struct BreathLook {
    FourCc missile;
    FourCc effect;
    int tint;
  };
  static constexpr std::array kLooks{
      BreathLook{"EMF2"_cc, "EIB0"_cc, 1}, BreathLook{"EMF3"_cc, "EAB0"_cc, 3},
      BreathLook{"EMF4"_cc, "EVB0"_cc, 4}, BreathLook{"EMF5"_cc, "EGB0"_cc, 6},
      BreathLook{"EMF6"_cc, "ELB0"_cc, 4}};
  // The look for a breath whose code is not in the table.
  BreathLook look{flightCode_, "EFB0"_cc, 6};
  for (const BreathLook& row : kLooks) {
    if (row.missile == flightCode_) look = row;
  }
  // The last character of the effect's code is the facing, so EIB0 with facing 5 becomes EIB5.
  // This works only while a facing is a single digit.
  breathEffect_ = look.effect.With(3, static_cast<char>('0' + facing));
  SpawnLightIfVisible(course_.target.tile, look.tint, kBreathLightIntensity, 0);
}

// Scatters every bolt on its own around the one shared path. Only the first kBoltPoints points are
// used, and on a shorter path the entries beyond its end keep old values, so a reader must stop at
// the same count.
void MissileMapObject::JitterLightningBolts() {
  const int count = std::min(static_cast<int>(path_.size()), kBoltPoints);
  for (auto& bolt : bolts_) {
    for (int j = 0; j < count; ++j) {
      const bool end = j == 0 || j == count - 1;
      // The ends stray by at most 3 pixels and the points between by up to 5, which keeps the
      // bolts together where they leave and strike.
      const Point jitter = end ? Point{RollDice(1, 7, -4), RollDice(1, 7, -4)}
                               : Point{RollDice(1, 11, -6), RollDice(1, 11, -6)};
      bolt[j] = path_[j].pixel + jitter;
    }
  }
  // With fog on, one revealed end is enough to show the whole bolt. This only ever turns the
  // showing on, so what TakeAim decided stands.
  if (!HasFogOfWar() || !TheFogOfWar().IsAnyFogEnabled()) return;
  if (TheFogOfWar().IsFogTileRevealed(course_.target.tile) ||
      TheFogOfWar().IsFogTileRevealed(course_.start.tile)) {
    shownRegardlessOfFog = true;
  }
}

}  // namespace kv
