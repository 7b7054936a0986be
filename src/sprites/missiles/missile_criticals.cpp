// The critical hits of missiles, and their poison. Only the host works them out; the messages
// bring them about on every machine.

#include <algorithm>

#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using Critical = MissileCriticalKind;

constexpr int kPetrifyReward = 50;
constexpr int kCrystallizeReward = 85;
// Used when the shooter is neither a unit nor a building.
constexpr int kPlainPoison = 5;
constexpr int kPiercingTextTime = 1000;
constexpr TextId kPiercingText{1113};

// Serves the messages whose fields are just the unit, its owner and a value.
template <class Message>
void SendUnitCritical(const LogicObjectBase& target, int value) {
  SendGameMessage(
      Message{.unit = target.GetObjectId(), .owner = target.GetObjectOwner(), .value = value});
}

}  // namespace

// MissileHitObject calls this on the host, before the hit points change. Other codes, or a missile
// with no shooter, bring no poison.
void MissileMapObject::PoisonOnHit(UnitLogicObject& target) {
  if (!flightCode_.IsAnyOf("EMAP"_cc, "EMFP"_cc)) return;
  if (shooter_ == nullptr || shooter_->logic == nullptr) return;
  // Half of the damage that the shooter, an archer or a tower, brings to it.
  int strength = kPlainPoison;
  if (const UnitLogicObject* archer = AsUnit(shooter_->logic)) {
    strength = archer->record.attack.damage / 2;
  } else if (const BuildingLogicObject* tower = AsBuilding(shooter_->logic)) {
    strength = std::max(tower->record.attack.damage, 0) / 2;
  }
  // With an attack damage of 20 the strength is 10, and for this code 15.
  if (flightCode_ == "EMFP"_cc) strength += strength / 2;
  if (!CanBePoisoned(target)) return;
  // The roll succeeds up to the chance itself: with a chance of 30, rolls of 1 to 30 poison and 31
  // to 100 do nothing.
  if (RollDice(1, 100, 0) > GetAfflictionChance(target, SpecialAttackKind::kPoison, strength)) {
    return;
  }
  PoisonUnit(target, true);
  ReportUnitConditions(target);
}

// Takes the hit points that the blow will leave, because it is called before they are set. With 10
// left and 12 damage, remaining is -2 and the message goes out; at 1 or more it does not, nor for
// a building or for a unit under kCheatDeath.
void MissileMapObject::SendKillCritical(const LogicObjectBase& target, int remaining) {
  const MissileCriticalKind kind = flight_.critical.kind;
  if (kind != Critical::kPetrify && kind != Critical::kCrystallize) return;
  const UnitLogicObject* unit = AsUnit(&target);
  if (unit == nullptr || remaining >= 1 ||
      unit->spellEffects.AmountOf(EffectKind::kCheatDeath) >= 1) {
    return;
  }
  const MapObjectBase* shooter = shooter_;
  // The owner comes from the missile, so it does not depend on the shooter; without a shooter only
  // the attacker becomes kNoObject.
  const PlayerId attackerOwner = IsPlayer(owner_) ? owner_ : kNeutralPlayer;
  const ObjectId attacker = shooter && shooter->logic ? shooter->logic->GetObjectId() : kNoObject;
  // The two messages are different types with the same fields, hence a generic function that fills
  // its own copy.
  auto fill = [&](auto message, int reward) {
    message.units.Add(target.GetObjectId(), target.GetObjectOwner());
    message.attackerOwner = attackerOwner;
    message.attacker = attacker;
    message.reward = reward;
    SendGameMessage(message);
  };
  if (kind == Critical::kPetrify) {
    fill(PetrifyListMessage{}, kPetrifyReward);
  } else {
    fill(CrystallizeListMessage{}, kCrystallizeReward);
  }
}

// Called on the host after the hit points are set. The kinds that need a kill belong to
// SendKillCritical and fall to the default here, as do kNone and kMagic.
void MissileMapObject::SendFollowUpCritical(UnitLogicObject& target) {
  const int value = flight_.critical.value;
  switch (flight_.critical.kind) {
    case Critical::kStun: {
      StunListMessage stun;
      stun.units.Add(target.GetObjectId(), target.GetObjectOwner());
      // For a stun the critical's value goes out as the kind, so EMF1 sends 0.
      stun.kind = value;
      SendGameMessage(stun);
      break;
    }
    case Critical::kFrost: SendUnitCritical<IceCriticalMessage>(target, value); break;
    case Critical::kCrushing: SendUnitCritical<CrushCriticalMessage>(target, value); break;
    case Critical::kElectric: SendUnitCritical<ElectricCriticalMessage>(target, value); break;
    case Critical::kSlashing: {
      const LogicObjectBase* shooter = shooter_ != nullptr ? shooter_->logic : nullptr;
      SendGameMessage(CriticalWithAttackerMessage{
          .targetOwner = target.GetObjectOwner(),
          .target = target.GetObjectId(),
          .attackerOwner = shooter != nullptr ? shooter->GetObjectOwner() : kNeutralPlayer,
          .attacker = shooter != nullptr ? shooter->GetObjectId() : kNoObject,
          .value = value});
      break;
    }
    case Critical::kExperienceLoss: SendUnitCritical<DrainCriticalMessage>(target, value); break;
    case Critical::kArmourLoss: SendUnitCritical<ArmourCriticalMessage>(target, value); break;
    case Critical::kPiercing: ShowPiercingCritical(target); break;
    default: break;
  }
}

// The effect is spawned first, wherever the unit is; the text and the sound are only for a unit on
// display and in view.
void MissileMapObject::ShowPiercingCritical(const UnitLogicObject& target) const {
  SpawnEffectAtUnit(target, "EZ60"_cc);
  if (!target.HasDisplayObject()) return;
  const Cell at = target.GetDisplayObject().tile;
  if (!HasMapView() || !TheMapView().IsInMapViewport(at)) return;
  target.GetUnitMapObject().ShowObjectFloatingText(GetGameString(kPiercingText),
                                                   FloatingTextKind::kPlain, kPiercingTextTime);
  TheSoundSystem().PlaySoundFile("PiercingCrit.wav",
                                 {.pan = GetPanAtColumn(at.x), .volume = kFullVolume});
}

}  // namespace kv
