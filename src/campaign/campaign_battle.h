// What a battle asks of the campaign that it belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/effect_kind.h"
#include "data/players.h"
#include "data/race.h"
#include "heroes/hero_class.h"

namespace kv {

// A side of a campaign's battle map. A relative level counts from the difficulty.
struct CampaignBattleSide {
  Race race = Race::kKnight;
  std::optional<int> relativeComputerLevel;
  std::optional<int> computerLevel;
  int resourceLevel = 0;
  int team = 0;
  bool noHero = false;
  bool noRetinue = false;
};

// Its leader. A relative level counts from the player's hero.
struct CampaignBattleHero {
  std::optional<Race> race;
  std::optional<int> relativeLevel;
  std::optional<int> level;
  std::optional<HeroClass> heroClass;
  std::string name;
};

// Of the selected battle map; null when it has none for that side.
const CampaignBattleSide* GetCampaignBattleSide(PlayerId side);
const CampaignBattleHero* GetCampaignBattleHero(PlayerId side);

// The player's standing in the campaign that is being played.
struct CampaignPlayerState {
  int scrollStep = 0;
  int difficulty = 1;  // 0 the easiest.
  int sounds = 0;
  int screenSize = 0;
};
CampaignPlayerState GetCampaignPlayerState();

// A saved game remembers its battle map by this code.
std::string GetSelectedCampaignBattleMapCode();
void SelectCampaignBattleMap(std::string_view code);

std::string GetPendingBattleLocationName();

// Over the earned bonuses of a kind: their values, or with a key the levels of those that have it.
int SumActiveCampaignBonuses(EffectKind kind, int key = 0);

// Returns the experience that it has added to the hero. The text tells of the other rewards.
int ApplyCampaignBattleResult(bool won);
std::string GetCampaignMessageText();

}  // namespace kv
