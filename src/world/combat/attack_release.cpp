/*
 * Turns the release frame of an attack or cast animation into its effect. OnActionFrame sorts the
 * frame: a pending cast goes to CastSpell, an attack to ReleaseAttack, which works on the unit's
 * current action. The range in that action then picks the way: above zero, Shoot launches a
 * missile loaded with damage and perhaps a hit effect; otherwise the unit acts on its target
 * directly, and some units sweep nearby cells too. The remaining functions work out a missile's
 * chance to hit and the sounds that go with a unit.
 */
#include "world/combat/attack_release.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "audio/object_sounds.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "data/effects/effect_looks.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "heroes/spells/casting.h"
#include "net/authority.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/display_pools.h"
#include "world/objects/feedback.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using enum MissileCriticalKind;

// By the shooter's effective combat, 0 to 25.
constexpr std::array kHitChances{1,  10, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70,
                                 75, 78, 81, 84, 87, 90, 92, 94, 95, 96, 97, 98, 99};
// The comparison is strict, so rolls 1 to 4 succeed: four in a hundred.
constexpr int kHitEffectChance = 5;  // A roll below it, out of 100.
constexpr int kHeightBonus = 10;     // In per cent for each step of height down to the target.
constexpr int kConditionPenalty = 20;

// The melee strikes that also sweep the block beside and below their target.
constexpr std::array kSweepingCodes{"AVDX"_cc, "AAEA"_cc, "AFGX"_cc, "AOGX"_cc,
                                    "AGHY"_cc, "AGPY"_cc, "AGCY"_cc, "AAJX"_cc};

// ReleaseAttack turns an attack by a listed hunter on its prey into a close blow of kHuntingBlow,
// whatever range and damage the action carried. Rows with fewer than three prey leave the other
// codes at their default.
struct Hunt {
  FourCc hunter;
  std::array<FourCc, 3> prey;
};
constexpr std::array kHunts{
    Hunt{"AOMX"_cc, {"ACSH"_cc}},
    Hunt{"ASCA"_cc, {"ACCO"_cc}},
    Hunt{"AMIX"_cc, {"ACCO"_cc, "ACSH"_cc, "ACGO"_cc}},
    Hunt{"AMNX"_cc, {"ACCO"_cc, "ACSH"_cc, "ACGO"_cc}},
    Hunt{"AMMX"_cc, {"ACCO"_cc, "ACSH"_cc, "ACGO"_cc}},
    Hunt{"AADE"_cc, {"ACSO"_cc}},
    Hunt{"AVGX"_cc, {"ACSO"_cc}},
    Hunt{"AVHX"_cc, {"ACSO"_cc}},
    Hunt{"AVJX"_cc, {"ACSO"_cc}},
};
constexpr int kHuntingBlow = 100;

// The default, kNone, means that RollHitEffect leaves the missile without an effect.
struct HitEffect {
  MissileCriticalKind kind = kNone;
  int value = 0;
};

// What a lucky missile does besides its damage, by the kind of that damage.
HitEffect HitEffectOf(DamageType type, int amount) {
  switch (type) {
    case DamageType::kPiercing: return {kPiercing, 0};
    case DamageType::kIce: return {kFrost, 5};
    case DamageType::kElectricity: return {kElectric, 40};
    case DamageType::kFire:
    case DamageType::kFlaming: return {kStun, 0};
    case DamageType::kMagic: return {kMagic, 0};
    case DamageType::kCrushing: return {kCrushing, 5};
    // Damage of 30 gives 16; from 98 upwards the value stays at 50.
    case DamageType::kSlashing: return {kSlashing, std::min(50, amount / 2 + 1)};
  }
  return {};
}

bool IsHunting(FourCc hunter, const LogicObjectBase* target) {
  const UnitLogicObject* prey = AsUnit(target);
  if (prey == nullptr) return false;
  const FourCc code = GetUnitCode(*prey);
  return std::ranges::any_of(kHunts, [&](const Hunt& hunt) {
    return hunt.hunter == hunter && std::ranges::find(hunt.prey, code) != hunt.prey.end();
  });
}

// The owner must still match the one stored with the action, so an object that has changed hands
// in the meantime counts as no target.
LogicObjectBase* FindActionTarget(const PendingAction& action) {
  LogicObjectBase* target = FindObjectById(action.target);
  return target != nullptr && target->GetObjectOwner() == action.targetOwner ? target : nullptr;
}

void PlayAttackSound(UnitLogicObject& unit) {
  if (unit.HasDisplayObject()) PlayUnitAttackSound(unit.GetUnitMapObject());
}

// Herders throw their flock at the enemy: a crushing shot becomes an animal, three times as hard.
FourCc ThrownLivestock(UnitLogicObject& unit, DamageType type) {
  if (unit.cargo.livestock <= 0 || type != DamageType::kCrushing) return {};
  const FourCc code = GetUnitCode(unit);
  const FourCc animal = code == "AOMX"_cc ? "ACSH"_cc : code == "ASCA"_cc ? "ACCO"_cc : FourCc{};
  // An animal is spent here, so this may be called only once for a shot. An empty code means an
  // ordinary shot and costs nothing.
  if (animal) {
    --unit.cargo.livestock;
    NotifyPanelOfChange(unit);
  }
  return animal;
}

void RollHitEffect(const UnitLogicObject& unit, MissileMapObject& missile, DamageType type,
                   int amount) {
  // These two units petrify without a throw of the dice, whatever their damage type.
  if (GetUnitCode(unit).IsAnyOf("AOXX"_cc, "ATOX"_cc)) {
    SetMissileHitEffect(missile, kPetrify, 0);
    return;
  }
  bool lucky = RollDice(1, 100) < kHitEffectChance;
  // A second roll lifts the chance for flaming damage from 4 to nearly 8 in 100.
  if (!lucky && type == DamageType::kFlaming) lucky = RollDice(1, 100) < kHitEffectChance;
  if (!lucky) return;
  const HitEffect effect = HitEffectOf(type, amount);
  if (effect.kind != kNone) SetMissileHitEffect(missile, effect.kind, effect.value);
}

void Shoot(UnitLogicObject& unit, LogicObjectBase* target, int amount, DamageType type,
           int projectiles) {
  if (!unit.HasDisplayObject()) return;
  const PlayerId owner = unit.GetObjectOwner();
  const FourCc effect = GetObjectEffectCode({amount, type, projectiles}, GetUnitCode(unit), owner);
  const MissileLook look = GetMissileAnimation(effect);
  MissileLaunch launch{.graphic = look.graphic ? look.graphic : effect,
                       .flightCode = look.flightCode,
                       .shooter = &unit.GetDisplayObject(),
                       .owner = owner,
                       .range = projectiles};
  // The look above was chosen by the damage before tripling. From here on the tripled amount
  // counts, so a shot of 20 loads the missile with 60.
  if (const FourCc animal = ThrownLivestock(unit, type)) {
    amount *= 3;
    launch.graphic = animal;
    launch.flightCode = {};
  }
  PlayAttackSound(unit);

  // Without a displayed target the missile flies to the cell stored in the action, so a shot whose
  // target has gone is still loosed.
  MissileMapObject* missile =
      target != nullptr && target->HasDisplayObject()
          ? AllocLargeEffectObject(launch, target->GetDisplayObject())
          : AllocLargeEffectObjectAlt(launch, unit.actions.current.targetCell);
  if (missile == nullptr) return;
  if (look.emitter != nullptr) missile->SetMissileTrail(*look.emitter);
  missile->ResetMissilePosition();
  missile->SetMissileDamage(type, amount);
  RollHitEffect(unit, *missile, type, amount);
  // The missile joins the active list last, once its trail, position, damage and effect are set.
  if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*missile);
}

// Only owners are compared; alliances play no part in a sweep.
bool IsStrikable(const LogicObjectBase* object, PlayerId striker) {
  return object != nullptr && (AsUnit(object) || ObjectAs<BuildingLogicObject>(object)) &&
         object->GetObjectOwner() != striker;
}

// The block is the target's tile and the two beside and below it, not a block around it.
void Sweep(UnitLogicObject& unit, LogicObjectBase& target) {
  if (!target.HasDisplayObject() || !HasPathGrid()) return;
  const Cell corner = target.GetObjectCell();
  // Remembers who has been struck, starting with the target, which ReleaseAttack has already hit.
  // Without it, an object that occupies several cells would be struck once for each of them.
  std::vector<const LogicObjectBase*> struck{&target};
  for (const Layer layer : {Layer::kGround, Layer::kAir}) {
    for (int k = 0; k < 9; ++k) {
      // The offsets run row by row from 0 to 2: k = 5 gives the cell two to the right and one
      // down.
      const Cell cell{corner.x + k % 3, corner.y + k / 3};
      if (!ThePathGrid().Contains(cell)) continue;
      LogicObjectBase* other = ThePathGrid().GetPathCell(cell, layer).occupant;
      if (!IsStrikable(other, unit.GetObjectOwner()) ||
          std::ranges::find(struck, other) != struck.end()) {
        continue;
      }
      unit.ActOnTarget(*other);
      struck.push_back(other);
    }
  }
}

void ReleaseAttack(UnitLogicObject& unit) {
  PendingAction& action = unit.actions.current;
  const FourCc code = GetUnitCode(unit);
  LogicObjectBase* target = FindActionTarget(action);

  // These units end with their own attack: the step is broken off on any machine that displays
  // them, but only the host sets the hit points to zero. No target is needed.
  if (code.IsAnyOf("AASX"_cc, "AGSP"_cc)) {
    if (unit.HasDisplayObject()) unit.GetDisplayObject().AbortMapObjectStep();
    if (IsSessionHost()) unit.SetHitPoints(0, nullptr);
    return;
  }
  // The range of 0 forces the close branch below even for a hunter that shoots. The change is made
  // in the unit's own current action, not in a copy.
  if (IsHunting(code, target)) {
    action.attack.range = 0;
    action.attack.damage = kHuntingBlow;
  }
  const int amount = action.attack.damage;
  const DamageType type = action.attack.damageType;
  const int projectiles = action.attack.range;
  // A shot needs no living target, so this comes before the test for null that close blows depend
  // on.
  if (projectiles > 0) {
    Shoot(unit, target, amount, type, projectiles);
    return;
  }
  if (target == nullptr) return;
  PlayAttackSound(unit);
  unit.ActOnTarget(*target);
  if (unit.tClass || std::ranges::find(kSweepingCodes, code) != kSweepingCodes.end())
    Sweep(unit, *target);
}

}  // namespace

void UnitLogicObject::OnActionFrame(SpriteAction action) {
  // With no cast pending, a negative spell marks a cast animation that looses an attack (a hero
  // shooting with an item). A pending cast of a negative id is an item's or ability's own spell.
  if (action == SpriteAction::kCast && !cast.casting && cast.spell < SpellId{0}) {
    action = SpriteAction::kAttack;
  }
  if (action == SpriteAction::kCast) {
    if (!cast.casting) return;
    // Cleared before the spell is cast, so a further cast frame of the same animation finds
    // nothing pending and does nothing.
    cast.casting = false;
    // A level below zero skips the question of where the unit is run, so such a spell is cast
    // wherever this frame is played.
    if (IsUnitRunHere(*this) || cast.level < 0) {
      CastSpell(*this, cast.spell, cast.level, cast.target, ManaCharge::kPaid);
    }
  } else if (action == SpriteAction::kAttack) {
    ReleaseAttack(*this);
  }
}

void SetUnitActionSlot(UnitLogicObject& unit, int slot, const PendingAction& action) {
  (slot == 0 ? unit.actions.current : unit.actions.next) = action;
}

void SetMissileHitEffect(MissileMapObject& missile, MissileCriticalKind effect, int value) {
  missile.SetMissileCritical(effect, value);
}

// Gives a percentage from 1 to 99. For example, combat 14 beside the target halves to 7, a target
// speed of 12 takes off 2, and entry 5 of the table gives 35. Standing one step higher makes it
// 45, and fear brings it down to 25.
int GetMissileHitChance(const UnitLogicObject& shooter, const LogicObjectBase* target) {
  int combat = GetUnitCombat(shooter, StatKind::kEffective);
  const bool placed = shooter.HasDisplayObject() && target != nullptr && target->HasDisplayObject();
  if (const UnitLogicObject* unit = AsUnit(target)) {
    if (placed) {
      const Cell gap = target->GetObjectCell() - shooter.GetObjectCell();
      // Adjacent means within one cell on both axes, diagonals included. Halving comes before the
      // speed is taken off, so speed weighs in full.
      if (std::abs(gap.x) <= 1 && std::abs(gap.y) <= 1) combat >>= 1;
    }
    combat -= GetUnitSpeed(*unit, StatKind::kEffective) / 6;
  }
  // Combat may be negative by now or exceed the table; the clamp keeps the index inside it.
  int chance = kHitChances[std::clamp<int>(combat, 0, std::ssize(kHitChances) - 1)];
  if (placed && HasMapView()) {
    const MapView& view = TheMapView();
    chance += kHeightBonus * (view.GetTileHeight(shooter.GetObjectCell()) -
                              view.GetTileHeight(target->GetObjectCell()));
  }
  // The conditions add up: a shooter under all three loses 60.
  for (const UnitCondition condition :
       {UnitCondition::kFear, UnitCondition::kAwe, UnitCondition::kTerror}) {
    if (shooter.record.conditions.Has(condition)) chance -= kConditionPenalty;
  }
  return std::clamp(chance, 1, 99);
}

// The class found for a target is kept in the unit's impactSound and serves again when no target
// can be found. Units with a range get 0 and leave the kept class alone.
int GetImpactSoundClass(UnitLogicObject& unit) {
  ImpactSound& sound = unit.impactSound;
  if (unit.GetAttackValues(StatKind::kEffective).range != 0) return 0;
  LogicObjectBase* target = unit.currentTarget;
  // The remembered target stands in only when there is no current one, and only while it still has
  // the remembered owner.
  if (target == nullptr && ToIndex(sound.target) >= 0 && sound.targetOwner >= 0) {
    target = FindObjectById(sound.target);
    if (target != nullptr && target->GetObjectOwner() != sound.targetOwner) target = nullptr;
  }
  if (const UnitLogicObject* struck = AsUnit(target)) {
    sound.soundClass = GetArmyTypeAt(struck->tableIndex).impactSoundClass;
  } else if (const auto* building = ObjectAs<BuildingLogicObject>(target)) {
    sound.soundClass = building->ruin.active ? 5 : 3;  // Rubble rings differently.
  } else {
    return sound.soundClass;
  }
  // The class is settled now, so the remembered target is dropped.
  sound.target = kNoObject;
  sound.targetOwner = kNoPlayer;
  return sound.soundClass;
}

int GetUnitTypeSoundSet(const UnitLogicObject& unit) {
  if (GetUnitCode(unit) == "AFGX"_cc) return 14;
  // Table values 0 and 1 both give set 0; a value of 4 gives 3.
  return std::max(0, GetArmyTypeAt(unit.tableIndex).attackSoundSet - 1);
}

int GetUnitSoundIndex(const UnitLogicObject& unit) {
  return unit.IsHero() ? 0 : GetArmyTypeAt(unit.tableIndex).footKind;
}

}  // namespace kv
