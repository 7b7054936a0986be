// A blow at close quarters, as it lands: the host applies the damage that the attack message
// carried, passes on poison and disease, and has every machine play what a critical blow does.
#include <algorithm>

#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "net/authority.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/combat/unit_damage.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/units/ailments.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Hit kinds that the data has no name for, which the blows still carry.
constexpr int kPetrifyingHit = 3;
constexpr int kCrystallizingHit = 5;

// Sent with the killing blow's message, for the attacker's side.
constexpr int kPetrifyReward = 50;
constexpr int kCrystallizeReward = 85;
constexpr int kAssassinationGold = 85;
constexpr FourCc kPiercingEffect = "EZ60"_cc;
constexpr TextId kPiercingText{1113};

// The list messages take a set of units, so a blow that strikes a single one wraps it here.
AffectedUnits Only(const UnitLogicObject& unit) {
  AffectedUnits units;
  units.Add(unit.GetObjectId(), unit.GetObjectOwner());
  return units;
}

// Serves any message that has a unit, an owner and a value. The target goes by id and owner, since
// a pointer means nothing on another machine.
template <class Message>
void SendCritical(const UnitLogicObject& target, int value) {
  SendGameMessage(
      Message{.unit = target.GetObjectId(), .owner = target.GetObjectOwner(), .value = value});
}

// The killing blow turns the victim to stone or crystal, and its side is paid for it.
template <class Message>
void SendHardening(const UnitLogicObject& attacker, const UnitLogicObject& target, int reward) {
  SendGameMessage(Message{.units = Only(target),
                          .attackerOwner = attacker.GetObjectOwner(),
                          .attacker = attacker.GetObjectId(),
                          .reward = reward});
}

void ShowPiercingCritical(UnitLogicObject& target) {
  std::ignore = SpawnEffectAtUnit(target, kPiercingEffect);
  const Cell cell = target.GetObjectCell();
  // The effect above is spawned in any case, but the sound and text are only for a player who has
  // the cell in view. HasMapView comes first because there may be no map view to ask.
  if (!HasMapView() || !TheMapView().IsInMapViewport(cell)) return;
  PlaySoundAtTile("PiercingCrit.wav", cell);
  ShowTextOverUnit(target, GetGameString(kPiercingText));
}

// What a critical blow does besides its damage is played on every machine.
void SendHitKind(const UnitLogicObject& attacker, UnitLogicObject& target, int newPoints,
                 HitKind kind, int value) {
  // Switches on the index and not on the enumerators, because the petrifying and crystallizing
  // kinds have none. newPoints is the figure worked out before the hit was delivered, and 0 or
  // less means a killing blow.
  switch (ToIndex(kind)) {
    case ToIndex(HitKind::kBurning):
      // Here the blow's value travels as the kind of stun.
      SendGameMessage(StunListMessage{.units = Only(target), .kind = value});
      break;
    case kPetrifyingHit:
      if (newPoints <= 0) {
        // A kill hardens the victim and carries the reward. A target that the blow leaves standing
        // gets the ice critical instead, provided that it still has hit points now that the hit
        // has been delivered.
        SendHardening<PetrifyListMessage>(attacker, target, kPetrifyReward);
      } else if (target.GetHitPoints() > 0) {
        SendCritical<IceCriticalMessage>(target, 0);
      }
      break;
    case kCrystallizingHit:
      // Unlike petrifying, this does nothing to a survivor.
      if (newPoints <= 0)
        SendHardening<CrystallizeListMessage>(attacker, target, kCrystallizeReward);
      break;
    case ToIndex(HitKind::kFrost): SendCritical<IceCriticalMessage>(target, 0); break;
    case ToIndex(HitKind::kCrushing): SendCritical<CrushCriticalMessage>(target, value); break;
    case ToIndex(HitKind::kElectric): SendCritical<ElectricCriticalMessage>(target, value); break;
    case ToIndex(HitKind::kPiercing): ShowPiercingCritical(target); break;
    case ToIndex(HitKind::kSlashing):
      SendGameMessage(CriticalWithAttackerMessage{.targetOwner = target.GetObjectOwner(),
                                                  .target = target.GetObjectId(),
                                                  .attackerOwner = attacker.GetObjectOwner(),
                                                  .attacker = attacker.GetObjectId(),
                                                  .value = value});
      break;
    // Other kinds have nothing to add here. A death blow is one of them, as ApplyDamage has
    // already announced it.
    default: break;
  }
}

// Carries the cell and position where the victim stood and not its id, so the message can be
// played once the victim is gone.
void SendAssassination(const UnitLogicObject& attacker, const UnitLogicObject& target) {
  SendGameMessage(AssassinationMessage{.victimCell = target.GetObjectCell(),
                                       .victimPosition = target.GetDisplayObject().position,
                                       .assassin = attacker.GetObjectId(),
                                       .assassinOwner = attacker.GetObjectOwner(),
                                       .gold = kAssassinationGold});
}

}  // namespace

// Only the host changes hit points. The other machines show blood or debris from the damage that
// their copy of the blow carries, and leave the result to the host.
void UnitLogicObject::ActOnTarget(LogicObjectBase& target) {
  UnitLogicObject* unitTarget = AsUnit(&target);
  BuildingLogicObject* buildingTarget = AsBuilding(&target);
  if (unitTarget == nullptr && buildingTarget == nullptr) return;
  // Stands ahead of the host's branch, which returns, so the spells are cast on the machine that
  // runs the hero, host or not.
  if (IsUnitRunHere(*this) && IsHero()) CastHeroItemSpells(*this);
  const PendingAction& blow = actions.current;
  if (IsSessionHost()) {
    pendingHit.target = &target;
    ApplyDamage(target,
                {.damage = blow.attack.damage, .hitKind = blow.hitKind, .hitValue = blow.hitValue});
    return;
  }
  // A blow without damage shows no particles. Past this point one of the two pointers is set, so a
  // target that is no building must be a unit.
  if (blow.attack.damage <= 0) return;
  if (buildingTarget != nullptr) {
    SpawnBuildingDamageParticles(*buildingTarget, blow.attack.damage);
  } else if (!IsCritterUnit(*unitTarget)) {
    SpawnUnitBloodParticles(*unitTarget, blow.attack.damage);
  }
}

// Does not set the target's hit points itself: it leaves the outcome in pendingHit and has
// DeliverPendingHit carry it out.
void UnitLogicObject::ApplyDamage(LogicObjectBase& target, const Blow& blow) {
  // Not held at 0. A blow of 45 on 30 points gives -15, which SendHitKind reads as a kill.
  const int newPoints = target.GetHitPoints() - blow.damage;
  UnitLogicObject* unitTarget = AsUnit(&target);
  pendingHit.target = &target;
  pendingHit.hitPoints = newPoints;
  if (unitTarget != nullptr) {
    // Ailments and the assassination are dealt with before delivery, while the victim is still as
    // the blow found it.
    RollForAilments(*this, *unitTarget);
    if (blow.hitKind == HitKind::kDeathBlow) SendAssassination(*this, *unitTarget);
  }
  // pendingHit must be filled by now. The hit kind follows after this, because a petrifying blow
  // looks at the points the target has left.
  DeliverPendingHit(*this);
  // A unit that the blow has killed stays in memory until the next safe point.
  if (unitTarget != nullptr)
    SendHitKind(*this, *unitTarget, newPoints, blow.hitKind, blow.hitValue);
}

}  // namespace kv
