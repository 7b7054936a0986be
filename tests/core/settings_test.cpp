/*
 * Checks that stored choices survive a restart and that bad stored values do no more harm than
 * they must. Settings go through registry-style keys, which the scratch machine keeps in a text
 * file that a test can damage by hand. Restart followed by a load stands for starting the game
 * again. Rankings are the exception and come from a text file of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/settings/deleted_heroes.h"
#include "core/settings/global_rankings.h"
#include "core/settings/options.h"
#include "core/settings/remembered_choices.h"
#include "core/settings/settings_group.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(Options, TheFirstRunFitsTheProcessor) {
  // A speed of 0, when none is known, gets the full effects, not the lowest. Each case needs a new
  // home, because settings saved earlier would make it no first run.
  for (const auto& [mhz, lighting, particles, shadows] :
       {std::tuple{242, 0, 0, false}, {343, 1, 1, true}, {409, 2, 2, true}, {0, 3, 3, true}}) {
    ScratchHome home;
    home.Machine().Pretend().machine.processorMhz = mhz;
    LoadOptionsFromRegistry();
    EXPECT_EQ(TheOptions().lightingEffects, lighting) << mhz;
    EXPECT_EQ(TheOptions().particleEffectLevel, particles) << mhz;
    EXPECT_EQ(TheOptions().shadows, shadows) << mhz;
  }
}

TEST(Options, SurviveARestartAndADamagedLineCostsOnlyItsValue) {
  ScratchHome home;
  LoadOptionsFromRegistry();
  EXPECT_EQ(TheOptions().gameSpeed, 2);
  TheOptions().musicVolume = 1;
  TheOptions().provider3d = "Room";
  SaveOptionsToRegistry();
  GameOptions expected = TheOptions();

  const std::string file = ThePlatform().Folders().settings / "settings.txt";
  std::string text = *ReadTextFile(file);
  // A question mark right after the type makes the value unreadable, while the name and the other
  // lines stay intact.
  for (const std::string_view name : {"GameSpeed=binary:", "OverallVolume=binary:"}) {
    text.insert(text.find(name) + name.size(), "?");
  }
  home.Write(file, text);
  home.Restart();
  LoadOptionsFromRegistry();
  // A lone lost value takes the loader's default, which is not the first run's.
  expected.gameSpeed = 3;
  expected.overallVolume = 4;
  EXPECT_EQ(TheOptions(), expected);
}

// Values that no option offers, as another program or a hand could store them, read as the
// nearest choice: the picture is never darkened past the last gamma step, for one.
TEST(Options, AStoredValueBeyondItsChoicesReadsAsTheNearestOne) {
  ScratchHome home;
  LoadOptionsFromRegistry();
  // The stored number is wider than the field it ends up in, so the limits must apply before it is
  // narrowed.
  struct Case {
    std::string_view name;
    std::int32_t stored;
    std::int16_t GameOptions::*field;
    int expected;
  };
  // 65'541 is 65'536 + 5: cut to 16 bits first, it would read as an acceptable 5 instead of the
  // limit 127. The last two cases lie within their ranges and must come back unchanged.
  const std::vector<Case> cases{
      {"GammaCorrection", -1, &GameOptions::gammaCorrection, 0},
      {"GammaCorrection", 9, &GameOptions::gammaCorrection, 4},
      {"MusicVolume", 70'000, &GameOptions::musicVolume, 4},
      {"OverallVolume", -3, &GameOptions::overallVolume, 0},
      {"OverallVolume", 65'541, &GameOptions::overallVolume, 127},
      {"ScrollRate", 0, &GameOptions::scrollRate, 1},
      {"GameSpeed", 12, &GameOptions::gameSpeed, 4},
      {"HelpLevel", 3, &GameOptions::helpLevel, 2},
      {"ResolutionSelected", 4, &GameOptions::resolutionSelected, 3},
      {"CampaignDifficulty", 2, &GameOptions::campaignDifficulty, 2},
      {"UnitSpeech", 1, &GameOptions::unitSpeech, 1},
  };
  for (const Case& given : cases) {
    SettingsGroup("Options").Key().WriteRegistryInt(given.name, given.stored);
    LoadOptionsFromRegistry();
    EXPECT_EQ(TheOptions().*given.field, given.expected) << given.name << " " << given.stored;
  }
  // Taken as a signed byte, 200 would be -56 and read as the lowest choice. It has to count as too
  // high.
  SettingsGroup("Options").Key().WriteRegistryByte("LightingEffects", 200);
  LoadOptionsFromRegistry();
  EXPECT_EQ(TheOptions().lightingEffects, 3);
}

TEST(RegistryKey, WhatDoesNotFitReadsAsTheDefault) {
  const ScratchHome home;
  SettingsGroup group("Multiplayer Options");
  RegistryKey& key = group.Key();
  key.WriteRegistryInt("Wide", 120);
  // 120 would fit in a byte, but the value was stored as an integer, and the kind stored decides.
  EXPECT_EQ(key.ReadRegistryByte("Wide", 9), 9);
  EXPECT_EQ(key.ReadRegistryString("Wide", "none"), "none");
  EXPECT_TRUE(key.WriteRegistryString("GameName", std::string(254, 'a')));
  // 254 characters are the most a string may have. The refused write leaves the earlier one
  // stored, so the name loaded below consists of the letter a, cut to 31 characters.
  EXPECT_FALSE(key.WriteRegistryString("GameName", std::string(255, 'b')));
  EXPECT_EQ(LoadMultiplayerOptions().gameName.View(), std::string(31, 'a'));
}

TEST(RememberedChoices, MapLimitsAreSavedOnlyOnRequest) {
  const ScratchHome home;
  SaveRandomMapSettings({.mapSize = 3, .buildLevel = 2, .armyPoints = 40}, true);
  // Without the request only mapSize is replaced. The limits 2 and 40 stay from the first call,
  // even though this one carries others.
  SaveRandomMapSettings({.mapSize = 1, .buildLevel = 4, .armyPoints = 0}, false);
  const RandomMapSettings settings = LoadRandomMapSettings();
  EXPECT_EQ(std::tuple(settings.mapSize, settings.buildLevel, settings.armyPoints),
            std::tuple(1, 2, 40));
}

TEST(DeletedHeroes, AFreshMachineHoldsNobodyAndThenTheLastTwo) {
  ScratchHome home;
  EXPECT_FALSE(IsDeletedHero("Aldric", 1));
  EXPECT_FALSE(IsDeletedHero("anna", 0)) << "her letters cancel out, like an empty slot's";
  RememberDeletedHero("Aldric", 1);
  RememberDeletedHero("Brenna", 2);
  RememberDeletedHero("Corwin", 3);
  // Remembering the same hero twice must not take both places, or Brenna would be pushed out.
  RememberDeletedHero("Corwin", 3);
  home.Restart();
  EXPECT_FALSE(IsDeletedHero("Aldric", 1));
  EXPECT_TRUE(IsDeletedHero("Brenna", 2));
  EXPECT_TRUE(IsDeletedHero("Corwin", 3));
  // The number has to match as well as the name.
  EXPECT_FALSE(IsDeletedHero("Corwin", 4));
}

TEST(GlobalRankings, ABrokenSectionFallsBackToTheDefault) {
  const ScratchHome home;
  // Brenna's section is complete, so it counts even with an empty B and an R that reads as not
  // ranked. Corwin's lacks A and B, so the default section replaces it whole, including his R=0.
  home.Write("GlobalRankings.txt", "[system default]\nR=1\nA=x\nB=y\n[Brenna]\nR=yes\nA=" +
                                       std::string(99, 'b') + "\nB=\n[Corwin]\nR=0\nbroken");
  EXPECT_FALSE(LoadGlobalRankings("brenna").ranked);
  // The 99 letters are cut to 63. The default's text would have a length of 1.
  EXPECT_EQ(LoadGlobalRankings("brenna").firstText.View().size(), 63u);
  EXPECT_TRUE(LoadGlobalRankings("Corwin").ranked);
  EXPECT_EQ(LoadGlobalRankings("Aldric").secondText.View(), "y");
}

}  // namespace
}  // namespace kv
