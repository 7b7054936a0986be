// The advantages that a whole side may bring into a battle.
#pragma once

#include <cstdint>
#include <optional>

#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

class BattleStateBlock;

struct PlayerBonusRecord {
  bool strongDragons = false;
  int conversion = 0;  // In tenths of the time that a conversion takes.
  int heroHitPoints = 0;
  int retinuePoints = 0;
  int damage = 0;
  int speed = 0;
  int combat = 0;
  int range = 0;
  int buildingValue = 0;
  int experience = 0;  // For each new unit that has none.

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(strongDragons, As<int16_t>(conversion), As<int16_t>(heroHitPoints));
    io(As<int16_t>(retinuePoints), As<int16_t>(damage), As<int16_t>(speed), As<int16_t>(combat));
    io(As<int16_t>(range), As<int16_t>(buildingValue), As<int16_t>(experience));
  }
};

// Null for a side that has none.
const PlayerBonusRecord* GetPlayerBonusRecord(PlayerId player);
void SetPlayerBonusRecord(PlayerId player, const std::optional<PlayerBonusRecord>& record);

void StorePlayerBonusRecords(BattleStateBlock& block);
void RestorePlayerBonusRecords(const BattleStateBlock& block);

}  // namespace kv
