// The player's options. The values that the fields start with stand in for single missing values;
// a first run gets other ones, on purpose.
#pragma once

#include <cstdint>

#include "core/fixed_text.h"
#include "core/settings/setting_range.h"
#include "core/stored_record.h"

namespace kv {

// One record with two outside forms: Fields lays it out as kStoredSize bytes, and Settings lists
// it as named values. A new field needs a place in both if it is to be kept in both, and the byte
// form then changes its size.
struct GameOptions {
  static constexpr std::size_t kStoredSize = 564;

  bool sound3d = true;
  bool eaxOn = true;
  bool eaxAvailable = true;
  bool environmentalSounds = true;
  bool footSteps = true;
  std::int16_t musicVolume = 4;
  std::int16_t sfxVolume = 4;
  std::uint8_t lightingEffects = 1;  // 0 to 3.
  bool shadows = true;
  bool detailHigh = true;
  bool ambientAnimation = true;
  bool waterAnimation = true;
  std::uint8_t defaultRes = 1;
  std::int16_t gammaCorrection = 0;  // 0 to 4.
  bool blood = true;
  std::int16_t helpLevel = 2;
  std::int16_t scrollRate = 4;
  bool weather = true;
  bool combatSounds = true;
  // Two bytes in memory, one byte in the layout of Fields, and four bytes as a named setting.
  std::int16_t unitSpeech = 1;
  std::int16_t overallVolume = 4;  // 0..127. A first run starts loud; see the first-run values.
  std::int16_t gameSpeed = 3;      // One less than the clock's speed.
  FixedText<256> provider3d;
  bool lowResRecommended = true;
  bool defaultGroupMovement = true;
  std::int16_t timesSkippedThroughIntro = 0;
  std::int16_t campaignDifficulty = 1;
  // A choice from 0 to 3, although a first run sets only 0 or 1, from a comparison.
  std::int16_t resolutionSelected = 2;
  std::int16_t particleEffectLevel = 1;
  bool decals = true;
  bool mouseEffects = true;
  bool victoryDefeatBuildup = true;
  bool heroHeartbeat = true;
  bool spacebarPauses = true;
  bool rightClickInterface = true;
  FixedText<256> musicIniFile;
  std::int16_t systemVoice = 0;
  bool tipOfTheDay = true;
  bool floatingText = true;

  // Compares field by field, so padding in memory plays no part.
  bool operator==(const GameOptions&) const = default;

  // The order and widths here are the stored layout, so moving a field changes what older bytes
  // mean. Padding keeps the two-byte numbers at even offsets: five flags and one padding byte put
  // musicVolume at 6. Counting on, musicVolume and sfxVolume end at 10, and four single bytes lead
  // to 14, where At<14>() stands. The whole comes to 564.
  constexpr void Fields(auto& io) {
    io(sound3d, eaxOn, eaxAvailable, environmentalSounds, footSteps, Padding<1>(), musicVolume,
       sfxVolume, lightingEffects, shadows, detailHigh, ambientAnimation, At<14>(), waterAnimation,
       defaultRes, gammaCorrection, blood, Padding<1>(), helpLevel, scrollRate, weather,
       combatSounds, As<std::uint8_t>(unitSpeech), Padding<1>(), overallVolume, gameSpeed,
       provider3d, lowResRecommended, defaultGroupMovement, timesSkippedThroughIntro,
       campaignDifficulty, resolutionSelected, particleEffectLevel, decals, mouseEffects,
       victoryDefeatBuildup, heroHeartbeat, spacebarPauses, rightClickInterface, musicIniFile,
       systemVoice, tipOfTheDay, floatingText);
  }

  // Each number that an option offers is held to its choices: scrolling 1 to 5 tiles a step, the
  // five speeds of the game clock, the four screen sizes, volumes, levels and the gamma steps.
  void Settings(auto& each) {
    // The same list serves loading and saving: a load assigns to each field, a save only reads it.
    // The names are the keys under which players' values are stored, so renaming one makes the
    // older value read as missing. For a flag, any byte but 0 reads as true.
    each("3DSound", sound3d);
    each("EAXOn", eaxOn);
    each("EAXAvailable", eaxAvailable);
    each("EnvironmentalSounds", environmentalSounds);
    each("FootSteps", footSteps);
    // A stored 9 reads as 4 and a stored -3 as 0, while a missing value keeps the field's default.
    each("MusicVolume", musicVolume, SettingRange{0, 4});
    each("SFXVolume", sfxVolume);
    // The field is one byte wide, so a stored byte of 7 reads as 3, but a value of more than one
    // byte gives the default 1 instead of being clamped.
    each("LightingEffects", lightingEffects, SettingRange{0, 3});
    each("Shadows", shadows);
    each("DetailHigh", detailHigh);
    each("AmbientAnimation", ambientAnimation);
    each("WaterAnimation", waterAnimation);
    each("DefaultRes", defaultRes);
    each("GammaCorrection", gammaCorrection, SettingRange{0, 4});
    each("Blood", blood);
    each("HelpLevel", helpLevel, SettingRange{0, 2});
    // The lowest choice is 1, so a stored 0 still scrolls.
    each("ScrollRate", scrollRate, SettingRange{1, 5});
    each("Weather", weather);
    each("CombatSounds", combatSounds);
    each("UnitSpeech", unitSpeech, SettingRange{0, 2});
    each("OverallVolume", overallVolume, SettingRange{0, 127});
    // These five values stand for 1 to 5 on the clock, which counts one higher.
    each("GameSpeed", gameSpeed, SettingRange{0, 4});
    each("3DProvider", provider3d);
    each("LowResRecommended", lowResRecommended);
    each("DefaultGroupMovement", defaultGroupMovement);
    each("TimesSkippedThroughIntro", timesSkippedThroughIntro);
    each("CampaignDifficulty", campaignDifficulty, SettingRange{0, 2});
    each("ResolutionSelected", resolutionSelected, SettingRange{0, 3});
    each("ParticleEffectLevel", particleEffectLevel, SettingRange{0, 3});
    each("Decals", decals);
    each("MouseEffects", mouseEffects);
    each("VictoryDefeatBuildup", victoryDefeatBuildup);
    each("HeroHeartbeat", heroHeartbeat);
    each("SpacebarPauses", spacebarPauses);
    each("RightClickInterface", rightClickInterface);
    each("MusicINIFile", musicIniFile);
    each("SystemVoice", systemVoice);
    each("TipOfTheDay", tipOfTheDay);
    each("FloatingText", floatingText);
  }
};
// Stops the build when a change to Fields no longer adds up to kStoredSize.
static_assert(HasStoredSize<GameOptions>());

// Built like GameOptions, with a byte layout and a list of named values that must both follow the
// fields.
struct AdvancedOptions {
  static constexpr std::size_t kStoredSize = 10;

  bool randomWeather = true;
  bool resignationKillsSide = true;
  bool aiCanResign = true;
  bool tournamentMode = false;
  // A single missing value reads as 15, whereas a first run stores 10.
  std::int16_t tournamentModePoints = 15;
  bool iAmTheGreatest = false;
  bool thoughTowers = false;  // Tough towers. Players' settings hold it in this spelling.
  bool noItems = false;

  constexpr void Fields(auto& io) {
    // Four flags put tournamentModePoints at offset 4. It and the three flags after it end at 9,
    // and the padding byte makes the size 10.
    io(randomWeather, resignationKillsSide, aiCanResign, tournamentMode, tournamentModePoints,
       iAmTheGreatest, thoughTowers, noItems, Padding<1>());
  }

  void Settings(auto& each) {
    each("RandomWeather", randomWeather);
    each("ResignationKillsSide", resignationKillsSide);
    each("AICanResign", aiCanResign);
    each("TournamentMode", tournamentMode);
    each("TournamentModePoints", tournamentModePoints);
    each("IAmTheGreatest", iAmTheGreatest);
    each("ThoughTowers", thoughTowers);
    each("NoItems", noItems);
  }
};
static_assert(HasStoredSize<AdvancedOptions>());

// Both references lead to the shared records. A change through them is seen at once by all who
// read them, but lasts beyond the run only after a save.
GameOptions& TheOptions();
AdvancedOptions& TheAdvancedOptions();

// Loading a group that was never stored sets and saves its first-run values.
void LoadOptionsFromRegistry();
// Takes no record: it stores what TheOptions() holds at the time of the call, so changes go in
// first.
void SaveOptionsToRegistry();
void LoadAdvancedOptions();
void SaveAdvancedOptions(const AdvancedOptions& options);

}  // namespace kv
