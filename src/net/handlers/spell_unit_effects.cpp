// What spells do to the units they strike: mana, health, states of mind, values, places and lives.

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "core/tiles.h"
#include "net/authority.h"
#include "net/handlers/spell_application.h"
#include "net/handlers/status_effects.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/combat/critical_effects.h"
#include "world/combat/unit_damage.h"
#include "world/combat/unit_death.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

using Target = SpellApplication::Target;

constexpr int kStatBoundCombat = 99;
constexpr int kStatBoundOther = 999;
// A caster that cheats death gives that up when it sacrifices itself.
constexpr int kSacrificeEffect = 129;
constexpr EffectKind kSacrificeMark = EffectKind::kCheatDeath;

// A condition spell's mode: one of four states of mind to turn over, or a poisoning or a disease.
constexpr int kStanceModes = 4;
constexpr int kPoisonMode = 4;
constexpr int kDiseaseMode = 5;

// The banner that tells the caster of a change to one unit, or to its whole army.
struct StatChangeTexts {
  TextId changed;
  TextId ofArmy;
};
constexpr std::array<StatChangeTexts, kChangedStatCount> kStatChangeTexts{{
    {TextId{239}, TextId{243}},  // Combat.
    {TextId{242}, TextId{246}},  // Speed.
    {TextId{240}, TextId{244}},  // Hit points.
    {TextId{241}, TextId{245}},  // Damage.
}};

}  // namespace

void DrainMana(SpellApplication& apply) {
  const int drain = apply.V(0);
  apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
    const int mana = GetUnitMana(unit);
    if (unit.IsHero()) {
      SetUnitMana(unit, mana - std::min(drain, mana));
      target.affected = true;
    } else if (mana > 0) {
      SpendUnitMana(unit, std::min(drain, mana));
      target.affected = true;
    }
  });
}

// The host has worked out the hit points; its stamp keeps a late heal from undoing a newer one.
void HealToHostValues(SpellApplication& apply) {
  apply.ForEachLiving([&](int i, Target& target) {
    LogicObjectBase& object = *target.object;
    if (object.GetHitPoints() < object.GetMaxHitPoints()) target.affected = true;
    // The host found nothing to heal here, and a heal never kills.
    if (apply.A(i) <= 0) return;
    if (UnitLogicObject* unit = AsUnit(&object)) {
      if (unit->hitPointStamps.Accept(apply.request.stamp))
        SetUnitHitPointsWithText(*unit, apply.A(i));
    } else if (BuildingLogicObject* building = AsBuilding(&object)) {
      if (!building->hitPointStamps.Accept(apply.request.stamp)) return;
      const int wanted = std::min(apply.A(i), building->GetMaxHitPoints());
      AdjustBuildingHitPoints(*building, wanted - building->GetHitPoints());
    }
  });
}

void Cure(SpellApplication& apply) {
  for (int i = 0; i < apply.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(apply.targets[i].object);
    if (unit == nullptr || (!unit->ailments.poisoned && !unit->ailments.diseased)) continue;
    apply.targets[i].affected = true;
    PoisonUnit(*unit, false);
    DiseaseUnit(*unit, false);
  }
}

// The boost lasts as effects of the request's own number, which the unit's values already count.
void BoostTimed(SpellApplication& apply) {
  const std::array<SpellEffectRecord, 3> boosts{
      {{.kind = EffectKind::kSpeed, .amount = apply.V(0) & 0xFF},
       {.kind = EffectKind::kResistance, .amount = apply.V(1) & 0xFF},
       {.kind = EffectKind::kCombat, .amount = apply.V(2) & 0xFF}}};
  apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
    target.affected = true;
    for (const SpellEffectRecord& boost : boosts) {
      if (boost.amount == 0) continue;
      unit.spellEffects.AddSpellEffect({.record = boost,
                                        .expiry = apply.now + apply.request.duration,
                                        .unit = &unit,
                                        .effectNumber = apply.request.effectNumber});
    }
  });
}

// Modes 0 to 3 turn one of the unit's states of mind over, on those that failed their roll. They
// are the record's conditions, never the flags of its kind.
void ApplyCondition(SpellApplication& apply) {
  static constexpr std::array<UnitConditions::Bits, kStanceModes> kStanceBits{1, 2, 8, 4};
  const int mode = apply.V(0);
  apply.ForEachLivingUnit([&](int i, Target& target, UnitLogicObject& unit) {
    if (unit.IsHero()) return;
    if (mode >= 0 && mode < kStanceModes) {
      if (apply.C(i) != 1) return;
      UnitConditions& conditions = unit.record.conditions;
      conditions = UnitConditions::FromBits(conditions.ToBits() ^ kStanceBits[mode]);
      unit.valuesChanged = true;
      target.affected = true;
    } else if (mode == kPoisonMode && CanBePoisoned(unit)) {
      PoisonUnit(unit, true);
      target.affected = true;
    } else if (mode == kDiseaseMode && CanBeDiseased(unit)) {
      DiseaseUnit(unit, true);
      target.affected = true;
    }
  });
}

void GainExperience(SpellApplication& apply) {
  const int amount = apply.V(0);
  const int ceiling = apply.V(1);
  apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
    const int experience = GetUnitExperience(unit);
    if (experience >= ceiling) return;
    AddUnitExperience(unit, std::min(ceiling - experience, amount));
    target.affected = true;
  });
}

void Teleport(SpellApplication& apply) {
  apply.ForEachLivingUnit([&](int i, Target& target, UnitLogicObject& unit) {
    const Cell destination = apply.request.targets[i].cell;
    if (destination.x <= 0 || destination.y <= 0 || !unit.HasDisplayObject()) return;
    target.affected = true;
    MapObjectBase& picture = unit.GetDisplayObject();
    picture.InvalidateRect();
    ClearUnitFootprint(unit);
    // To the very centre, even when the cell is the one that its walk was entering.
    picture.SetDisplayPixelPosition(TileToWorldPixelCentre(destination));
    unit.MarkFootprint();
    picture.InvalidateRect();
    picture.AbortMapObjectStep();
    // Its path starts where it stood: it plans again from here before its next step.
    unit.orders.SetOrderQueueChanged(true);
  });
}

void MarkEveryEntry(SpellApplication& apply) {
  UnitLogicObject* caster = AsUnit(apply.caster);
  if (apply.request.effectNumber == kSacrificeEffect && caster != nullptr &&
      caster->spellEffects.Has(kSacrificeMark))
    caster->spellEffects.ClearSpellEffects();
  for (int i = 0; i < apply.Count(); ++i) apply.targets[i].affected = true;
}

void Disable(SpellApplication& apply) {
  if (apply.V(0) < 0 || apply.V(0) > static_cast<int>(DisablingKind::kFireFrenzy)) return;
  const auto kind = static_cast<DisablingKind>(apply.V(0));
  apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
    ApplyStunOrFreeze(unit, kind);
    target.affected = true;
  });
}

// Summoned and replaced: their entries mark what became of them.
void MarkWhereReported(SpellApplication& apply) {
  apply.ForEachLiving([&](int i, Target& target) {
    if (apply.A(i) != 0) target.affected = true;
  });
}

// What the unit is by its kind stays; its states of mind and its spells go.
void Dispel(SpellApplication& apply) {
  apply.ForEachLivingUnit([&](int, Target&, UnitLogicObject& unit) {
    unit.record.conditions = {};
    unit.valuesChanged = true;
    unit.spellEffects.ClearSpellEffects();
  });
}

bool ChangeStat(LogicObjectBase& object, int stat, int change) {
  const auto clamp = [change](int& value, int bound) {
    value = std::clamp(value + change, 1, bound);
  };
  const auto apply = [&](auto& record, int& speed) {
    switch (static_cast<ChangedStat>(stat)) {
      case ChangedStat::kCombat: clamp(record.combat, kStatBoundCombat); return true;
      case ChangedStat::kSpeed: clamp(speed, kStatBoundCombat); return true;
      case ChangedStat::kHitPoints:
        clamp(record.maxHitPoints, kStatBoundOther);
        clamp(record.hitPoints, kStatBoundOther);
        return true;
      case ChangedStat::kDamage: clamp(record.attack.damage, kStatBoundOther); return true;
      default: return false;
    }
  };
  if (UnitLogicObject* unit = AsUnit(&object)) {
    unit->valuesChanged = true;
    return apply(unit->record, unit->record.speed);
  }
  if (BuildingLogicObject* building = AsBuilding(&object))
    return apply(building->record, building->record.attackSpeed);
  return false;
}

void ChangeStats(SpellApplication& apply) {
  const int stat = apply.V(0);
  const int change = apply.V(1);
  const bool gain = apply.V(2) == 1;
  apply.ForEachLiving([&](int i, Target& target) {
    if (!ChangeStat(*target.object, stat, change)) return;
    target.affected = true;
    const PanelObjectEvent event =
        gain ? PanelObjectEvent::kBuildingChanged : PanelObjectEvent::kUnitChanged;
    NotifyCommandPanelObjectEvent(event, apply.request.targets[i].owner,
                                  apply.request.targets[i].id);
  });
  if (stat < 0 || stat >= kChangedStatCount || !IsLocalPlayer(apply.request.casterOwner)) return;
  const StatChangeTexts& texts = kStatChangeTexts[static_cast<std::size_t>(stat)];
  const TextId text = gain ? texts.ofArmy : texts.changed;
  ShowBanner(FormatGameString(text, change), apply.request.casterOwner);
}

// Buildings are struck too, and carry no disease.
void InfectTargets(SpellApplication& apply) {
  apply.ForEachLiving([](int, Target& target) {
    target.affected = true;
    UnitLogicObject* unit = AsUnit(target.object);
    if (unit != nullptr && CanBeDiseased(*unit)) DiseaseUnit(*unit, true);
  });
}

void Slay(SpellApplication& apply) {
  for (int i = 0; i < apply.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(apply.targets[i].object);
    if (unit == nullptr || apply.B(i) != 1) continue;
    apply.targets[i].affected = true;
    const PlayerId side =
        apply.caster != nullptr ? apply.caster->GetObjectOwner() : apply.request.casterOwner;
    KillUnit(*unit, apply.caster, side);
  }
}

}  // namespace kv
