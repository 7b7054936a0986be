// An arrow, a thrown unit, a bolt of lightning or a dragon's breath. It carries its attack's
// damage. Every machine flies it, but only the host applies what it does.
//
// A launch takes it from the pool, sets its trail if it has one, resets its position, sets its
// damage and adds it to the grid's active list.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "data/damage.h"
#include "data/types/army_flags.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/missiles/missile_flight.h"
#include "sprites/missiles/missile_launch.h"
#include "sprites/objects/map_object.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;

class MissileMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kMissile;

  MissileMapObject() : MapObjectBase(kKind) {}

  void InitMissileAtObject(const MissileLaunch& launch, MapObjectBase& target);
  void InitMissileAtCell(const MissileLaunch& launch, Cell target);
  void ResetMissilePosition();

  void SetMissileTrail(const EffectEmitterBlock& trail) { trail_ = trail; }
  void SetMissileCritical(MissileCriticalKind criticalKind, int value) {
    flight_.critical = {criticalKind, value};
  }
  void SetMissileDamage(DamageType type, int amount) {
    damageType_ = type;
    damage_ = amount;
  }

  const std::vector<MissilePathPoint>& GetMissilePath() const { return path_; }
  const MissileCourse& GetMissileCourse() const { return course_; }
  int GetMissilePathLength() const { return pathLength_; }
  MapObjectBase* GetMissileShooter() const { return shooter_; }
  void ForgetMissileShooter() { shooter_ = nullptr; }

  bool Update(int now) override;
  void Draw(const Rect& clip) override;
  void ComputeScreenRect() override;
  int DepthKey() override;

 private:
  static constexpr int kBoltCount = 5;
  static constexpr int kBoltPoints = 20;

  struct Hit {
    bool withSound = false;
    ArmyFlags doubledAgainst;
  };

  struct BoltColour {
    int red = 0;
    int green = 0;
    int blue = 0;
  };

  // What both launches do first. A shot from a point starts so high above the ground.
  void BeginMissile(const MissileLaunch& launch);
  void TakeAim(const MissileLaunch& launch, Cell aim, int pointHeight);
  void ConfigureMissileByCode(const MissileLaunch& launch);
  void SetStartFromShooter(std::optional<Direction> facing);
  void LeadMovingTarget(const MapObjectBase& target);
  int StrikeValueAgainst(const LogicObjectBase* target) const;
  int RollForStrike() const;
  void ApplyMiss(int strikeValue, int roll);
  void ReachForRange();
  void FinishCourse(int now);
  void JitterLightningBolts();
  void StartBreathEffect();

  // The flight.
  bool UpdateLightning();
  bool UpdateBreath();
  bool UpdateFlight();
  void EmitTrail();
  void RunStrikeTest(bool& exploded);
  LogicObjectBase* FindStruckOccupant(const MissilePathPoint& point, bool& blocked) const;
  bool CountsAsEnemy(const LogicObjectBase& object) const;
  void StopAt(int step);
  void SpawnEffectAtPathPoint(FourCc effect, const MissilePathPoint& point) const;
  void DrawLightning(const Rect& clip) const;
  void DrawFlight(const Rect& clip) const;
  const MissilePathPoint& CurrentPoint() const;

  // The impact.
  void MissileHitObject(LogicObjectBase& target, const Hit& hit);
  void ExplodeMissileSplash(LogicObjectBase* directTarget);
  void BreathImpact(Cell cell);
  void PoisonOnHit(UnitLogicObject& target);
  void SendKillCritical(const LogicObjectBase& target, int remaining);
  void SendFollowUpCritical(UnitLogicObject& target);
  void ShowPiercingCritical(const UnitLogicObject& target) const;
  void SpawnSplashCreature(Cell cell) const;
  void StrikeWithLightning();
  void PlayTowerThunder(const BuildingLogicObject& tower) const;
  void RunBlast();
  bool ActsOnImpact() const;
  int HeightPercent(const LogicObjectBase& target) const;

  FourCc flightCode_;
  MissileFlight flight_;
  MissileCourse course_;
  std::vector<MissilePathPoint> path_;
  int pathLength_ = 0;  // A strike cuts it short. The step runs past it while the trail fades.
  int step_ = 0;
  int nextUpdateTime_ = 0;

  MapObjectBase* shooter_ = nullptr;
  bool fromPoint_ = false;  // It never had a shooter.
  PlayerId owner_ = kNoPlayer;
  int startHeight_ = 0;
  int range_ = 0;
  DamageType damageType_ = DamageType::kPiercing;
  int damage_ = 0;
  const LogicObjectBase* lastStruck_ = nullptr;  // Only ever compared.
  bool discharged_ = false;                      // Lightning and breath strike once.
  bool undrawn_ = false;  // An invisible carrier, or a graphic the bank does not know.

  std::array<std::array<Point, kBoltPoints>, kBoltCount> bolts_{};
  std::array<BoltColour, kBoltCount> boltColours_{};
  Direction breathFacing_ = Direction::kNorth;
  bool breathTurned_ = false;  // Towards the north, so its picture sorts behind the shooter.
  FourCc breathEffect_;
  std::optional<EffectEmitterBlock> trail_;
  int trailCounter_ = kEmitAtOnce;
};

}  // namespace kv
