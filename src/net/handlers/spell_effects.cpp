// Carries out a resolved spell request on every machine. Everything random has been decided on the
// host, so every machine that applies the same request ends up with the same world.

#include "net/handlers/spell_effects.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/object_sounds.h"
#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/tiles.h"
#include "core/fixed_text.h"
#include "core/game_clock.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/effects/effect_looks.h"
#include "data/effects/effect_spawning.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"
#include "net/authority.h"
#include "net/handlers/status_effects.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "scenario/statistics.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/graphics/palettes.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/combat/critical_effects.h"
#include "world/combat/unit_damage.h"
#include "world/combat/unit_death.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/units/ailments.h"
#include "world/units/conditions.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

using Kind = SpellRequestKind;

constexpr TextId kResistedText{1112};
constexpr int kResistedTextTime = 1000;
constexpr int kBannerDuration = 4;  // In units of 18 frames.
constexpr FourCc kCriticalSlashEffect = "EZ62"_cc;
constexpr FourCc kSpellPoints = "PSPR"_cc;
constexpr int kStatBoundCombat = 99;
constexpr int kStatBoundOther = 999;
constexpr int kNightfallPace = 3;
constexpr int kCastFlashSize = 2;
constexpr FourCc kDefaultMissile = "EDUM"_cc;
constexpr FourCc kMeteor = "EMTF"_cc;
constexpr int kSpellMissileRange = 20;  // In tiles.
// The flash of each school's casting, by spell id / 10.
constexpr std::array<int, 11> kCastFlash{1, 5, 2, 3, 5, 6, 4, 1, 4, 2, 3};
// Effect numbers with rules of their own. A caster that cheats death gives that up when it
// sacrifices itself; the other shows its impact on only some of its targets.
constexpr int kSacrificeEffect = 129;
constexpr EffectKind kSacrificeMark = EffectKind::kCheatDeath;
constexpr int kPartialImpactEffect = 39;

// Whatever an arrival effect of these codes belongs to, it is drawn at the feet.
bool IsGroundEffect(FourCc code) {
  return code.IsAnyOf("EZ18"_cc, "EZ14"_cc, "EZ08"_cc, "EZ35"_cc, "EZ34"_cc, "EZ40"_cc);
}

struct Target {
  LogicObjectBase* object = nullptr;
  EffectMapObject* lasting = nullptr;
  bool affected = false;
};

// What bodies or wrecks the kind has the caster's surroundings cleared of.
struct Clearing {
  bool deadUnits = false;
  bool corpses = false;
  bool wrecks = false;
  int radius = 0;
};

// One handling of one request.
struct Application {
  const SpellCastRequest& request;
  LogicObjectBase* caster = nullptr;
  int now = 0;
  std::array<Target, SpellCastRequest::kMaxTargets> targets{};
  Clearing clearing;

  int V(int k) const { return request.values[static_cast<std::size_t>(k)]; }
  // The kinds' lists per target; they overlap each other and the single values.
  int A(int i) const { return V(i); }
  int B(int i) const { return V(1 + i); }
  int C(int i) const { return V(2 + i); }
  int Count() const { return request.targetCount; }

  template <class Visit>
  void ForEachLiving(Visit visit) {
    for (int i = 0; i < Count(); ++i) {
      Target& target = targets[i];
      if (target.object != nullptr && target.object->GetHitPoints() > 0) visit(i, target);
    }
  }
  template <class Visit>
  void ForEachLivingUnit(Visit visit) {
    ForEachLiving([&](int i, Target& target) {
      if (UnitLogicObject* unit = AsUnit(target.object)) visit(i, target, *unit);
    });
  }
};

EffectOptions Placement(int row, bool once, bool inView, bool atFeet = false) {
  return {.atFeet = atFeet, .playOnce = once, .rowOffset = row, .onlyInView = inView};
}

void ShowPointOnly(const SpellCastRequest& request) {
  if (request.casterEffect)
    SpawnEffectAtCell(request.point, request.casterEffect, Placement(0, true, true));
  if (request.sound != 0) PlaySoundAtTile(Format("STEZ%02d.wav", request.sound), request.point);
}

void ShowBanner(std::string_view text, PlayerId colourOf) {
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(text.substr(0, kShortTextLength));
  overlays.ShowOverlayMessage(BannerKind::kCentred, kBannerDuration, GetSideSlot(colourOf).colour);
}

void DrainMana(Application& apply) {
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
void HealToHostValues(Application& apply) {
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

void Cure(Application& apply) {
  for (int i = 0; i < apply.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(apply.targets[i].object);
    if (unit == nullptr || (!unit->ailments.poisoned && !unit->ailments.diseased)) continue;
    apply.targets[i].affected = true;
    PoisonUnit(*unit, false);
    DiseaseUnit(*unit, false);
  }
}

void ChangeWeather(int mode) {
  if (!HasGameViewOverlays() || mode < 0 || mode > 5) return;
  Weather& weather = TheGameViewOverlays();
  const bool night = mode == 2 || mode == 3 || mode == 5;
  if (night) {
    if (weather.IsDaytime()) weather.BeginNightfall(kNightfallPace);
  } else if (weather.IsNighttime()) {
    weather.BeginDaybreak(kNightfallPace);
  }
  switch (mode) {
    case 0:
    case 2:
      if (weather.IsRaining()) weather.StopRain();
      break;
    case 1:
    case 3:
      if (!weather.IsRaining()) weather.StartLightRain();
      break;
    default:  // A storm comes with more rain than a shower, and with its lightning.
      if (!weather.IsRaining()) weather.StartMediumStorm();
      break;
  }
}

// The boost lasts as effects of the request's own number, which the unit's values already count.
void BoostTimed(Application& apply) {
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
void ApplyCondition(Application& apply) {
  static constexpr std::array<UnitConditions::Bits, 4> kStanceBits{1, 2, 8, 4};
  const int mode = apply.V(0);
  apply.ForEachLivingUnit([&](int i, Target& target, UnitLogicObject& unit) {
    if (unit.IsHero()) return;
    if (mode >= 0 && mode < 4) {
      if (apply.C(i) != 1) return;
      UnitConditions& conditions = unit.record.conditions;
      conditions = UnitConditions::FromBits(conditions.ToBits() ^ kStanceBits[mode]);
      unit.valuesChanged = true;
      target.affected = true;
    } else if (mode == 4 && CanBePoisoned(unit)) {
      PoisonUnit(unit, true);
      target.affected = true;
    } else if (mode == 5 && CanBeDiseased(unit)) {
      DiseaseUnit(unit, true);
      target.affected = true;
    }
  });
}

// Each living target gets a missile from the caster, which deals the damage on arrival.
void LaunchMissiles(Application& apply) {
  LogicObjectBase* caster = apply.caster;
  if (caster == nullptr || !caster->HasDisplayObject() || !HasObjectGrid()) return;
  FourCc code = apply.request.objectCode;
  if (!code) {
    code = GetObjectEffectCode(caster->GetAttackValues(StatKind::kEffective),
                               caster->GetObjectCode(), caster->GetObjectOwner());
  }
  if (!code) code = kDefaultMissile;
  const MissileLook look = GetMissileAnimation(code);
  const auto type = static_cast<DamageType>(apply.V(1) & 0xFF);
  const int roll = apply.V(3) & 0xFF;
  if (UnitLogicObject* unit = AsUnit(caster)) unit->SetUnitMissileRoll(roll);
  if (BuildingLogicObject* building = AsBuilding(caster)) building->SetBuildingMissileRoll(roll);
  apply.ForEachLiving([&](int, Target& target) {
    target.affected = true;
    if (!target.object->HasDisplayObject()) return;
    const MissileLaunch launch{.graphic = look.graphic,
                               .flightCode = look.flightCode,
                               .shooter = &caster->GetDisplayObject(),
                               .owner = caster->GetObjectOwner(),
                               .range = kSpellMissileRange};
    MissileMapObject* missile = AllocLargeEffectObject(launch, target.object->GetDisplayObject());
    if (missile == nullptr) return;
    missile->ResetMissilePosition();
    TheObjectGrid().AddObjectToActiveList(*missile);
    missile->SetMissileDamage(IsDamageType(type) ? type : DamageType::kMagic, apply.V(0));
  });
}

// Meteors fall on fixed places around the caster.
void RainMeteors(const Application& apply) {
  struct Offset {
    int dx, dy;
  };
  static constexpr std::array<Offset, SpellCastRequest::kMaxMeteors> kMeteorOffsets{{{-5, 5},
                                                                                     {-3, -11},
                                                                                     {7, 4},
                                                                                     {1, -4},
                                                                                     {-6, 12},
                                                                                     {11, -8},
                                                                                     {1, -12},
                                                                                     {-11, -4},
                                                                                     {2, 8},
                                                                                     {4, -3}}};
  LogicObjectBase* caster = apply.caster;
  if (caster == nullptr || !caster->HasDisplayObject() || !HasObjectGrid()) return;
  const Cell tile = caster->GetObjectCell();
  PlaySoundAtTile("STEZ47.wav", tile);
  PlaySoundAtTile("STEZ27.wav", tile);
  const int mapSize = TheObjectGrid().GetObjectGridRowCount();  // Maps are square.
  const MissileLook look = GetMissileAnimation(kMeteor);
  const int count = std::clamp(apply.V(0), 0, SpellCastRequest::kMaxMeteors);
  for (int k = 0; k < count; ++k) {
    const Cell cell{tile.x + kMeteorOffsets[k].dx, tile.y + kMeteorOffsets[k].dy};
    if (cell.x < 0 || cell.y < 0 || cell.x >= mapSize || cell.y >= mapSize) continue;
    const MissileLaunch launch{
        .graphic = look.graphic, .flightCode = look.flightCode, .from = tile};
    MissileMapObject* meteor = AllocLargeEffectObjectAlt(launch, cell);
    if (meteor == nullptr) continue;
    meteor->ResetMissilePosition();
    TheObjectGrid().AddObjectToActiveList(*meteor);
  }
}

void GainExperience(Application& apply) {
  const int amount = apply.V(0);
  const int ceiling = apply.V(1);
  apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
    const int experience = GetUnitExperience(unit);
    if (experience >= ceiling) return;
    AddUnitExperience(unit, std::min(ceiling - experience, amount));
    target.affected = true;
  });
}

void Teleport(Application& apply) {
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

void MarkEveryEntry(Application& apply) {
  UnitLogicObject* caster = AsUnit(apply.caster);
  if (apply.request.effectNumber == kSacrificeEffect && caster != nullptr &&
      caster->spellEffects.Has(kSacrificeMark))
    caster->spellEffects.ClearSpellEffects();
  for (int i = 0; i < apply.Count(); ++i) apply.targets[i].affected = true;
}

void Disable(Application& apply) {
  if (apply.V(0) < 0 || apply.V(0) > static_cast<int>(DisablingKind::kFireFrenzy)) return;
  const auto kind = static_cast<DisablingKind>(apply.V(0));
  apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
    ApplyStunOrFreeze(unit, kind);
    target.affected = true;
  });
}

// Summoned and replaced: their entries mark what became of them.
void MarkWhereReported(Application& apply) {
  apply.ForEachLiving([&](int i, Target& target) {
    if (apply.A(i) != 0) target.affected = true;
  });
}

ResourceAmounts ResourcesFromValues(const Application& apply) {
  ResourceAmounts amounts;
  amounts.gold = ToResourceAmount(apply.V(1));
  amounts.metal = ToResourceAmount(apply.V(2));
  amounts.crystal = ToResourceAmount(apply.V(3));
  amounts.stone = ToResourceAmount(apply.V(4));
  return amounts;
}

// What the unit is by its kind stays; its states of mind and its spells go.
void Dispel(Application& apply) {
  apply.ForEachLivingUnit([&](int, Target&, UnitLogicObject& unit) {
    unit.record.conditions = {};
    unit.valuesChanged = true;
    unit.spellEffects.ClearSpellEffects();
  });
}

// Stat 0 is the combat value, 1 the speed, 2 the hit points and 3 the attack's damage.
bool ChangeStat(LogicObjectBase& object, int stat, int change) {
  const auto clamp = [change](int& value, int bound) {
    value = std::clamp(value + change, 1, bound);
  };
  const auto apply = [&](auto& record, int& speed) {
    switch (stat) {
      case 0: clamp(record.combat, kStatBoundCombat); return true;
      case 1: clamp(speed, kStatBoundCombat); return true;
      case 2:
        clamp(record.maxHitPoints, kStatBoundOther);
        clamp(record.hitPoints, kStatBoundOther);
        return true;
      case 3: clamp(record.attack.damage, kStatBoundOther); return true;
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

void ChangeStats(Application& apply) {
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
  static constexpr std::array<std::array<int, 2>, 4> kTexts{
      {{239, 243}, {242, 246}, {240, 244}, {241, 245}}};
  if (stat < 0 || stat > 3 || !IsLocalPlayer(apply.request.casterOwner)) return;
  const TextId text{kTexts[static_cast<std::size_t>(stat)][gain ? 1 : 0]};
  ShowBanner(FormatGameString(text, change), apply.request.casterOwner);
}

void GrantSpellPoints(const Application& apply) {
  const PlayerId player = apply.request.casterOwner;
  if (!IsLocalPlayer(player)) return;
  for (int k = 0; k < apply.V(0); ++k) GrantResearch(player, kSpellPoints);
}

// Buildings are struck too, and carry no disease.
void InfectTargets(Application& apply) {
  apply.ForEachLiving([](int, Target& target) {
    target.affected = true;
    UnitLogicObject* unit = AsUnit(target.object);
    if (unit != nullptr && CanBeDiseased(*unit)) DiseaseUnit(*unit, true);
  });
}

// A mine's deposits, in the order in which the sabotage looks at them; the last one above 1 loses.
void Sabotage(Application& apply) {
  static constexpr std::array kOrder{Resource::kGold, Resource::kStone, Resource::kMetal,
                                     Resource::kCrystal};
  int loss = 0;
  PlayerId victim = kNoPlayer;
  bool visited = false;
  for (int i = 0; i < apply.Count(); ++i) {
    BuildingLogicObject* mine = AsBuilding(apply.targets[i].object);
    if (mine == nullptr) continue;
    visited = true;
    victim = mine->GetObjectOwner();
    ResourceAmounts& deposits = mine->record.deposits;
    std::optional<Resource> chosen;
    for (const Resource resource : kOrder) {
      if (deposits[resource] > 1) chosen = resource;
    }
    if (!chosen) continue;
    const int before = deposits[*chosen];
    deposits[*chosen] = ToResourceAmount(std::max(1, before - apply.V(0)));
    loss += before - deposits[*chosen];
  }
  if (!visited) return;
  const PlayerId caster = apply.request.casterOwner;
  if (IsLocalPlayer(caster)) {
    ShowBanner(FormatGameString(TextId{900}, loss), caster);
  } else if (IsLocalPlayer(victim)) {
    ShowBanner(FormatGameString(TextId{901}, loss), caster);
  }
}

void Slay(Application& apply) {
  for (int i = 0; i < apply.Count(); ++i) {
    UnitLogicObject* unit = AsUnit(apply.targets[i].object);
    if (unit == nullptr || apply.B(i) != 1) continue;
    apply.targets[i].affected = true;
    const PlayerId side =
        apply.caster != nullptr ? apply.caster->GetObjectOwner() : apply.request.casterOwner;
    KillUnit(*unit, apply.caster, side);
  }
}

void RunKindStep(Application& apply) {
  const int radius = apply.request.radius;
  switch (apply.request.kind) {
    case Kind::kDrainMana: return DrainMana(apply);
    case Kind::kHeal: return HealToHostValues(apply);
    case Kind::kHealAndCure: HealToHostValues(apply); return Cure(apply);
    case Kind::kCure: return Cure(apply);
    case Kind::kWeather: return ChangeWeather(apply.V(0));
    case Kind::kRaiseDead: apply.clearing = {.deadUnits = true, .radius = radius}; return;
    case Kind::kTimedBoost: return BoostTimed(apply);
    case Kind::kCondition: return ApplyCondition(apply);
    case Kind::kConceal:
      return apply.ForEachLivingUnit([&](int, Target& target, UnitLogicObject& unit) {
        SetUnitConcealed(unit, true, apply.now + apply.request.duration);
        target.affected = true;
      });
    case Kind::kMissile: return LaunchMissiles(apply);
    case Kind::kMeteors: return RainMeteors(apply);
    case Kind::kExperience: return GainExperience(apply);
    case Kind::kTeleport: return Teleport(apply);
    case Kind::kDamage:
    case Kind::kBanish:
    case Kind::kCrush: return MarkEveryEntry(apply);
    case Kind::kSummonFromRemains:
      apply.clearing = {.deadUnits = true, .corpses = true, .radius = apply.V(3)};
      return;
    case Kind::kSummonFromCorpses: apply.clearing = {.corpses = true, .radius = apply.V(3)}; return;
    case Kind::kDisable: return Disable(apply);
    case Kind::kMutate:
    case Kind::kRaiseUndead:
    case Kind::kWorsenAfflictions: return MarkWhereReported(apply);
    case Kind::kHarvestCorpses:
      AddSideResources(apply.request.casterOwner, ResourcesFromValues(apply));
      apply.clearing = {.deadUnits = true, .corpses = true, .radius = apply.V(0)};
      return;
    case Kind::kDispel: return Dispel(apply);
    case Kind::kManaRegeneration:
      return SetManaRegenerationPercent(apply.V(0), apply.now + apply.request.duration);
    case Kind::kChangeStat: return ChangeStats(apply);
    case Kind::kResearch: return GrantSpellPoints(apply);
    case Kind::kSalvageWrecks:
      AddSideResources(apply.request.casterOwner, ResourcesFromValues(apply));
      apply.clearing = {.wrecks = true, .radius = apply.V(0)};
      return;
    case Kind::kPlague: return InfectTargets(apply);
    case Kind::kSabotage: return Sabotage(apply);
    case Kind::kSlay: return Slay(apply);
    default: return;
  }
}

void ClearAroundCaster(const Application& apply) {
  const Clearing& clearing = apply.clearing;
  if (apply.caster == nullptr || !apply.caster->HasDisplayObject()) return;
  const Cell centre = apply.caster->GetObjectCell();
  if (clearing.deadUnits || clearing.corpses)
    ClearBodiesInRadius(centre, clearing.radius, clearing.deadUnits, clearing.corpses);
  if (clearing.wrecks) ClearWrecksInRadius(centre, clearing.radius);
}

void ShowCasterEffects(const Application& apply) {
  const SpellCastRequest& request = apply.request;
  LogicObjectBase* caster = apply.caster;
  if (caster == nullptr || !caster->HasDisplayObject()) return;
  const Cell tile = caster->GetObjectCell();
  if (request.casterEffect) {
    SpawnEffectAtUnit(*caster, request.casterEffect, Placement(1, true, true));
    if (request.casterEffect == kCriticalSlashEffect && HasMapView() &&
        TheMapView().IsInMapViewport(tile))
      PlaySoundAtTile("SlashCrit.wav", tile);
  }
  const int school = std::clamp(static_cast<int>(request.effectNumber) / 10, 0, 10);
  SpawnLightIfVisible(tile, kCastFlash[static_cast<std::size_t>(school)], kCastFlashSize,
                      kCastFlashSize);
}

void ShowTargetEffects(Application& apply) {
  const SpellCastRequest& request = apply.request;
  if (request.lastingEffect) {
    const EffectOptions options = request.kind == Kind::kRecordsUnderfoot
                                      ? Placement(-2, false, false, true)
                                      : Placement(1, false, false);
    for (int i = 0; i < apply.Count(); ++i) {
      Target& target = apply.targets[i];
      if (!target.affected || target.object == nullptr || !target.object->HasDisplayObject())
        continue;
      target.lasting = SpawnEffectAtUnit(*target.object, request.lastingEffect, options);
      if (target.lasting != nullptr)
        target.object->GetDisplayObject().AttachEffectToObject(*target.lasting);
    }
  }
  if (!request.impactEffect || apply.caster == nullptr) return;
  const EffectOptions options = IsGroundEffect(request.impactEffect)
                                    ? Placement(-1, true, true, true)
                                    : Placement(1, true, true);
  int shown = apply.Count();
  if (request.effectNumber == kPartialImpactEffect && apply.V(4) > 0)
    shown = std::min(shown, apply.V(4));
  for (int i = 0; i < shown; ++i) {
    const Target& target = apply.targets[i];
    if (!target.affected) continue;
    if (target.object != nullptr) {
      const bool sameAsCaster =
          target.object == apply.caster && request.impactEffect == request.casterEffect;
      if (!sameAsCaster && target.object->HasDisplayObject())
        SpawnEffectAtUnit(*target.object, request.impactEffect, options);
    } else if (request.targets[i].cell.x != 0) {
      SpawnEffectAtCell(request.targets[i].cell, request.impactEffect, Placement(1, true, true));
    }
  }
}

void AddRecords(Application& apply) {
  const SpellCastRequest& request = apply.request;
  for (int r = 0; r < request.recordCount; ++r) {
    const SpellEffectRecord& record = request.records[static_cast<std::size_t>(r)];
    for (int i = 0; i < apply.Count(); ++i) {
      Target& target = apply.targets[i];
      UnitLogicObject* unit = AsUnit(target.object);
      if (unit == nullptr) {
        // Only units carry effects; a building is still struck.
        if (target.object != nullptr) target.affected = true;
        continue;
      }
      if (record.kind == EffectKind::kExperienceDrain && unit->IsHero()) continue;
      unit->spellEffects.AddSpellEffect({.record = record,
                                         .expiry = apply.now + request.duration,
                                         .unit = unit,
                                         .visual = r == 0 ? target.lasting : nullptr,
                                         .effectNumber = request.effectNumber});
      target.affected = true;
    }
  }
}

// The request's "animation" is a lighting palette: every affected target is drawn in it until the
// spell's time runs out, as stoneskin turns its wearer grey.
void ShowTargetAnimation(const Application& apply) {
  const int animation = apply.request.targetAnimation;
  if (animation < 0) return;
  const auto palette = static_cast<LightingPalette>(animation);
  if (!IsLightingPalette(palette)) return;
  for (int i = 0; i < apply.Count(); ++i) {
    const Target& target = apply.targets[i];
    if (!target.affected || target.object == nullptr || !target.object->HasDisplayObject())
      continue;
    target.object->GetDisplayObject().SetObjectPaletteOverride(palette,
                                                               apply.now + apply.request.duration);
  }
}

void FinishAtCaster(const Application& apply) {
  if (apply.caster == nullptr || !apply.caster->HasDisplayObject()) return;
  MapObjectBase& picture = apply.caster->GetDisplayObject();
  RequestUnitVoiceEvent(picture, UnitSoundEventKind::kMovement);
  if (apply.request.sound != 0)
    PlaySoundAtTile(Format("STEZ%02d.wav", apply.request.sound), picture.tile);
}

bool CountsAsHeroSpell(const SpellCastRequest& request) {
  const int v1 = request.values[1];
  const int v3 = request.values[3];
  if ((request.kind == Kind::kHeal || request.kind == Kind::kHealAndCure) && v1 == 1) return false;
  return !(request.kind == Kind::kDamage && v3 == 1);
}

void ApplyResolved(const SpellCastRequest& request) {
  if (request.caster == kNoObject) return ShowPointOnly(request);
  Application apply{.request = request, .now = GetGameClock()};
  apply.caster = CheckObjectIdKnown(request.caster) ? FindObjectById(request.caster) : nullptr;
  const UnitLogicObject* casterUnit = AsUnit(apply.caster);
  if (casterUnit != nullptr && casterUnit->IsHero() && CountsAsHeroSpell(request))
    RecordPlayerEvent(request.casterOwner, PlayerEvent::kHeroSpell);
  for (int i = 0; i < apply.Count(); ++i) {
    const ObjectId id = request.targets[i].id;
    apply.targets[i].object = CheckObjectIdKnown(id) ? FindObjectById(id) : nullptr;
    if (request.recordCount != 0 && apply.targets[i].object != nullptr)
      apply.targets[i].affected = true;
  }
  RunKindStep(apply);
  ClearAroundCaster(apply);
  ShowCasterEffects(apply);
  ShowTargetEffects(apply);
  AddRecords(apply);
  ShowTargetAnimation(apply);
  FinishAtCaster(apply);
}

bool IsCorpse(FourCc code) { return code.IsAnyOf("EDTH"_cc, "EDT1"_cc, "EDT2"_cc); }
bool IsWreck(FourCc code) { return code.IsAnyOf("EDB0"_cc, "EDB1"_cc, "EDB2"_cc); }

bool IsWithin(Cell cell, Cell centre, int radius) {
  const int dx = cell.x - centre.x;
  const int dy = cell.y - centre.y;
  return dx * dx + dy * dy <= radius * radius;
}

// Visits the grid's rows around the centre; the visitor decides how far each object lies.
template <class Visit>
void ForEachInRows(Cell centre, int radius, Visit visit) {
  if (!HasObjectGrid()) return;
  const ObjectGrid& grid = TheObjectGrid();
  const int last = std::min(grid.GetObjectGridRowCount() - 1, centre.y + radius);
  for (int row = std::max(0, centre.y - radius); row <= last; ++row) {
    grid.ForEachObjectInRow(row, visit);
  }
}

}  // namespace

void ApplySpellEffectMessage(const SpellCastRequest& request) {
  if (!request.unresolved) return ApplyResolved(request);
  // Elsewhere this is the sender's own copy of what it asked of the host.
  if (!IsSessionHost()) return;
  SpellCastRequest resolving = request;
  ResolveSpellEffectTargets(resolving);
}

// A unit that has half fallen is listed four rows up, so that its body is drawn under the living;
// how far it lies is measured from where its picture stands.
void ClearBodiesInRadius(Cell centre, int radius, bool deadUnits, bool corpses) {
  ForEachInRows(centre, radius, [&](MapObjectBase& object) {
    if (deadUnits && object.kind == MapObjectKind::kUnit && object.logic != nullptr &&
        object.logic->GetHitPoints() <= 0 && !object.logic->IsObjectStowed()) {
      if (IsWithin(WorldPixelToTile(object.position), centre, radius)) object.logic->Stow();
    } else if (corpses && object.kind == MapObjectKind::kEffect && IsCorpse(object.code) &&
               IsWithin(object.tile, centre, radius)) {
      object.RemoveFromWorld();
    }
  });
}

void ClearWrecksInRadius(Cell centre, int radius) {
  ForEachInRows(centre, radius, [&](MapObjectBase& object) {
    if (object.kind == MapObjectKind::kEffect && IsWreck(object.code) &&
        IsWithin(object.tile, centre, radius))
      object.RemoveFromWorld();
  });
}

void SendResistedNotice(ObjectId object) { SendGameMessage(ResistedNotice{.unit = object}); }

void HandleResistedNotice(const ResistedNotice& message) {
  if (!CheckObjectIdKnown(message.unit)) return;
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  if (unit == nullptr || !unit->HasDisplayObject()) return;
  unit->GetUnitMapObject().ShowObjectFloatingText(GetGameString(kResistedText),
                                                  FloatingTextKind::kLevel, kResistedTextTime);
}

}  // namespace kv
