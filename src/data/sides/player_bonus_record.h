// The advantages that a whole side may bring into a battle.
#pragma once

#include <optional>

#include "data/players.h"

namespace kv {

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
};

// Null for a side that has none.
const PlayerBonusRecord* GetPlayerBonusRecord(PlayerId player);
void SetPlayerBonusRecord(PlayerId player, const std::optional<PlayerBonusRecord>& record);

}  // namespace kv
