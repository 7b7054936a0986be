/*
 * Moves the battle's state between its owners and one block for the saved game. Gathering asks the
 * owners in turn to store their part, then adds the options, the triggers and the statistics
 * itself. Restoring runs in two steps around the building of the world, line-up first and rules
 * second. A failed restore undoes nothing, so the caller has to tear the battle down.
 */
#include "scenario/saved_games/saved_game_block.h"

#include <algorithm>
#include <cstdint>

#include "ai/automatic_abilities.h"
#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "core/settings/options.h"
#include "data/hero_specialities.h"
#include "data/quests/quests.h"
#include "data/research/research.h"
#include "data/research/special_units.h"
#include "data/sides/availability_table.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/casting.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "world/objects/world_counters.h"

namespace kv {
namespace {

PerPlayer<SideStatistics> GatherStatistics() {
  PerPlayer<SideStatistics> statistics;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    statistics[player] = GetSideStatistics(player);
  }
  return statistics;
}

// Reads into a local table and assigns it last, so a refused count leaves the running triggers as
// they were. A count equal to kMaxTriggers still passes.
bool RestoreTriggerTable(const BattleStateBlock& block) {
  std::int32_t count = 0;
  TriggerTable table;
  block.Get(block_place::kTriggers, count, table.records);
  if (count < 0 || count > kMaxTriggers) return false;
  table.count = count;
  TheTriggerTable() = table;
  return true;
}

}  // namespace

void GatherBattleStateBlock(BattleStateBlock& block) {
  StoreBattleState(block);
  StoreTypeTables(block);
  StoreAvailability(block);
  StoreSideQuests(block);
  StorePlayerHeroRows(block);
  StoreCurrentHero(block);
  StoreResearch(block);
  StoreSpecialUnits(block);
  StorePlayerBonusRecords(block);
  StoreHeroSpecialities(block);
  StoreSpellRules(block);
  StoreWorldCounters(block);
  StoreAiAbilityState(block);
  block.Put(block_place::kPlayerOptions, TheOptions());
  const TriggerTable& triggers = TheTriggerTable();
  // The count goes out as 32 bits because RestoreTriggerTable reads it back as an std::int32_t.
  block.Put(block_place::kTriggers, static_cast<std::int32_t>(triggers.count), triggers.records);
  block.Put(block_place::kStatistics, GatherStatistics());
}

bool RestoreBattleLineUp(const BattleStateBlock& block) { return RestoreBattleState(block); }

bool RestoreBattleRules(const BattleStateBlock& block) {
  // The first part that refuses ends the chain, with the parts before it already replaced.
  if (!RestoreResearch(block) || !RestoreSideQuests(block) || !RestorePlayerHeroRows(block) ||
      !RestoreCurrentHero(block) || !RestoreTriggerTable(block) || !RestoreAiAbilityState(block) ||
      !RestoreHeroSpecialities(block)) {
    return false;
  }
  RestorePlayerBonusRecords(block);
  RestoreSpellRules(block);
  RestoreWorldCounters(block);
  PerPlayer<SideStatistics> statistics;
  // The mirror of GatherStatistics: one array for all players, handed back side by side.
  block.Get(block_place::kStatistics, statistics);
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    EditSideStatistics(player) = statistics[player];
  }
  // The heroes' units are found again as their records are read.
  ClearHeroUnits();
  return true;
}

}  // namespace kv
