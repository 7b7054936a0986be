// What each race needs before it can make a thing, and how many of it each player has.
#pragma once

#include <cstdint>
#include <span>

#include "core/four_cc.h"
#include "data/players.h"
#include "data/race.h"
#include "data/types/building_table.h"

namespace kv {

class BattleStateBlock;

inline constexpr int kMaxAvailabilityRecords = 820;

struct AvailabilityRecord {
  FourCc code;
  PerRace<Requirements> requirements{};
  PerRace<bool> offered{};  // The building table has a line for that race.
  PerRace<std::uint8_t> weights{};
  PerPlayer<std::uint8_t> counts{};
};

// From the army and building tables, before a battle's first object exists.
void BuildRaceDependencies();
void RegisterAvailabilityCode(FourCc code);
void SetRaceRequirements(Race race, FourCc code, const Requirements& requirements, int weight);

const AvailabilityRecord* GetAvailabilityRecord(FourCc code);
std::span<const AvailabilityRecord> GetAvailabilityRecords();

// Whether the player has the building or research. A unit's code is always met.
bool MeetsRequirement(PlayerId player, FourCc code);

void IncrementObjectCountOne(PlayerId player, FourCc code);
void DecrementObjectCountOne(PlayerId player, FourCc code);
// A building of some level also counts as each of its lower levels.
void IncrementObjectCount(PlayerId player, FourCc code);
void DecrementObjectCount(PlayerId player, FourCc code);

// New choices are announced only once the local lists of buildings (A) and units (B) are ready.
void SetCountTrackingFlagA(bool ready);
void SetCountTrackingFlagB(bool ready);

void StoreAvailability(BattleStateBlock& block);

}  // namespace kv
