// Choosing a campaign battle, and starting it as a local game of one player.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

struct CampaignBattleMap;
enum class Race : std::int32_t;

// An all-zero map when none is selected.
const CampaignBattleMap& GetSelectedCampaignBattleMap();

// The computer level 0..5 that the hero meets when fighting as `race`.
int GetCampaignBattleAiLevel(Race race);

// Leaves the map and starts the battle. False, with the map still open, when the battle map or its
// scenario cannot be read.
bool StartCampaignBattle(int battleMap, Race race);
// Whether StartCampaignBattle could start that map.
bool IsCampaignBattleMapPlayable(int battleMap);

// The battle screen of a location's battle action.
void OpenCampaignBattleScreen(int location, std::string_view actionCode);
void UpdateBattleSideCaption();
void FightCampaignBattle();

}  // namespace kv
