/*
 * Keeps one record per code with what each race needs to make it and how many of it each player
 * has. BuildRaceDependencies empties the table, registers the codes and then writes the
 * requirements into their records, so it must run before objects are counted. Counts then follow
 * the objects, and MeetsRequirement reads them. Once both list flags are set, a change to the
 * local player's counts can also refresh the building and unit lists, and a gain can announce what
 * is new.
 */
#include "data/sides/availability_table.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "core/game_mode.h"
#include "data/codes.h"
#include "data/table_files.h"
#include "data/types/army_table.h"
#include "scenario/availability.h"
#include "scenario/victory.h"
#include "world/events/announcements.h"

namespace kv {
namespace {

struct AvailabilityTable {
  std::vector<AvailabilityRecord> records;
  // Holds places in records rather than pointers, as the vector may move its contents while it
  // grows.
  std::unordered_map<FourCc, std::size_t> indexByCode;

  // A saved game has room for every record, used or not.
  static constexpr std::size_t kStoredRecordSize = 304;
  static constexpr std::size_t kStoredSize = kMaxAvailabilityRecords * kStoredRecordSize;

  void Fields(auto& io) {
    for (std::int16_t index = 0; AvailabilityRecord & record : records) {
      io(record.requirements, record.offered, record.counts, Padding<1>(), record.code, index);
      io(record.weights, Padding<2>());
      ++index;
    }
  }
};

AvailabilityTable table;
bool buildingListReady = false;
bool armyListReady = false;

// The pointer is good only until the next registration, which may move the records.
AvailabilityRecord* FindRecord(FourCc code) {
  const auto found = table.indexByCode.find(code);
  return found != table.indexByCode.end() ? &table.records[found->second] : nullptr;
}

std::uint8_t* FindCount(PlayerId player, FourCc code) {
  AvailabilityRecord* record = FindRecord(code);
  return record != nullptr && IsPlayer(player) ? &record->counts[player] : nullptr;
}

void BuildAvailabilityTable() {
  table = {};
  for (int row = 0; row < GetArmyCount(); ++row) RegisterAvailabilityCode(GetArmyCode(row));
  for (int row = 0; row < GetBuildingCount(); ++row) RegisterAvailabilityCode(GetBuildingCode(row));
  for (int n = 0; n < GetBuildingDependencyCount(); ++n) {
    RegisterAvailabilityCode(GetBuildingDependencyCode(n));
  }
}

// Until both flags are set, counts change without refreshing a list or playing a sound.
bool AreListsTracked(PlayerId player) {
  return IsLocalPlayer(player) && buildingListReady && armyListReady;
}

void AnnounceNewChoices() {
  // Both updates run before the test for a decided battle, so the lists are kept up even when no
  // sound is due. Separate results make sure that the second update runs whatever the first
  // returns.
  const bool newBuilding = UpdateBuildingAvailability();
  const bool newUnit = UpdateArmyAvailability();
  if (IsBattleDecided()) return;
  if (newBuilding && newUnit) {
    PlaySystemAnnouncement(Announcement::kNewUnitAndBuilding);
  } else if (newBuilding || newUnit) {
    PlaySystemAnnouncement(newUnit ? Announcement::kNewUnit : Announcement::kNewBuilding);
  }
}

// A code of level 2 is passed on three times, as levels 0, 1 and 2. A code without a level is
// passed on once, as it is.
void ForEachLevelUpTo(PlayerId player, FourCc code, void (*count)(PlayerId, FourCc)) {
  const auto highest = GetCodeLevel(code);
  if (!highest) return count(player, code);
  for (int level = 0; level <= *highest; ++level) count(player, WithCodeLevel(code, level));
}

}  // namespace

void BuildRaceDependencies() {
  BuildAvailabilityTable();
  for (int n = 0; n < GetBuildingDependencyCount(); ++n) {
    Requirements requirements;
    for (int which = 0; FourCc & requirement : requirements) {
      requirement = GetBuildingDependencyRequirement(n, which++);
    }
    SetRaceRequirements(GetBuildingDependencyKind(n), GetBuildingDependencyCode(n), requirements,
                        GetBuildingDependencyValue(n));
  }
}

void RegisterAvailabilityCode(FourCc code) {
  // Empty and known codes are passed over, so a code found in several tables keeps one record. A
  // code for which there is no room gets none, and later lookups return null for it.
  if (!code || FindRecord(code) != nullptr) return;
  if (!HasRoom(table.records.size(), kMaxAvailabilityRecords, "Building.cfg", code.Text())) return;
  table.indexByCode.emplace(code, table.records.size());
  table.records.push_back({.code = code});
}

// A second call for the same race and code replaces the first. The weight is kept in one byte, so
// it must lie between 0 and 255.
void SetRaceRequirements(Race race, FourCc code, const Requirements& requirements, int weight) {
  AvailabilityRecord* record = FindRecord(code);
  if (record == nullptr || !IsRace(race)) return;
  record->requirements[race] = requirements;
  record->offered[race] = true;
  record->weights[race] = static_cast<std::uint8_t>(weight);
}

const AvailabilityRecord* GetAvailabilityRecord(FourCc code) { return FindRecord(code); }
std::span<const AvailabilityRecord> GetAvailabilityRecords() { return table.records; }

bool MeetsRequirement(PlayerId player, FourCc code) {
  const std::uint8_t* count = FindCount(player, code);
  // A code without a record fails even if it is a unit's, as the null test comes first.
  return count != nullptr && (IsArmyCode(code) || *count > 0);
}

void IncrementObjectCountOne(PlayerId player, FourCc code) {
  std::uint8_t* count = FindCount(player, code);
  // Stops at 255 rather than going round to 0, which would make the thing look absent.
  if (count != nullptr && *count < std::numeric_limits<std::uint8_t>::max()) ++*count;
  if (AreListsTracked(player) && GetGameMode() != GameMode::kTutorial) AnnounceNewChoices();
}

void DecrementObjectCountOne(PlayerId player, FourCc code) {
  std::uint8_t* count = FindCount(player, code);
  if (count != nullptr && *count > 0) --*count;
  // The lists are refreshed as after a gain, but the results are dropped, since a loss is not
  // announced.
  if (!AreListsTracked(player)) return;
  UpdateBuildingAvailability();
  UpdateArmyAvailability();
}

void IncrementObjectCount(PlayerId player, FourCc code) {
  ForEachLevelUpTo(player, code, IncrementObjectCountOne);
}

void DecrementObjectCount(PlayerId player, FourCc code) {
  ForEachLevelUpTo(player, code, DecrementObjectCountOne);
}

void SetCountTrackingFlagA(bool ready) { buildingListReady = ready; }
void SetCountTrackingFlagB(bool ready) { armyListReady = ready; }

void StoreAvailability(BattleStateBlock& block) { block.Put(block_place::kAvailability, table); }

}  // namespace kv
