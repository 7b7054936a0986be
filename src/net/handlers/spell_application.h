// One handling of one resolved spell request on one machine, and the steps that carry it out: what
// each kind does to its targets, what the caster's surroundings are cleared of, and what is shown.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "data/players.h"
#include "data/resources.h"
#include "heroes/spells/spell_cast.h"
#include "world/units/unit.h"

namespace kv {

class EffectMapObject;

struct SpellApplication {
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

// What the kinds do to units: their mana, health, states of mind, values, places and lives.
void DrainMana(SpellApplication& apply);
void HealToHostValues(SpellApplication& apply);
void Cure(SpellApplication& apply);
void BoostTimed(SpellApplication& apply);
void ApplyCondition(SpellApplication& apply);
void GainExperience(SpellApplication& apply);
void Teleport(SpellApplication& apply);
void MarkEveryEntry(SpellApplication& apply);
void Disable(SpellApplication& apply);
void MarkWhereReported(SpellApplication& apply);
void Dispel(SpellApplication& apply);
void ChangeStats(SpellApplication& apply);
void InfectTargets(SpellApplication& apply);
void Slay(SpellApplication& apply);

// What the kinds do to the battle around them: the weather, missiles, a side's stores and its
// mines.
void ChangeWeather(int mode);
void LaunchMissiles(SpellApplication& apply);
void RainMeteors(const SpellApplication& apply);
ResourceAmounts ResourcesFromValues(const SpellApplication& apply);
void GrantSpellPoints(const SpellApplication& apply);
void Sabotage(SpellApplication& apply);

// Takes away the bodies or wrecks that the kind asked for, around the caster.
void ClearAroundCaster(const SpellApplication& apply);

// What every machine shows of a request.
void ShowPointOnly(const SpellCastRequest& request);
void ShowBanner(std::string_view text, PlayerId colourOf);
void ShowCasterEffects(const SpellApplication& apply);
void ShowTargetEffects(SpellApplication& apply);
void ShowTargetAnimation(const SpellApplication& apply);
void FinishAtCaster(const SpellApplication& apply);

}  // namespace kv
