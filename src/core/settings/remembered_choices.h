// What the screens remember from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/enums.h"
#include "core/fixed_text.h"

namespace kv {

struct RandomMapSettings {
  std::int16_t mapSize = 2;
  std::int16_t terrainType = 0;
  std::int16_t temples = 0;
  std::int16_t critterLevel = 1;
  std::int16_t resourceLevel = 1;
  bool noStartingTowers = false;
  std::int16_t buildLevel = 5;
  std::int16_t fogOfWar = 1;
  bool hiddenMap = true;
  bool quests = true;
  bool handicapping = true;
  std::int16_t armyPoints = 0;

  void Settings(auto& each) {
    each("MapSize", mapSize);
    each("TerrainType", terrainType);
    each("Temples", temples);
    each("CritterLevel", critterLevel);
    each("ResourceLevel", resourceLevel);
    each("NoStartingTowers", noStartingTowers);
    each("BuildLevel", buildLevel);
    each("FogOfWar", fogOfWar);
    each("HiddenMap", hiddenMap);
    each("Quests", quests);
    each("Handicapping", handicapping);
    each("ArmyPoints", armyPoints);
  }
};

RandomMapSettings LoadRandomMapSettings();
// Without `withLimits` the stored army points and build level stay as they are.
void SaveRandomMapSettings(RandomMapSettings settings, bool withLimits);

struct MultiplayerOptions {
  std::int16_t mode = 0;  // The kind of connection, 1 to 4.
  FixedText<32> gameName;
  FixedText<32> address;
  FixedText<32> phoneNumber;

  void Settings(auto& each) {
    each("Mode", mode);
    each("GameName", gameName);
    each("TCPIPAddress", address);
    each("PhoneNumber", phoneNumber);
  }
};

MultiplayerOptions LoadMultiplayerOptions();
void SaveMultiplayerOptions(const MultiplayerOptions& options);

enum class HelpPage {
  kMainMenu,
  kHeroSelection,
  kHeroCreation,
  kHeroCustomization,
  kHeroJournalHint,
  kHeroReplayable,
  kHeroItemStash,
  kCampaign,
  kArmyPoints,
  kRetinue,
  kSideSelection,
  kMultiplayer,
  kFallenVeterans,
  kResults,
  kVictoryDefeat,
};

inline constexpr int kHelpPageCount = 15;

// Not 0 for each page that has been shown.
using HelpScreenFlags = EnumArray<HelpPage, std::int16_t, kHelpPageCount>;

HelpScreenFlags& TheHelpScreenFlags();
void LoadHelpScreenFlags();
void SaveHelpScreenFlags();
bool LoadCampaignDifficultyHelpFlag();
void SaveCampaignDifficultyHelpFlag();

// The hero that the roster selects first.
std::string LoadPreselectedHero();
void SavePreselectedHero(std::string_view name);

}  // namespace kv
