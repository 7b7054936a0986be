// The units' abilities that are no spells. Nothing happens unless this machine runs the caster.
#pragma once

#include "core/geometry.h"

namespace kv {

class LogicObjectBase;
class UnitMapObject;

// Resources from the corpses, or the wrecks, nearby.
void CastHarvestCorpsesAbility(LogicObjectBase& caster, int level);
void CastSalvageRuinsAbility(LogicObjectBase& caster, int level);

// Each calls creatures of the code in its name to the cell, if the army has room.
void CastAbilityAaba(LogicObjectBase& caster, int level, Cell cell);
void CastAbilityAklx(LogicObjectBase& caster, int level, Cell cell);
void CastAbilityAosx(LogicObjectBase& caster, int level, Cell cell);
void CastAbilityAhlx(LogicObjectBase& caster, int level, Cell cell);
void CastAbilityAasx(LogicObjectBase& caster, int count, Cell cell);
// Raises one from each corpse far around.
void CastAbilityAhlxArea(LogicObjectBase& caster);

void CastDiseaseAbility(LogicObjectBase& caster, int level);
// A shower of meteors.
void CastAbilityLevelled(LogicObjectBase& caster, int level);
// Strikes one enemy anywhere on the map.
void CastWeakenAbility(LogicObjectBase& caster, int level);

// Whether a dead unit's body leaves a corpse behind.
bool HasCorpseCode(const UnitMapObject& body);

}  // namespace kv
