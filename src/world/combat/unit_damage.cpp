/*
 * Turns blows and healing into new hit points and carries out what follows from them. SetHitPoints
 * works out the wound and sends a HitMessage; ApplyUnitHitPointChange reacts to the stored result,
 * breaking off a conversion, feeding a unit that drains life, and either killing the unit through
 * KillUnit or noting the blow. The messages carry the resulting hit points, not a difference, and
 * a hit adds its damage as a separate figure. Healing has a message of its own, while
 * SetUnitHitPointsWithText writes the local record directly.
 */
#include "world/combat/unit_damage.h"

#include <algorithm>

#include "ai/ai_players.h"
#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/research/research.h"
#include "net/authority.h"
#include "net/messages/combat.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "sprites/effects/effect_emitter_block.h"
#include "sprites/objects/map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/combat/unit_death.h"
#include "world/combat/unit_statistics.h"
#include "world/events/announcements.h"
#include "world/events/pictures.h"
#include "world/objects/display_pools.h"
#include "world/objects/feedback.h"
#include "world/orders/order_planning.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// An absolute number of hit points, not a share of the maximum.
constexpr int kBadlyHurtHitPoints = 50;
constexpr TextId kHitPointChangeText{1121};  // Over a unit whose hit points a spell has set.

BurstColour BloodColourOf(const MapObjectBase& picture) {
  switch (picture.bloodKind) {
    case 1: return BurstColour::kBrown;
    case 2: return BurstColour::kGreen;
    default: return BurstColour::kRed;
  }
}

// A titan shrugs off a third of every blow, and is seen to take the rest.
struct Wound {
  // May be negative until SetHitPoints raises it to zero.
  int hitPoints;
  int shownDamage;
};

// The third given back is reckoned from the whole loss, even the part below zero: a titan at 100
// struck down to -20 loses 120, gets 40 back and lives on at 20, with 80 shown. Division rounds
// down, and a titan's shown damage is at least 1.
Wound WoundOf(const UnitLogicObject& unit, int hitPoints) {
  const int damage = std::max(0, unit.record.hitPoints - hitPoints);
  if (!unit.tClass) return {hitPoints, damage};
  return {hitPoints + damage / 3, std::max(1, damage / 3 * 2)};
}

// A unit under a spell that cheats death comes back whole instead, and the spell is spent.
void CheatDeath(UnitLogicObject& unit) {
  // Runs before SetHitPoints builds its message, so that the message carries the restored maximum
  // instead of zero.
  const SpellEffectRecord* charm =
      unit.spellEffects.FindStrongestSpellEffect(EffectKind::kCheatDeath);
  if (charm == nullptr || charm->amount <= 0) return;
  unit.record.hitPoints = unit.GetMaxHitPoints();
  SendGameMessage(
      ClearSpellEffectsMessage{.unit = unit.GetObjectId(), .owner = unit.GetObjectOwner()});
}

// The local player hears of blows to units it cannot see.
void AlertLocalPlayer(const UnitLogicObject& unit, const LogicObjectBase* attacker, int damage) {
  if (!IsLocalPlayer(unit.GetObjectOwner()) || !unit.HasDisplayObject() || !HasMapView()) return;
  const Cell cell = unit.GetObjectCell();
  const MapView& view = TheMapView();
  const Cell origin = view.GetViewOrigin();
  const CellRect inView{origin.x, origin.y, view.GetViewWidthTiles() + 1,
                        view.GetViewHeightTiles() + 1};  // Both edges count as in view.
  if (inView.Contains(cell)) return;

  // The order of the tests matters: a hero below the threshold gets the graver call whatever the
  // damage, while above it a loss of 1 goes unannounced. Other units also need a known attacker of
  // another owner, so blows from their own side stay silent.
  std::optional<Announcement> alert;
  if (unit.IsHero() && unit.record.hitPoints < kBadlyHurtHitPoints) {
    alert = Announcement::kHeroBadlyHurt;
  } else if (unit.IsHero() && damage > 1) {
    alert = Announcement::kHeroUnderAttack;
  } else if (!unit.IsHero() && damage > 1 && attacker != nullptr &&
             attacker->GetObjectOwner() != unit.GetObjectOwner()) {
    alert = Announcement::kUnitsUnderAttack;
  }
  // The minimap box moves only if the announcement was really played.
  if (alert && PlaySystemAnnouncement(*alert)) SetMinimapViewBox(cell);
}

}  // namespace

// Takes the hit points that the blow would leave, not the damage. A unit already at zero is passed
// over, so no later blow can strike it again or bring it back by this way.
void UnitLogicObject::SetHitPoints(int hitPoints, LogicObjectBase* attacker) {
  if (record.hitPoints <= 0 || IsObjectStowed()) return;
  if (concealment.active) SetUnitConcealed(*this, false);

  const Wound wound = WoundOf(*this, hitPoints);
  record.hitPoints = wound.hitPoints;
  if (record.hitPoints <= 0) {
    record.hitPoints = 0;
    CheatDeath(*this);
  }

  // Without an attacker the unit stands in as its own, so that both attacker fields are filled.
  const LogicObjectBase& blamed = attacker != nullptr ? *attacker : *this;
  SendGameMessage(HitMessage{.target = GetObjectId(),
                             .targetOwner = GetObjectOwner(),
                             .attackerOwner = blamed.GetObjectOwner(),
                             .attacker = blamed.GetObjectId(),
                             .hitPoints = record.hitPoints,
                             .damage = wound.shownDamage,
                             .stamp = NextMessageStamp()});

  if (IsSessionHost() && HasDisplayObject()) SpawnUnitBloodParticles(*this, wound.shownDamage);
  if (attacker != nullptr && IsComputerPlayer(attacker->GetObjectOwner())) {
    RecordAiDamageFromPlayer(GetObjectOwner(), wound.shownDamage, attacker->GetObjectOwner());
  }
}

void SpawnUnitBloodParticles(const UnitLogicObject& unit, int damage) {
  if (!TheOptions().blood || !unit.HasDisplayObject() || damage <= 0) return;
  const MapObjectBase& picture = unit.GetDisplayObject();
  // The spray grows by one for each full 8 points of damage, from a base of 8: a blow of 40 gives
  // 13.
  BurstSettings blood = BloodSpray(damage / 8 + 8);
  blood.colours = BloodColourOf(picture);
  AllocParticleBurstObject(picture.GetUnitDrawPoint(), blood);
}

void ApplyUnitHitPointChange(UnitLogicObject& unit, LogicObjectBase* attacker, int damage) {
  const PlayerId owner = unit.GetObjectOwner();
  // Only the host decides this for a computer player's unit, and only while the unit is not yet
  // transformed.
  if (IsComputerPlayer(owner) && IsSessionHost() && unit.transformation.capable &&
      !unit.transformation.active && HasResearch(owner, "PDRU"_cc)) {
    unit.transformation.requested = true;
    unit.autoAbility = true;
  }
  // A wound breaks off a running conversion by ending the order at the head of the queue. The head
  // is asked for again after EndUnitOrder, so the removal works on the queue as it stands then.
  if (damage > 0 && unit.conversion.running) {
    if (const UnitOrder* head = unit.orders.GetOrderQueueHead()) {
      EndUnitOrder(unit, head);
      unit.orders.RemoveOrder(unit.orders.GetOrderQueueHead());
    }
  }
  // Brings every negative figure to exactly zero, which the test for death below relies on.
  unit.record.hitPoints = std::max(unit.record.hitPoints, 0);

  if (IsSessionHost()) {
    // The drain does not depend on the damage done, and a unit that struck itself gains nothing.
    if (UnitLogicObject* drinker = AsUnit(attacker); drinker != nullptr && drinker != &unit) {
      if (const int drain = GetLifeDrain(*drinker); drain != 0) HealUnitBy(*drinker, drain);
    }
  }
  if (damage > 0) NotifyPanelOfChange(unit);

  if (unit.record.hitPoints == 0) {
    KillUnit(unit, attacker, attacker != nullptr ? attacker->GetObjectOwner() : kNoPlayer);
  } else {
    unit.autoTarget.wasHit = true;
    if (attacker != nullptr && IsUnitRunHere(unit)) {
      GetUnitAiProfileStore().AddUnitAiRecentEvent(*attacker, unit);
    }
    // With no time given the tick changes nothing, and only brings the next real one forward.
    TickUnitAilments(unit, 0);
  }
  AlertLocalPlayer(unit, attacker, damage);
}

// Every machine may come here for the same healing, as when a unit gains a level; the message of
// the unit's own machine or of the host heals it everywhere, and the others would only be refused.
void HealUnitBy(UnitLogicObject& unit, int amount) {
  const int maximum = unit.GetMaxHitPoints();
  // An undead unit is let through even at its maximum.
  if (unit.record.hitPoints >= maximum && !unit.statusFlags.Has(ArmyFlag::kUndead)) return;
  if (!IsUnitRunHere(unit) && !IsSessionHost()) return;
  SendGameMessage(HitPointsMessage{.unit = unit.GetObjectId(),
                                   .owner = unit.GetObjectOwner(),
                                   .hitPoints = std::min(maximum, unit.record.hitPoints + amount),
                                   .stamp = NextMessageStamp()});
}

void SetUnitHitPointsWithText(UnitLogicObject& unit, int hitPoints) {
  const int before = unit.record.hitPoints;
  // The change is measured after clamping, so the text shows what was really gained: 90 of 100 set
  // to 150 floats 10, and a full unit shows nothing.
  unit.record.hitPoints = std::clamp(hitPoints, 0, unit.GetMaxHitPoints());
  const int change = unit.record.hitPoints - before;
  if (change == 0) return;
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, unit.GetObjectOwner(),
                                unit.GetObjectId());
  // The panel has been told by now, so a unit without a picture misses only the text.
  if (!unit.HasDisplayObject()) return;
  const FloatingTextKind kind =
      change > 0 ? FloatingTextKind::kFriendly : FloatingTextKind::kHostile;
  ShowTextOverUnit(unit, FormatGameString(kHitPointChangeText, change), kind);
}

// The pending hit holds the hit points to be left to the target, so they go to SetHitPoints as
// they are.
void DeliverPendingHit(UnitLogicObject& attacker) {
  if (!IsSessionHost() || attacker.pendingHit.target == nullptr) return;
  attacker.pendingHit.target->SetHitPoints(attacker.pendingHit.hitPoints, &attacker);
}

}  // namespace kv
