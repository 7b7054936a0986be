// The condition kinds that count: what a side has made, lost, destroyed, converted, researched
// and gathered.
#include <array>
#include <numeric>
#include <optional>

#include "battle/battle_state.h"
#include "core/game_mode.h"
#include "data/research/research.h"
#include "data/types/army_type.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "net/messages/sides.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_check.h"
#include "scenario/victory.h"

namespace kv {
namespace {

// Compares a side's statistics, research or stock with the number a trigger asks for, and fires
// the trigger on a match. Each rule takes a TriggerCheck, reads what is kept for its side and
// calls Fire, which runs the trigger's actions at once. Counts of things made, killed and razed
// must equal the value, while conversions, research and stock need only reach it. A check can also
// change shared state: the made counters are used up, and KillsOfSide may raise the value in the
// record.
constexpr int kRisingKillCount = 10;  // A KillsOfSide trigger with this extra waits for one more.

std::optional<int> CountedArmyType(FourCc code) {
  const std::optional<int> index = FindArmyTypeIndex(code);
  // Types past the counted range have no slot in the statistics arrays, so they give nothing, and
  // a rule that would index with them does not fire.
  if (!index || *index >= kCountedArmyTypes) return std::nullopt;
  return index;
}

std::optional<int> CountedBuildingType(FourCc code) {
  const std::optional<int> index = FindBuildingTypeIndex(code);
  if (!index || *index >= kCountedBuildingTypes) return std::nullopt;
  return index;
}

// Kinds 3 and 4: a counter that equals the value fires, and is used up.
template <std::size_t N>
void CountAndClear(const TriggerCheck& check, std::array<std::int16_t, N>& counters,
                   std::optional<int> type, bool keep) {
  if (check.AnyType()) {
    // The sum over all types must hit the value exactly: with 3 asked for, 2 + 1 fires, but a step
    // from 2 to 4 passes it by.
    if (std::accumulate(counters.begin(), counters.end(), 0) != check.Value()) return;
    if (!keep) counters.fill(0);
  } else {
    if (!type || counters[*type] != check.Value()) return;
    // Cleared before Fire, so the actions already find the counter at zero.
    if (!keep) counters[*type] = 0;
  }
  check.Fire();
}

void FireWhenEqual(const TriggerCheck& check, int count) {
  if (count == check.Value()) check.Fire();
}

void FireWhenAtLeast(const TriggerCheck& check, int count) {
  if (count >= check.Value()) check.Fire();
}

}  // namespace

void BuildingCount(TriggerCheck& check) {
  CountAndClear(check, EditSideStatistics(check.side).buildings.currentByType,
                CountedBuildingType(check.Code()), false);
}

void ArmyCount(TriggerCheck& check) {
  CountAndClear(check, EditSideStatistics(check.side).armies.currentByType,
                CountedArmyType(check.Code()), GetGameMode() == GameMode::kTutorial);
}

void ArmyKillsOfType(TriggerCheck& check) {
  if (const auto type = CountedArmyType(check.Code())) {
    FireWhenEqual(check, GetSideStatistics(check.side).armies.destroyedByType[*type]);
  }
}

void RazedOfType(TriggerCheck& check) {
  if (const auto type = CountedBuildingType(check.Code())) {
    FireWhenEqual(check, GetSideStatistics(check.side).buildings.destroyedByType[*type]);
  }
}

void KillsOfSide(TriggerCheck& check) {
  if (!IsPlayer(check.Parameter())) return;
  const auto& victims = GetSideStatistics(check.side).armies.destroyedBySide;
  if (victims[check.Parameter()].total != check.Value()) return;
  check.Fire();
  // A value of 5 fires at five kills and then becomes 6, so a repeating trigger answers the next
  // kill too. The record itself changes, for whichever sides it listens to.
  if (check.record.condition.extra == kRisingKillCount) ++check.record.condition.value;
}

void RazedOfSide(TriggerCheck& check) {
  if (!IsPlayer(check.Parameter())) return;
  FireWhenEqual(check,
                GetSideStatistics(check.side).buildings.destroyedBySide[check.Parameter()].total);
}

bool HasAtLeast(const ResourceAmounts& stock, int amount) {
  return stock.gold >= amount && stock.metal >= amount && stock.crystal >= amount &&
         stock.stone >= amount;
}

void ConversionCount(TriggerCheck& check) {
  FireWhenAtLeast(check, GetSideStatistics(check.side).conversions);
}

void ResearchCount(TriggerCheck& check) {
  FireWhenAtLeast(check, GetPlayerResearchCount(check.side));
}

void ResourceStock(TriggerCheck& check) {
  const ResourceAmounts& stock = GetSideSlot(check.side).stock;
  if (check.AnyType()) {
    // Each of the four stocks must reach the amount by itself: 100 is not met by 500 gold and 99
    // stone.
    if (HasAtLeast(stock, check.Value())) check.Fire();
  } else if (check.Parameter() >= 0 && check.Parameter() < kResourceCount) {
    FireWhenAtLeast(check, stock[static_cast<Resource>(check.Parameter())]);
  }
}

}  // namespace kv
