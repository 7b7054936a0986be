// Poison, disease, and the healing that a unit does by itself when it has neither.
#pragma once

namespace kv {

class UnitLogicObject;

bool CanBePoisoned(const UnitLogicObject& unit);
bool CanBeDiseased(const UnitLogicObject& unit);

// Only on this machine; the host then calls ReportUnitConditions.
void PoisonUnit(UnitLogicObject& unit, bool on);
void DiseaseUnit(UnitLogicObject& unit, bool on);

// For the host: the chance that a blow passes either on.
void RollForAilments(const UnitLogicObject& attacker, UnitLogicObject& target);

// From the buildings and the heroes that spread it, on any side.
int GetDiseasePotency();

int GetRegenerationInterval(const UnitLogicObject& unit);  // Milliseconds a point; 0 is never.
bool TickUnitAilments(UnitLogicObject& unit, int now);     // True when the hit points changed.

}  // namespace kv
