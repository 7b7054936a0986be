// The words of the set-up screen, and the lists of choices that its pop-ups offer.
#pragma once

#include <string>
#include <vector>

#include "data/race.h"
#include "frontend/game_setup.h"
#include "frontend/setup_choices.h"
#include "scenario/game_options_block.h"

namespace kv {

enum class SetupWord { kTitle, kScenarios, kRules, kPlayerCount, kMapSize, kBuildLevel };

std::string GetSetupWord(SetupWord word);
// For the words that hold a number.
std::string FormatSetupWord(SetupWord word, int value);

inline constexpr int kSetupColumnCount = 5;
inline constexpr int kSetupOptionCaptionCount = 3;
std::string GetSetupColumnName(int column);
std::string GetSetupOptionCaption(int row);

// None stands for a race chosen by the dice when the battle begins.
std::string GetSetupRaceName(Race race);
std::string GetColourName(int colour);
std::string GetTeamName(int team);
std::string GetResourceLevelName(int level);
std::string GetSlotKindName(const GameSetupSlot& slot);
std::string GetGameTypeName(GameType type);
std::string GetArmyPointsName(int points);
// The battle rules first, then the advanced options.
std::string GetRuleName(int row);

std::vector<std::string> GetSlotKindChoices();
std::vector<std::string> GetRaceChoices();  // The races, then the dice.
Race RaceOfChoice(int row);
std::vector<std::string> GetColourChoices();  // Without the neutral grey.
int ColourOfChoice(int row);
std::vector<std::string> GetTeamChoices();
std::vector<std::string> GetResourceLevelChoices();
std::vector<std::string> GetGameTypeChoices();  // Without the type that is no longer played.
GameType GameTypeOfChoice(int row);
std::vector<std::string> GetBuildLevelChoices();

// What each choice of a random map is called, and the names of its rows.
std::string GetRandomMapChoiceCaption(RandomMapChoice choice);
std::string GetRandomMapChoiceName(RandomMapChoice choice, int row);
std::vector<std::string> GetRandomMapChoiceRows(RandomMapChoice choice);

}  // namespace kv
