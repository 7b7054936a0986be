/*
 * Turns the strength of everything in the world into one danger value per district and player.
 * UpdateDangerMap collects the threats, Survey adds each to its district for every player it is
 * hostile to, and SmoothDangerMap spreads half of that to the neighbours and stores the result.
 * GetDangerValue only reads what was stored, so its answers stay as they were until the next
 * survey, which replaces them all.
 */
#include "world/paths/danger_map.h"

#include <array>

#include "battle/battle_state.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/paths/sector_graph.h"
#include "world/units/unit.h"

namespace kv {

// An armed building weighs far more than a unit of like values. With 400 hit points, damage 30 and
// range 10, a unit whose combat and speed add up to 20 gives (100 + 20 + 30 + 10) / 4 = 40, and a
// building gives 200 + 30 + 5 = 235.
int GetObjectStrength(const LogicObjectBase& object) {
  const AttackValues attack = object.GetAttackValues(StatKind::kEffective);
  if (const UnitLogicObject* unit = AsUnit(&object)) {
    const int skill =
        GetUnitCombat(*unit, StatKind::kEffective) + GetUnitSpeed(*unit, StatKind::kEffective);
    return (object.GetMaxHitPoints() / 4 + skill + attack.damage + attack.range) / 4;
  }
  // Without an attack, whatever is not a unit has no strength, and UpdateDangerMap leaves it out.
  if (attack.damage <= 0) return 0;
  return object.GetMaxHitPoints() / 2 + attack.damage + attack.range / 2;
}

// Rounds down: 100 tiles make 6 districts, and the last 4 tiles belong to none. Threats there are
// skipped, and the danger there reads 0.
DangerMap::DangerMap(Size tiles)
    : districts_{tiles.width / kDistrictSize, tiles.height / kDistrictSize},
      danger_(districts_.width * districts_.height) {}

std::optional<int> DangerMap::DistrictOf(Cell cell) const {
  // Without this test, a cell past the last full column would get the index of the next row's
  // first district.
  const CellRect covered{0, 0, districts_.width * kDistrictSize, districts_.height * kDistrictSize};
  if (!covered.Contains(cell)) return std::nullopt;
  return cell.y / kDistrictSize * districts_.width + cell.x / kDistrictSize;
}

int DangerMap::GetDangerValue(PlayerId player, Cell cell) const {
  const std::optional<int> district = DistrictOf(cell);
  return district && IsPlayer(player) ? danger_[*district][player] : 0;
}

void DangerMap::UpdateDangerMap() {
  if (!updates_.Allow()) return;
  std::vector<Threat> threats;
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (const LogicObjectBase& object : ObjectsOf(owner)) {
      const int strength = GetObjectStrength(object);
      if (strength > 0) threats.push_back({object.GetObjectCell(), owner, strength});
    }
  }
  Survey(threats);
}

void DangerMap::Survey(std::span<const Threat> threats) {
  Districts hostile(danger_.size());
  for (const Threat& threat : threats) {
    const std::optional<int> district = DistrictOf(threat.cell);
    if (!district) continue;
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      // For the neutral player everyone's strength counts, its own included.
      if (player == kNeutralPlayer || !AreAllied(player, threat.owner)) {
        hostile[*district][player] += threat.strength;
      }
    }
  }
  SmoothDangerMap(hostile);
}

void DangerMap::SmoothDangerMap(const Districts& strength) {
  // Neighbours go by index, so danger wraps round from the end of one row to the start of the next.
  const int row = districts_.width;
  const std::array offsets{-row - 1, -row, -row + 1, -1, 1, row - 1, row, row + 1};
  const int count = static_cast<int>(strength.size());

  // Wipes the last survey, so a side that is no longer present reads 0.
  danger_.assign(count, {});
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (!IsSidePresent(player)) continue;
    for (int district = 0; district < count; ++district) {
      int& danger = danger_[district][player];
      danger = strength[district][player];
      for (const int offset : offsets) {
        const int neighbour = district + offset;
        // Reads from `strength`, not `danger_`, so that danger spreads one district and no
        // further. Each half is rounded down by itself: 40 here and 25 next door make 52.
        if (neighbour >= 0 && neighbour < count) danger += strength[neighbour][player] / 2;
      }
    }
  }
}

DangerMap& TheDangerMap() { return TheSectorGraph().GetDangerMap(); }

}  // namespace kv
