// Neutral bodies for what other folders already call here and is still to be written.

#include "scenario/availability.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/random_maps/random_map.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_header.h"
#include "scenario/scenario_preview.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"

namespace kv {

void RecordPlayerEvent(PlayerId, PlayerEvent) {}
// Callers have to accept null here, as they would for a header that cannot be read.
std::unique_ptr<SavedGameHeader> ReadSavedGameHeader() { return nullptr; }
bool LoadGameFromFile(LoadOrigin) { return false; }
bool UpdateBuildingAvailability() { return false; }
bool UpdateArmyAvailability() { return false; }
void ResetLocalKeepMarker() {}
// The static object outlives every call, so the returned reference stays valid. All callers share
// the one marker and can only read it.
const LocalKeepMarker& GetLocalKeepMarker() {
  static const LocalKeepMarker none{};
  return none;
}
int RollDiceLcg(int, int, int) { return {}; }
void SeedDiceLcg(std::uint32_t) {}
std::uint32_t GetClockSeconds() { return {}; }
bool GenerateRandomMap(const RandomMapParameters&, bool) { return false; }
void PrepareRandomMapStarts() {}
bool IsGameLoading() { return false; }
void ResetPlayerStatistics() {}
void RecordUnitEvent(int, UnitEvent, PlayerId, PlayerId, bool) {}
void RecordBuildingEvent(int, BuildingEvent, PlayerId, PlayerId, bool) {}
void AddPlayerStatistic(PlayerId, Resource, bool, int) {}
// Goes through the editing function so that readers and writers share the same records. The
// victory rules for most razed and most kills take their totals from here.
const SideStatistics& GetSideStatistics(PlayerId side) { return EditSideStatistics(side); }
SideStatistics& EditSideStatistics(PlayerId side) {
  static PerPlayer<SideStatistics> sides{};
  // A number that is not a player's falls back to the neutral entry, which keeps the index in
  // range. All such numbers therefore share one record, and an edit through one shows up in the
  // others.
  return sides[IsPlayer(side) ? side : kNeutralPlayer];
}

bool SaveGameToFile() { return false; }

}  // namespace kv
