// The shapes in which a group takes its stand around the cell that it was sent to.
#pragma once

#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "data/directions.h"

namespace kv {

class UnitLogicObject;

enum class Formation : std::uint8_t {
  kBlock,
  kCluster,
  kWedge,
  kOpenRanks,
  kTwoLines,
  kFile,
  kLine,
  kDoubleFile,
};
inline constexpr int kFormationCount = 8;

// One cell for each of up to 32 members, the rearmost first. They may be blocked or off the map.
std::vector<Cell> ComputeFormationPositions(Formation formation, FormationFacing facing,
                                            int memberCount, Cell target);

// Each steps round by one.
void NextUnitFormation(UnitLogicObject& unit);
void PreviousUnitFormation(UnitLogicObject& unit);
void TurnUnitFormationRight(UnitLogicObject& unit);
void TurnUnitFormationLeft(UnitLogicObject& unit);

}  // namespace kv
