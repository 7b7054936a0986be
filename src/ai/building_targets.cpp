// How many of each building a computer player wants: as many as the units it trains are wanted,
// with the levels of a family kept in step.

#include <algorithm>
#include <array>
#include <vector>

#include "ai/ai_codes.h"
#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "core/system/log_file.h"

namespace kv {
namespace {

// Halls that their races want two of from the start.
constexpr std::array kDoubledHalls{"BKE0"_cc, "BKW0"_cc, "BKT0"_cc};
constexpr int kMaxFamilies = 7;
constexpr int kNoValue = -1;

int TargetFactor(int level) {
  constexpr std::array kFactors{40, 60, 100, 140, 180, 250};
  return level >= 1 && level <= 6 ? kFactors[level - 1] : 120;
}

// The runs of entries "..0", "..1", "..2" and so on, each at most as long as it goes on.
std::vector<std::pair<int, int>> FindLevelFamilies(
    const std::array<BuildingWant, kMaxBuildingWants>& wants, int count) {
  std::vector<std::pair<int, int>> families;
  for (int b = 0; b < count && wants[b].inUse;) {
    if (wants[b].code[3] != '0') {
      ++b;
      continue;
    }
    int end = b + 1;
    while (end < count && wants[end].inUse && wants[end].code == NextLevelCode(wants[end - 1].code))
      ++end;
    families.emplace_back(b, end);
    b = end;
  }
  return families;
}

// Within each family the best-valued level takes the family's whole value and the others keep
// their share of it; then no level is worth less than the one above it, which needs it first.
void BalanceLevelFamilies(const std::array<BuildingWant, kMaxBuildingWants>& wants, int count,
                          std::array<int, kMaxBuildingWants>& values, PlayerId player) {
  const auto families = FindLevelFamilies(wants, count);
  if (static_cast<int>(families.size()) > kMaxFamilies)
    WriteLogLine("Computer player {}: only {} of {} building families kept level", player,
                 kMaxFamilies, families.size());
  for (std::size_t f = 0; f < families.size() && f < kMaxFamilies; ++f) {
    const auto [first, end] = families[f];
    int highest = kNoValue;
    int highestAt = -1;
    long sum = 0;
    for (int b = first; b < end; ++b) {
      if (values[b] == kNoValue) continue;
      sum += values[b];
      if (values[b] >= highest) {
        highest = values[b];
        highestAt = b;
      }
    }
    if (highestAt < 0) continue;
    for (int b = first; b < end; ++b) {
      if (values[b] == kNoValue) continue;
      values[b] = b == highestAt ? static_cast<int>(sum)
                                 : static_cast<int>(static_cast<long>(values[b]) * sum / highest);
    }
    for (int b = end - 1; b > first; --b) {
      if (values[b - 1] < values[b]) values[b - 1] = values[b];
    }
  }
}

}  // namespace

void StrategicAiPlayer::UpdateBuildingTargets() {
  std::array<int, kMaxBuildingWants> values{};
  values.fill(kNoValue);
  long total = 0;
  for (int b = 0; b < buildingWantCount_; ++b) {
    const BuildingWant& building = buildingWants_[b];
    if (!building.inUse || !building.constructible) continue;
    bool flagged = false;
    int value = 0;
    for (int i = 0; i < unitWantCount_; ++i) {
      const UnitWant& unit = unitWants_[i];
      if (unit.weight == -1) continue;
      if (GetSourceProducerBuilding(unit.code, player_) != building.code) continue;
      total += unit.weight;
      if (unit.available || i == favouredUnitWant_) flagged = true;
      if (flagged) value += unit.weight;
    }
    values[b] = value < 1 ? kNoValue : value;
  }

  BalanceLevelFamilies(buildingWants_, buildingWantCount_, values, player_);

  const long divisor = std::max(1L, total * 10);
  const int factor = TargetFactor(GetLevel());
  for (int b = 0; b < buildingWantCount_; ++b) {
    BuildingWant& want = buildingWants_[b];
    if (values[b] == kNoValue) {
      want.target = -1;
      continue;
    }
    const int extra = std::ranges::count(kDoubledHalls, want.code) > 0 ? 2 : 1;
    want.target =
        static_cast<std::int16_t>(std::min<long>(values[b] * factor / divisor + extra, INT16_MAX));
  }
}

}  // namespace kv
