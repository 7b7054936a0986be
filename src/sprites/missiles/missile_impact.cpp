// What a missile does where it lands. Every machine works the damage out; only the host changes
// hit points and sends the critical hits, and the others show blood or debris for it.

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "audio/sample_bank.h"
#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/effects/effect_spawning.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/types/building_type.h"
#include "net/authority.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "platform/platform.h"
#include "sprites/ground_decals.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_queries.h"
#include "world/cell_geometry.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/unit_damage.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"
#include "world/paths/path_grid.h"
#include "world/paths/terrain_kinds.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum MissileFlag;
using Critical = MissileCriticalKind;

// The percentage of damage by how much higher the missile started than its target stands. Index 7
// is level; a start 2 higher gives index 9 and 130, and one 3 lower gives index 4 and 60.
constexpr std::array kHeightPercent{20,  30,  40,  50,  60,  70,  80, 100,
                                    120, 130, 140, 150, 200, 250, 300};
constexpr int kLevelGround = 7;

constexpr int kResistedShare = 16;  // A resistant target takes a sixteenth.

// The fire and frost blasts: a square about the target, and sparks and a light to show it.
constexpr int kBlastDamage = 150;
constexpr int kBlastReach = 4;
constexpr int kBlastSparks = 5;
constexpr int kBlastLightIntensity = 2;
constexpr int kBlastLightDuration = 1;

constexpr int kBreathReachLimit = 8;
constexpr int kBreathSoundGap = 3000;  // Real milliseconds.

constexpr int kLightningSoundReach = 25;  // Tiles from the middle of the view.
constexpr int kLightningSample = 5;
constexpr int kBoltAimPoint = 19;

// A thrown creature may leave another of its kind where it lands.
constexpr int kSpawnChanceSides = 8;
constexpr int kSpawnedBehaviour = 4;

// Ground on which nothing scorches.
constexpr std::array kUnscorchedTerrain{terrain_kind::kWater, terrain_kind::kLava,
                                        terrain_kind::kMarsh, terrain_kind::kShallows,
                                        terrain_kind::kVoid};

// The sample that a missile makes on what it strikes, against a building and against anything else.
// The row holds its codes itself, as the flight table does; unused places hold the empty code.
struct HitSound {
  std::array<FourCc, 6> codes;
  int onBuilding;
  int onOther;
};
// A code that is in no row makes no sound.
const std::array kHitSounds{
    HitSound{{"EMA0"_cc, "EMA1"_cc, "EMA2"_cc, "EMA3"_cc, "EMA4"_cc, "EMA5"_cc}, 18, 0},
    HitSound{{"EMC0"_cc, "EMC1"_cc, "EMS0"_cc, "EMM3"_cc}, 22, 4},
    HitSound{{"EMF0"_cc, "EMM5"_cc}, 24, 6},
    HitSound{{"EMM0"_cc, "EMIS"_cc, "EMIF"_cc}, 25, 7},
    HitSound{{"ACSH"_cc}, 33, 15},
    HitSound{{"ACCO"_cc}, 34, 16},
    HitSound{{"AOSX"_cc}, 35, 36},
};

// Breath strikes with an effect of its own, and some breaths hurt one side of the world more.
struct BreathStrike {
  FourCc missile;
  FourCc effect;
  ArmyFlags doubledAgainst;
};
// A breath without a row, such as EMF1, strikes with kPlainBreathEffect and is doubled against
// nobody.
constexpr std::array kBreathStrikes{
    BreathStrike{"EMF2"_cc, "EZ64"_cc, {}}, BreathStrike{"EMF3"_cc, "EPGA"_cc, {}},
    BreathStrike{"EMF4"_cc, "EILE"_cc, ArmyFlag::kGood},
    BreathStrike{"EMF5"_cc, "EBLS"_cc, ArmyFlag::kEvil}, BreathStrike{"EMF6"_cc, "EZ61"_cc, {}}};
constexpr FourCc kPlainBreathEffect = "EF01"_cc;

// The two dragons take turns, whichever missile breathes.
struct BreathVoice {
  std::optional<std::uint32_t> lastStart;
  bool second = false;
};
// Shared by all missiles, so that several breaths within the gap make one sound.
BreathVoice breathVoice;

struct Blast {
  FourCc effect;
  std::string_view sound;
  int lightTint;
  BurstColour colours;
  DamageType damageType;
};

// Any code but EMTF gets the second blast, so the choice of which missiles blast must be made
// before this.
Blast BlastOf(FourCc code) {
  if (code == "EMTF"_cc) {
    return {"EZ06"_cc, "STEZ47.wav", 2, BurstColour::kRed, DamageType::kFire};
  }
  return {"EZ07"_cc, "STEZ23.wav", 1, BurstColour::kCyan, DamageType::kMagic};
}

// Accepts null, so that the result of OccupantAt can be passed straight in.
bool IsStrikeable(const LogicObjectBase* object) {
  return object != nullptr &&
         (object->GetKind() == ObjectKind::kUnit || object->GetKind() == ObjectKind::kBuilding);
}

bool Contains(const auto& list, auto value) {
  return std::ranges::find(list, value) != std::end(list);
}

// Null for a cell off the grid too, so callers can add ring offsets to a tile at the edge without
// testing first.
LogicObjectBase* OccupantAt(Cell cell, Layer layer) {
  if (!HasPathGrid() || !ThePathGrid().Contains(cell)) return nullptr;
  return ThePathGrid().GetPathCell(cell, layer).occupant;
}

int TerrainHeightAt(Cell tile) { return HasMapView() ? TheMapView().GetTileHeight(tile) : 0; }

// Flaming damage is counted in two parts, each against its own defence: 20 becomes 20 piercing and
// 10 fire, which are scaled apart and added.
int ScaleByType(int amount, DamageType type, const CombatRecord& defence) {
  if (type == DamageType::kFlaming) {
    return ScaleDamageByHitTier(amount, HitTier::kNormal, DamageType::kPiercing, defence) +
           ScaleDamageByHitTier(amount / 2, HitTier::kNormal, DamageType::kFire, defence);
  }
  return ScaleDamageByHitTier(amount, HitTier::kNormal, type, defence);
}

// For the machines that do not change hit points. Critters show no blood.
void ShowHurt(LogicObjectBase& target, int damage) {
  if (damage < 1) return;
  if (const BuildingLogicObject* building = AsBuilding(&target)) {
    SpawnBuildingDamageParticles(*building, damage);
  } else if (const UnitLogicObject* unit = AsUnit(&target); unit && !IsCritterUnit(*unit)) {
    SpawnUnitBloodParticles(*unit, damage);
  }
}

}  // namespace

// A target that is not on display is taken to stand on the missile's own tile. The clamp keeps
// height differences of more than seven within the table.
int MissileMapObject::HeightPercent(const LogicObjectBase& target) const {
  const Cell targetTile = target.HasDisplayObject() ? target.GetObjectCell() : tile;
  const int index = std::clamp(startHeight_ - TerrainHeightAt(targetTile) + kLevelGround, 0,
                               static_cast<int>(kHeightPercent.size()) - 1);
  return kHeightPercent[index];
}

// A missile does no harm once its shooter is dying or gone, unless fromPoint_ is set, which needs
// no shooter.
bool MissileMapObject::ActsOnImpact() const {
  if (fromPoint_) return true;
  const LogicObjectBase* shooter = shooter_ != nullptr ? shooter_->logic : nullptr;
  return shooter != nullptr && !shooter->IsDying();
}

// Works out one strike: the damage is scaled by type, side, height and resistance in that order,
// then applied on the host or merely shown elsewhere. Each step rounds down, so changing the order
// changes the results, and the floor for resistant targets must come after the height.
void MissileMapObject::MissileHitObject(LogicObjectBase& target, const Hit& hit) {
  // A target met on several tiles in a row is struck once. Only the last one is remembered, so
  // striking another lets the first be struck again.
  if (&target == lastStruck_) return;
  lastStruck_ = &target;
  LogicObjectBase* shooter = shooter_ != nullptr ? shooter_->logic : nullptr;
  const UnitLogicObject* shooterUnit = AsUnit(shooter);
  UnitLogicObject* unit = AsUnit(&target);
  const bool isBuilding = target.GetKind() == ObjectKind::kBuilding;
  const CombatRecord defence = target.GetCombatRecord(StatKind::kEffective);

  // Either case leaves the defence out: a shooter with tClass set, or a kPiercing critical on a
  // unit.
  const bool plain = (shooterUnit != nullptr && shooterUnit->tClass) ||
                     (flight_.critical.kind == Critical::kPiercing && unit != nullptr);
  int damage = plain ? damage_ : ScaleByType(damage_, damageType_, defence);
  if (unit != nullptr) {
    for (const ArmyFlag side : {ArmyFlag::kEvil, ArmyFlag::kGood}) {
      if (hit.doubledAgainst.Has(side) && unit->statusFlags.Has(side)) damage *= 2;
    }
  }
  // Multiplied before it is divided: 40 at 130 percent is 52. The result is held in sixteen bits.
  damage = static_cast<std::int16_t>(damage * HeightPercent(target) / 100);

  // Damage of 0 is kept out, or the floor below would raise it to 1 or 2.
  if (damage > 0 && (damageType_ == DamageType::kPiercing || damageType_ == DamageType::kFlaming)) {
    const int least = damageType_ == DamageType::kFlaming ? 2 : 1;
    const bool resistant =
        (unit != nullptr && HasUnitTraitFromList(*unit)) || (isBuilding && IsEmEffectCode(code));
    const bool hunters = shooter != nullptr && IsPlayer(shooter->GetObjectOwner()) &&
                         HasResearch(shooter->GetObjectOwner(), research::kHunting);
    // With kHunting researched by the shooter's owner, the resistance does not count. Otherwise 40
    // becomes 2, and 10 becomes 0, which the floor raises to 1, or to 2 for flaming damage.
    if (resistant && !hunters) {
      damage = std::max(least, damage / kResistedShare);
      // Doubled after the floor, so a splash takes at least 2 from such a building.
      if (isBuilding && flight_.flags.Has(kSplash)) damage *= 2;
    }
  }

  const int before = target.GetHitPoints();
  int remaining = before - damage;
  // Whatever shoots from a fighting building's walls strikes a hero twice as hard.
  if (const BuildingLogicObject* tower = AsBuilding(shooter);
      tower != nullptr && tower->GetType().attack.damage > 0 && unit != nullptr && unit->IsHero()) {
    // The damage is taken off a second time: a hero with 100 hit points who is struck for 30 is
    // left with 40.
    remaining -= damage;
  }
  if (ActsOnImpact()) {
    if (IsSessionHost()) {
      // The kill critical goes out before the hit points change, and the follow-up after. A target
      // already at 0 is not set again, and with fromPoint_ no shooter is named.
      if (unit != nullptr) PoisonOnHit(*unit);
      SendKillCritical(target, remaining);
      if (before != 0) target.SetHitPoints(remaining, fromPoint_ ? nullptr : shooter);
      if (unit != nullptr) SendFollowUpCritical(*unit);
    } else {
      ShowHurt(target, damage);
    }
  }

  if (!hit.withSound || !TheOptions().combatSounds) return;
  // The empty code is ruled out because it fills the unused places and would match rows that it
  // does not belong to.
  for (const HitSound& sound : kHitSounds) {
    if (flightCode_ != FourCc{} && Contains(sound.codes, flightCode_)) {
      PlayMissileSoundAtTile(isBuilding ? sound.onBuilding : sound.onOther, tile);
    }
  }
}

// The direct target takes the full damage, and enemies on the ground take less the further out
// they are: 100, then 75, then 56. The member damage_ is lowered because MissileHitObject reads it
// from there. At most one sound is asked for, at the first strike.
void MissileMapObject::ExplodeMissileSplash(LogicObjectBase* directTarget) {
  bool withSound = true;
  if (directTarget != nullptr) {
    MissileHitObject(*directTarget, {.withSound = true});
    withSound = false;
  }
  const Cell centre = CurrentPoint().tile;
  auto strikeRing = [&](const auto& ring) {
    for (const Cell offset : ring) {
      LogicObjectBase* occupant = OccupantAt(centre + offset, Layer::kGround);
      // The direct target may reach into the rings, and has had its share already.
      if (occupant == nullptr || occupant == directTarget || !IsStrikeable(occupant)) continue;
      if (!CountsAsEnemy(*occupant)) continue;
      MissileHitObject(*occupant, {.withSound = withSound});
      withSound = false;
    }
  };
  damage_ = damage_ * 3 / 4;
  strikeRing(kCompassSteps);
  damage_ = damage_ * 3 / 4;
  strikeRing(kOuterRing);
  if (code == "AOSX"_cc) SpawnSplashCreature(centre);
}

void MissileMapObject::SpawnSplashCreature(Cell cell) const {
  // The roll comes first, so it is made at each such landing, whoever owns the missile; one result
  // in eight goes on.
  if (RollDice(1, kSpawnChanceSides, 0) != 1 || !IsPlayer(owner_)) return;
  if (GetArmyStrength(owner_).Room() <= 0 || OccupantAt(cell, Layer::kGround) != nullptr) return;
  if (!HasPathGrid() || !ThePathGrid().GetInterior().Contains(cell)) return;
  CreateUnitMessage create;
  create.owner = owner_;
  create.code = "AOSX"_cc;
  create.cell = cell;
  create.behaviourProfile = kSpawnedBehaviour;
  SendGameMessage(create, kToHost);
}

// Scorches the ground, then burns from the middle outwards: the tile itself, the eight about it at
// three quarters, and the outer ring at three quarters of that. The outer ring is struck on the
// ground only. The first call of take that returns false ends it all.
void MissileMapObject::BreathImpact(Cell cell) {
  BreathStrike strike{flightCode_, kPlainBreathEffect, {}};
  for (const BreathStrike& row : kBreathStrikes) {
    if (row.missile == flightCode_) strike = row;
  }

  const std::uint32_t now = ThePlatform().Milliseconds();
  // The difference of unsigned numbers stays right when the millisecond counter wraps round. The
  // first breath sounds at once, with DragonBreath0, as lastStart is still empty.
  if (!breathVoice.lastStart || now - *breathVoice.lastStart > kBreathSoundGap) {
    PlaySoundAtTile(breathVoice.second ? "DragonBreath1.wav" : "DragonBreath0.wav", cell);
    breathVoice.second = !breathVoice.second;
    breathVoice.lastStart = now;
  }
  if (HasMapView() && !Contains(kUnscorchedTerrain, TheMapView().GetTileTerrainKind(cell))) {
    SpawnGroundDecal(GroundDecalKind::kScorch, cell);
  }

  std::vector<const LogicObjectBase*> struck;
  const Hit hit{.withSound = false, .doubledAgainst = strike.doubledAgainst};
  // False once the list is full: the breath goes no further. On its own tile only those that it
  // burns take a place in the list; about it, friends take theirs too.
  auto take = [&](LogicObjectBase* occupant, bool centre) {
    // A building met on several tiles is struck once and takes one place.
    if (!IsStrikeable(occupant) || Contains(struck, occupant)) return true;
    const bool enemy = CountsAsEnemy(*occupant);
    if (centre && !enemy) return true;
    if (struck.size() >= kBreathReachLimit) return false;
    struck.push_back(occupant);
    if (!enemy) return true;
    MissileHitObject(*occupant, hit);
    const UnitLogicObject* unit = AsUnit(occupant);
    // The effect is shown only on a unit that stands on the middle tile, not on flyers or on those
    // about it.
    if (centre && unit != nullptr && !unit->IsFlying()) SpawnEffectAtUnit(*unit, strike.effect);
    return true;
  };

  for (const Layer layer : {Layer::kGround, Layer::kAir}) {
    if (!take(OccupantAt(cell, layer), true)) return;
  }
  damage_ = damage_ * 3 / 4;
  for (const Layer layer : {Layer::kGround, Layer::kAir}) {
    // All eight tiles are taken on the ground before any in the air, so when the list fills up it
    // is the flyers that are left out.
    for (const Cell offset : kCompassSteps) {
      if (!take(OccupantAt(cell + offset, layer), false)) return;
    }
  }
  damage_ = damage_ * 3 / 4;
  for (const Cell offset : kOuterRing) {
    if (!take(OccupantAt(cell + offset, Layer::kGround), false)) return;
  }
}

// Lightning settles its single target here without MissileHitObject, so the resistance, the double
// damage to heroes and the hit sounds do not apply to it.
void MissileMapObject::StrikeWithLightning() {
  // Index 19 is the last of lightning's 20 points, which is where it was aimed; the minimum keeps
  // the index inside a shorter path.
  const MissilePathPoint& aim = path_[std::min(kBoltAimPoint, static_cast<int>(path_.size()) - 1)];
  const Layer layer = flight_.flags.Has(kAimedAtFlyer) ? Layer::kAir : Layer::kGround;
  LogicObjectBase* target = OccupantAt(aim.tile, layer);
  LogicObjectBase* shooter = shooter_ != nullptr ? shooter_->logic : nullptr;

  if (const BuildingLogicObject* tower = AsBuilding(shooter)) PlayTowerThunder(*tower);

  // A bolt spares only its own side: allies are struck too.
  if (IsStrikeable(target) && target->GetObjectOwner() != owner_) {
    const UnitLogicObject* shooterUnit = AsUnit(shooter);
    const CombatRecord defence = target->GetCombatRecord(StatKind::kEffective);
    int damage = shooterUnit != nullptr && shooterUnit->tClass
                     ? damage_
                     : ScaleByType(damage_, damageType_, defence);
    damage = damage * HeightPercent(*target) / 100;
    const int remaining = target->GetHitPoints() - damage;
    if (ActsOnImpact()) {
      if (IsSessionHost()) {
        // The kill critical is sent before the hit points are set, with what will remain. The
        // electric one waits until after, because it is only for a survivor.
        if (flight_.critical.kind == Critical::kCrystallize) SendKillCritical(*target, remaining);
        target->SetHitPoints(remaining, fromPoint_ ? nullptr : shooter);
        UnitLogicObject* unit = AsUnit(target);
        if (flight_.critical.kind == Critical::kElectric && unit != nullptr &&
            unit->GetHitPoints() > 0) {
          SendFollowUpCritical(*unit);
        }
      } else {
        ShowHurt(*target, damage_);
      }
    }
  }
  SpawnEffectAtPathPoint("EMX0"_cc, aim);
}

// Heard when the tower's door is at most 24 tiles from the middle of the view on both axes.
void MissileMapObject::PlayTowerThunder(const BuildingLogicObject& tower) const {
  if (!HasMapView()) return;
  const Cell door = GetBuildingDoorCell(tower);
  const Cell centre = TheMapView().GetViewCentreTile();
  if (std::abs(door.x - centre.x) >= kLightningSoundReach ||
      std::abs(door.y - centre.y) >= kLightningSoundReach) {
    return;
  }
  const bool seen = visible || !HasFogOfWar() || TheFogOfWar().IsFogTileRevealed(centre);
  if (!seen) return;
  const std::optional<SoundId> sample =
      GetBankSample({.category = BankCategory::kAttack, .index = kLightningSample});
  if (!sample) return;
  SoundSystem& sound = TheSoundSystem();
  // Pan and volume are set before the channel starts, so the sound begins at its right place. The
  // channel is released when it ends, so its number need not be kept.
  const ChannelId channel = sound.BindSoundChannel(*sample, {.group = SoundGroup::kCombat});
  sound.SetChannelPan(channel, GetPanAtColumn(door.x));
  sound.SetChannelVolume(channel, GetVolumeAtTile(door));
  sound.PlaySoundChannel(channel, kPlayOnce, /*releaseWhenDone=*/true);
}

// The effect, sound, light and sparks come before the test for the host, so they do not depend on
// it; the damage is worked out on the host alone.
void MissileMapObject::RunBlast() {
  const Cell centre = course_.target.tile;
  const Blast blast = BlastOf(flightCode_);
  SpawnEffectAtCell(centre, blast.effect);
  PlaySoundAtTile(blast.sound, centre);
  SpawnLightIfVisible(centre, blast.lightTint, kBlastLightIntensity, kBlastLightDuration);
  const BurstSettings burst{.count = kBlastSparks,
                            .colours = blast.colours,
                            .motion = BurstMotion::kFalling,
                            .spread = BurstSpread::kBounce,
                            .row = 0,
                            .speedClass = 1,
                            .frames = BurstFrames::kShrink,
                            .tint = BurstTint::kFadeOut};
  if (ParticleBurstMapObject* sparks =
          AllocParticleBurstObject(TileToWorldPixelCentre(centre), burst)) {
    sparks->SetDisplayTile(centre);
  }
  if (!IsSessionHost() || !HasObjectGrid()) return;

  // A square of nine tiles a side about the target, whoever stands there.
  const CellRect area{std::max(0, centre.x - kBlastReach), std::max(0, centre.y - kBlastReach),
                      2 * kBlastReach + 1, 2 * kBlastReach + 1};
  // Gathered first and hurt afterwards, so that the walk over the rows is finished before
  // SetHitPoints runs on any of them. The area's corner is held at 0 while its size stays 9: a
  // centre at column 2 covers columns 0 to 8.
  std::vector<LogicObjectBase*> caught;
  for (int row = area.y; row < area.Bottom(); ++row) {
    TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& object) {
      if (object.kind != MapObjectKind::kUnit && object.kind != MapObjectKind::kBuilding) return;
      if (IsStrikeable(object.logic) && area.Contains(object.tile)) caught.push_back(object.logic);
    });
  }
  for (LogicObjectBase* object : caught) {
    // Whatever is already at 0 or below is left alone. The others lose their hit points with no
    // shooter named.
    if (object->GetHitPoints() <= 0) continue;
    const int damage =
        ScaleByType(kBlastDamage, blast.damageType, object->GetCombatRecord(StatKind::kEffective));
    object->SetHitPoints(object->GetHitPoints() - damage, nullptr);
  }
}

}  // namespace kv
