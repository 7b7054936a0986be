// The formation that a unit's group takes when the unit leads it.
#include "world/orders/formations.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Steps a unit's formation and its facing by one place in either direction. Both go through
// StepRound, which wraps at the ends.
constexpr int kFormationFacingCount = 8;

template <class E>
E StepRound(E value, int step, int count) {
  // C++ keeps the sign in a remainder: from 0 a step of -1 gives -1 % 8 = -1, and adding 8 makes
  // it 7.
  return static_cast<E>(((ToIndex(value) + step) % count + count) % count);
}

}  // namespace

void NextUnitFormation(UnitLogicObject& unit) {
  unit.formation = StepRound(unit.formation, 1, kFormationCount);
}

void PreviousUnitFormation(UnitLogicObject& unit) {
  unit.formation = StepRound(unit.formation, -1, kFormationCount);
}

void TurnUnitFormationRight(UnitLogicObject& unit) {
  unit.formationFacing = StepRound(unit.formationFacing, 1, kFormationFacingCount);
}

void TurnUnitFormationLeft(UnitLogicObject& unit) {
  unit.formationFacing = StepRound(unit.formationFacing, -1, kFormationFacingCount);
}

}  // namespace kv
