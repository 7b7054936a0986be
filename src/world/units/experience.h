// Experience and levels. A hero's are in its side's hero row, and it gains levels between battles.
#pragma once

namespace kv {

class UnitLogicObject;

int GetUnitLevel(const UnitLogicObject& unit);
int GetUnitExperience(const UnitLogicObject& unit);
int GetUnitRankFromLevel(const UnitLogicObject& unit);

void AddUnitExperience(UnitLogicObject& unit, int amount);

}  // namespace kv
