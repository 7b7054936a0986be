/*
 * Loads and saves what the screens remember, through a SettingsGroup opened for the length of one
 * call. The group's key saves the store when it is destroyed, so no separate step is needed.
 * Loading also creates a missing group and then returns the defaults. The help page flags alone
 * stay in memory here between calls.
 */
#include "core/settings/remembered_choices.h"

#include "core/settings/settings_group.h"

namespace kv {
namespace {

constexpr std::string_view kRandomMapGroup = "Random Map Data";
constexpr std::string_view kMultiplayerGroup = "Multiplayer Options";
constexpr std::string_view kHelpGroup = "Help Screen Data";
constexpr std::string_view kDifficultyHelp = "CampaignDifficultyHelp";
constexpr std::string_view kPreselectedHero = "PreselectedHero";

// Follows the order of HelpPage, which indexes it. These are stored names, so "Graveyard" must
// stay although its page is kFallenVeterans.
constexpr EnumArray<HelpPage, std::string_view, kHelpPageCount> kHelpPageNames{
    {"MainMenu", "HeroSelection", "HeroCreation", "HeroCustomization", "HeroJournalHint",
     "HeroReplayable", "HeroItemStash", "Campaign", "ArmyPoints", "Retinue", "SideSelection",
     "Multiplayer", "Graveyard", "Results", "VictoryDefeat"}};

HelpScreenFlags helpScreenFlags{};

}  // namespace

RandomMapSettings LoadRandomMapSettings() {
  return SettingsGroup(kRandomMapGroup).Load<RandomMapSettings>();
}

void SaveRandomMapSettings(RandomMapSettings settings, bool withLimits) {
  if (!withLimits) {
    // Read back first, because the save below writes every field. With 3 army points stored and 0
    // passed in, 3 is written again.
    const RandomMapSettings stored = LoadRandomMapSettings();
    settings.armyPoints = stored.armyPoints;
    settings.buildLevel = stored.buildLevel;
  }
  SettingsGroup(kRandomMapGroup).Save(settings);
}

MultiplayerOptions LoadMultiplayerOptions() {
  return SettingsGroup(kMultiplayerGroup).Load<MultiplayerOptions>();
}

void SaveMultiplayerOptions(const MultiplayerOptions& options) {
  SettingsGroup(kMultiplayerGroup).Save(options);
}

HelpScreenFlags& TheHelpScreenFlags() { return helpScreenFlags; }

void LoadHelpScreenFlags() {
  const SettingsGroup group(kHelpGroup);
  // A missing value leaves its flag as it was, so without this reset flags from an earlier load
  // would survive.
  helpScreenFlags = {};
  for (const HelpPage page : AllOf<HelpPage, kHelpPageCount>()) {
    group.Read(kHelpPageNames[page], helpScreenFlags[page]);
  }
}

void SaveHelpScreenFlags() {
  SettingsGroup group(kHelpGroup);
  for (const HelpPage page : AllOf<HelpPage, kHelpPageCount>()) {
    group.Write(kHelpPageNames[page], helpScreenFlags[page]);
  }
}

bool LoadCampaignDifficultyHelpFlag() {
  // Shares the group with the page flags but is not one of them, so SaveHelpScreenFlags leaves it
  // alone.
  return SettingsGroup(kHelpGroup).Key().ReadRegistryByte(kDifficultyHelp, 0) != 0;
}

void SaveCampaignDifficultyHelpFlag() { SettingsGroup(kHelpGroup).Write(kDifficultyHelp, true); }

std::string LoadPreselectedHero() {
  return SettingsGroup("").Key().ReadRegistryString(kPreselectedHero, "");
}

// A name over the registry key's text limit is not written, and the earlier one stays.
void SavePreselectedHero(std::string_view name) { SettingsGroup("").Write(kPreselectedHero, name); }

}  // namespace kv
