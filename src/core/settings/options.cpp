/*
 * Holds the two option records in memory and moves them to and from their settings groups. A load
 * first asks whether the group exists; if not, it fills in first-run values and saves them, which
 * creates the group. That question has to come before a SettingsGroup is constructed, because
 * construction creates the key.
 */
#include "core/settings/options.h"

#include <limits>

#include "core/files/folders.h"
#include "core/settings/settings_group.h"
#include "core/system/system_info.h"

namespace kv {
namespace {

constexpr std::string_view kOptionsGroup = "Options";
constexpr std::string_view kAdvancedGroup = "Advanced Options";

GameOptions gameOptions;
AdvancedOptions advancedOptions;

// A processor that cannot be measured is a new one, not a slow one.
int QueryProcessorInfo() {
  const int mhz = SystemInfo().GetSystemInfoCpuMhz();
  return mhz > 0 ? mhz : std::numeric_limits<int>::max();
}

// Each comparison in a sum adds one level. At 350 MHz lightingEffects is 1 (343 reached),
// particleEffectLevel is 1 (276 reached) and lowResRecommended is set.
void FitEffectsToProcessor(GameOptions& options, int mhz) {
  options.footSteps = options.shadows = options.blood = mhz >= 243;
  options.environmentalSounds = options.ambientAnimation = options.decals = mhz >= 276;
  options.detailHigh = mhz >= 310;
  options.waterAnimation = options.mouseEffects = mhz >= 343;
  options.lowResRecommended = mhz < 360;
  options.defaultRes = mhz >= 360;
  options.resolutionSelected = mhz >= 360;
  options.lightingEffects = (mhz >= 343) + (mhz >= 360) + (mhz >= 410);
  options.particleEffectLevel = (mhz >= 276) + (mhz >= 360) + (mhz >= 410);
}

void SetFirstRunOptions() {
  // Fields left out take the defaults of the struct, such as helpLevel 2. Those named must stay in
  // the order of declaration.
  gameOptions = {
      .sound3d = false,
      .eaxOn = false,
      .eaxAvailable = false,
      .musicVolume = 3,
      .sfxVolume = 127,
      .scrollRate = 3,
      .unitSpeech = 2,
      .overallVolume = 120,
      .gameSpeed = 2,
      .spacebarPauses = false,
      .musicIniFile = FindGameFile("Vorundale3.ini", FileCategory::kMusic),
  };
  // Follows the assignment above, which would otherwise reset these fields to their defaults.
  FitEffectsToProcessor(gameOptions, QueryProcessorInfo());
  SaveOptionsToRegistry();
}

void SetFirstRunAdvancedOptions() {
  advancedOptions = {.randomWeather = false, .tournamentModePoints = 10};
  SaveAdvancedOptions(advancedOptions);
}

}  // namespace

GameOptions& TheOptions() { return gameOptions; }

AdvancedOptions& TheAdvancedOptions() { return advancedOptions; }

void LoadOptionsFromRegistry() {
  if (!SettingsGroup::Exists(kOptionsGroup)) return SetFirstRunOptions();
  gameOptions = SettingsGroup(kOptionsGroup).Load<GameOptions>();
}

void SaveOptionsToRegistry() { SettingsGroup(kOptionsGroup).Save(gameOptions); }

void LoadAdvancedOptions() {
  if (!SettingsGroup::Exists(kAdvancedGroup)) return SetFirstRunAdvancedOptions();
  advancedOptions = SettingsGroup(kAdvancedGroup).Load<AdvancedOptions>();
}

// Stores the record it is given and leaves the one in memory as it is.
void SaveAdvancedOptions(const AdvancedOptions& options) {
  SettingsGroup(kAdvancedGroup).Save(options);
}

}  // namespace kv
