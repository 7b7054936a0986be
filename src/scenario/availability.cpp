// The local side's lists of what its race could build or train, and which of it it can by now.

#include "scenario/availability.h"

#include <array>

#include "ai/ai_players.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "data/sides/availability_table.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "scenario/victory.h"

namespace kv {
namespace {

template <std::size_t N>
struct AvailabilityList {
  std::array<FourCc, N> codes{};
  std::array<bool, N> available{};
  bool built = false;
};

AvailabilityList<30> buildings;
AvailabilityList<25> armies;

template <std::size_t N>
void Fill(AvailabilityList<N>& list, int rows, FourCc (*code)(int), bool (*ofRace)(int, Race),
          Race race) {
  list = {};
  std::size_t next = 0;
  for (int row = 0; row < rows && next < N; ++row) {
    if (ofRace(row, race)) list.codes[next++] = code(row);
  }
}

enum class ListKind { kBuildings, kArmies };

// A unit also needs the building in which the side's race trains it: every unit counts as met by
// itself, so without that a unit would be announced before anything could train it.
bool IsAvailableNow(FourCc code, ListKind kind) {
  const AvailabilityRecord* record = GetAvailabilityRecord(code);
  if (record == nullptr) return false;
  const PlayerId side = GetLocalPlayer();
  const Race race = GetSideRace(side);
  if (!IsRace(race)) return false;
  for (const FourCc requirement : record->requirements[race]) {
    if (!requirement) break;
    if (!MeetsRequirement(side, requirement)) return false;
  }
  return kind == ListKind::kBuildings || MeetsRequirement(side, GetProducerBuilding(code, side));
}

// True when something has become available that was not before.
template <std::size_t N>
bool Update(AvailabilityList<N>& list, ListKind kind, void (*startTracking)(bool)) {
  if (!IsBattleMode() || IsBattleDecided()) return false;
  if (!list.built) {
    list.built = true;
    startTracking(true);
  }
  bool gained = false;
  for (std::size_t n = 0; n < N && list.codes[n]; ++n) {
    const bool now = IsAvailableNow(list.codes[n], kind);
    gained = gained || (now && !list.available[n]);
    list.available[n] = now;
  }
  return gained;
}

}  // namespace

void BuildAvailabilityLists(Race race) {
  Fill(buildings, GetBuildingCount(), GetBuildingCode, GetBuildingFlagColumn, race);
  Fill(armies, GetArmyCount(), GetArmyCode, GetArmyFlagColumn, race);
}

bool UpdateBuildingAvailability() {
  return Update(buildings, ListKind::kBuildings, SetCountTrackingFlagA);
}
bool UpdateArmyAvailability() { return Update(armies, ListKind::kArmies, SetCountTrackingFlagB); }

}  // namespace kv
