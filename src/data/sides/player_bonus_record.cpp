/*
 * Keeps an optional bonus record for each player and copies the whole set to and from the battle's
 * state block.
 */
#include "data/sides/player_bonus_record.h"

#include "battle/battle_state_block.h"

namespace kv {
namespace {

struct SideBonus {
  bool present = false;
  PlayerBonusRecord record;

  constexpr void Fields(auto& io) { io(present, record); }
};

PerPlayer<SideBonus> bonuses;

}  // namespace

// The pointer looks into the shared array, so a later set or restore changes what it shows.
const PlayerBonusRecord* GetPlayerBonusRecord(PlayerId player) {
  return IsPlayer(player) && bonuses[player].present ? &bonuses[player].record : nullptr;
}

void SetPlayerBonusRecord(PlayerId player, const std::optional<PlayerBonusRecord>& record) {
  // An empty record resets the old values as well as the flag, so none of them reach the block.
  if (IsPlayer(player))
    bonuses[player] = {record.has_value(), record.value_or(PlayerBonusRecord{})};
}

void StorePlayerBonusRecords(BattleStateBlock& block) {
  block.Put(block_place::kPlayerBonuses, bonuses);
}

void RestorePlayerBonusRecords(const BattleStateBlock& block) {
  block.Get(block_place::kPlayerBonuses, bonuses);
}

}  // namespace kv
