// Carries out a resolved spell request on every machine. Everything random has been decided on the
// host, so every machine that applies the same request ends up with the same world.

#include "net/handlers/spell_effects.h"

#include "core/game_clock.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/casting.h"
#include "net/authority.h"
#include "net/handlers/spell_application.h"
#include "net/handlers/status_effects.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "scenario/statistics.h"
#include "sprites/objects/unit_map_object.h"
#include "world/objects/object_manager.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"

namespace kv {
namespace {

using Kind = SpellRequestKind;
using Target = SpellApplication::Target;

// Runs the one step that belongs to the request's kind. Some kinds act at once, while others only
// fill in apply.clearing, which ClearAroundCaster reads afterwards. A kind without a case does
// nothing here, but its records and its display still follow in ApplyResolved.
void RunKindStep(SpellApplication& apply) {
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
        // Expiry is a moment on the game clock, not a length: at clock 1000 with a duration of 300
        // the unit is concealed until 1300.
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
      // Here the radius comes from the request's values and not from request.radius, and its place
      // differs by kind: the two summoning kinds keep it in V(3), harvesting and salvaging in
      // V(0).
      apply.clearing = {.deadUnits = true, .corpses = true, .radius = apply.V(3)};
      return;
    case Kind::kSummonFromCorpses: apply.clearing = {.corpses = true, .radius = apply.V(3)}; return;
    case Kind::kDisable: return Disable(apply);
    case Kind::kMutate:
    case Kind::kRaiseUndead:
    case Kind::kWorsenAfflictions: return MarkWhereReported(apply);
    case Kind::kHarvestCorpses:
      // Credited to the owner named in the request, so the side is paid even if the caster is no
      // longer found here.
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

// Gives each record to each target that is a unit: two records and three units make up to six
// effects.
void AddRecords(SpellApplication& apply) {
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
      // Heroes are spared this one kind of record; the request's other records still reach them.
      if (record.kind == EffectKind::kExperienceDrain && unit->IsHero()) continue;
      // Only the first record takes the target's lasting picture. With three records, one effect
      // refers to it and two hold null, so no two effects share one picture.
      unit->spellEffects.AddSpellEffect({.record = record,
                                         .expiry = apply.now + request.duration,
                                         .unit = unit,
                                         .visual = r == 0 ? target.lasting : nullptr,
                                         .effectNumber = request.effectNumber});
      target.affected = true;
    }
  }
}

// Healing with values[1] equal to 1 and damage with values[3] equal to 1 do not count. The same
// numbers mean nothing for other kinds: a kCure with values[1] at 1 still counts.
bool CountsAsHeroSpell(const SpellCastRequest& request) {
  const int v1 = request.values[1];
  const int v3 = request.values[3];
  if ((request.kind == Kind::kHeal || request.kind == Kind::kHealAndCure) && v1 == 1) return false;
  return !(request.kind == Kind::kDamage && v3 == 1);
}

void ApplyResolved(const SpellCastRequest& request) {
  // A request without a caster is display only: no kind step, no records and no statistics.
  if (request.caster == kNoObject) return ShowPointOnly(request);
  SpellApplication apply{.request = request, .now = GetGameClock()};
  // The caster may be gone by the time the request is carried out here. The pointer is then null
  // and the spell still goes on, so each later step has to allow for that.
  apply.caster = CheckObjectIdKnown(request.caster) ? FindObjectById(request.caster) : nullptr;
  const UnitLogicObject* casterUnit = AsUnit(apply.caster);
  if (casterUnit != nullptr && casterUnit->IsHero() && CountsAsHeroSpell(request))
    RecordPlayerEvent(request.casterOwner, PlayerEvent::kHeroSpell);
  for (int i = 0; i < apply.Count(); ++i) {
    const ObjectId id = request.targets[i].id;
    // An object that is not found leaves its entry null instead of being dropped, because the
    // values per target are looked up by the same index and would shift otherwise.
    apply.targets[i].object = CheckObjectIdKnown(id) ? FindObjectById(id) : nullptr;
    if (request.recordCount != 0 && apply.targets[i].object != nullptr)
      apply.targets[i].affected = true;
  }
  // The order matters. The kind step comes first because it sets the clearing that
  // ClearAroundCaster uses, and AddRecords reads target.lasting, so it must follow whichever step
  // fills that in.
  RunKindStep(apply);
  ClearAroundCaster(apply);
  ShowCasterEffects(apply);
  ShowTargetEffects(apply);
  AddRecords(apply);
  ShowTargetAnimation(apply);
  FinishAtCaster(apply);
}

}  // namespace

// A resolved request is applied on whichever machine receives it; an unresolved one is worked on
// by the host alone and changes nothing elsewhere.
void ApplySpellEffectMessage(const SpellCastRequest& request) {
  if (!request.unresolved) return ApplyResolved(request);
  // Elsewhere this is the sender's own copy of what it asked of the host.
  if (!IsSessionHost()) return;
  // The received request is const, so the resolving is done on a copy.
  SpellCastRequest resolving = request;
  ResolveSpellEffectTargets(resolving);
}

void SendResistedNotice(ObjectId object) { SendGameMessage(ResistedNotice{.unit = object}); }

void HandleResistedNotice(const ResistedNotice& message) {
  if (!CheckObjectIdKnown(message.unit)) return;
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  // The text is shown at the unit's picture, so a unit that has none at the moment is passed over.
  if (unit == nullptr || !unit->HasDisplayObject()) return;
  unit->GetUnitMapObject().ShowTextAtObject();
}

}  // namespace kv
