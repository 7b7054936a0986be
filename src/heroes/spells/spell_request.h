// The pieces from which the spells and the abilities build the one request that each sends to the
// host. Each starts on a blank request, so what a spell does not name stays zero.
#pragma once

#include <cstdint>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "data/types/army_flags.h"
#include "heroes/spells/spell_cast.h"

namespace kv {

class LogicObjectBase;

// One cast as a spell sees it.
struct SpellCast {
  LogicObjectBase& caster;
  int level = 1;
  SpellTarget target;

  PlayerId Owner() const;
  int Step() const { return level - 1; }
  int Radius(int step) const;
  int Duration(int table, int step) const;
  int DurationOfLevel(int table) const { return Duration(table, Step()); }
  // The hero's spell power raises it.
  int Percent(int value) const;
  // The experience that the side's hero gives to creatures of the type.
  int TypeBonus(FourCc code) const;
};

// The caster's reach at a step; what is no unit reaches nothing.
int GetCasterRadius(const LogicObjectBase& caster, int step);

// For the host to find the targets around the caster.
struct TargetSearch {
  int radius = 0;
  SideFilter sides = SideFilter::kAny;
  ClassFilter classes = ClassFilter::kAny;
  bool withCaster = false;
  HealthFilter health = HealthFilter::kLiving;
  ArmyFlags excluded;
  ArmyFlags required;
};

SpellCastRequest MakeSpellRequest(const LogicObjectBase& caster, int effectNumber, int sound);
void SetTargetSearch(SpellCastRequest& request, const TargetSearch& search);
void AddTargetObject(SpellCastRequest& request, const LogicObjectBase& object);
// Fills up to `count` slots with the cell; the request holds no more than its slots.
int AddTargetCells(SpellCastRequest& request, PlayerId owner, Cell cell, int count);
void AddEffectRecord(SpellCastRequest& request, const SpellEffectRecord& record);
void SetValue(SpellCastRequest& request, int index, int value);  // From P1 at 0.

// Creatures that the host places on the nearest free cells to the slots.
struct SummonRequest {
  FourCc code;
  int count = 1;
  int experience = 0;
  int searchClass = 1;  // Passed on to the search for a free cell.
};
void SetSummon(SpellCastRequest& request, PlayerId owner, Cell cell, const SummonRequest& summon);

void SendSpellRequest(const SpellCastRequest& request);

}  // namespace kv
