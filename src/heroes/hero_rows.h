// The heroes of the running battle, one row for each player.
#pragma once

#include "data/players.h"
#include "heroes/player_hero_row.h"

namespace kv {

class BattleStateBlock;
struct HeroRecord;

const PlayerHeroRow& GetPlayerHeroRow(PlayerId player);
PlayerHeroRow& EditPlayerHeroRow(PlayerId player);
void ClearPlayerHeroRows();

// For a new battle: little mana, fresh potions and no deeds yet.
enum class HeroSync { kKeepState, kReset };

// Copies the hero, if one is given, then works out the row's values again and hands them to its
// living unit.
void SyncHeroToPlayerTable(const HeroRecord* hero, PlayerId player,
                           HeroSync sync = HeroSync::kKeepState);

void StorePlayerHeroRows(BattleStateBlock& block);
[[nodiscard]] bool RestorePlayerHeroRows(const BattleStateBlock& block);

}  // namespace kv
