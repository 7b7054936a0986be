/*
 * Turns set-up values into display text from the interface string tables, and builds the row lists
 * that the pop-ups offer. Word does the plain lookup and FromPair covers lists split over two
 * tables. The lists are mostly built with the same functions that name a single value, so a row
 * and the chosen value read alike. Where a list leaves a value out or puts the dice last, a
 * matching OfChoice function turns the row back into a value, and such a pair must be changed
 * together.
 */
#include "frontend/setup_words.h"

#include "core/text/format.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

constexpr StringTableId kFirstRaces{277};
constexpr StringTableId kLaterRaces{278};
constexpr StringTableId kColours{470};
constexpr StringTableId kResourceLevels{471};
constexpr StringTableId kFirstGameTypes{472};
constexpr StringTableId kLaterGameTypes{473};
constexpr StringTableId kSlotWords{474};
constexpr StringTableId kPointWords{475};  // And the word for a passive computer.
constexpr int kPassiveWord = 2;
constexpr StringTableId kHeadings{476};
constexpr StringTableId kOptionCaptions{477};
constexpr StringTableId kBattleRuleNames{478};
constexpr StringTableId kAdvancedOptionNames{479};
constexpr StringTableId kFirstTerrains{487};
constexpr StringTableId kLaterTerrains{488};
constexpr StringTableId kRandomMapCaptions{489};
constexpr StringTableId kMapSizeNames{490};
constexpr StringTableId kAnimalLevels{491};
constexpr StringTableId kMineLevels{492};
constexpr StringTableId kTempleCounts{493};

constexpr int kTableSize = 8;

// These are positions in kSlotWords, so their order must follow the string table; a name inserted
// in the middle shifts the later lookups.
enum SlotWordIndex {
  kClosedWord,
  kComputerWord,
  kRandomWord,
  kNoTeamWord,
  kTeamWord,
  kPlayersWord,
  kMapSizeWord,
  kLevelWord
};

std::string Word(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

// Tables of eight that carry on into the next one.
std::string FromPair(StringTableId first, StringTableId later, int index) {
  // Index 7 is the last entry of the first table, and index 8 becomes entry 0 of the later one.
  return index < kTableSize ? Word(first, index) : Word(later, index - kTableSize);
}

}  // namespace

std::string GetSetupWord(SetupWord word) {
  switch (word) {
    case SetupWord::kTitle: return Word(kHeadings, 0);
    case SetupWord::kScenarios: return Word(kHeadings, 1);
    case SetupWord::kRules: return Word(kHeadings, 2);
    // The words that hold a number end up here and are formatted with 0.
    default: return FormatSetupWord(word, 0);
  }
}

std::string FormatSetupWord(SetupWord word, int value) {
  // The build level has no test of its own: it takes the last branch, as does any word not named
  // here.
  const int index = word == SetupWord::kPlayerCount ? kPlayersWord
                    : word == SetupWord::kMapSize   ? kMapSizeWord
                                                    : kLevelWord;
  // The table's text is itself the format string, so its placeholder has to suit an int.
  return Format(Word(kSlotWords, index), value);
}

// Entries 0 to 2 of the headings are the title, the scenarios and the rules, so column 0 reads
// entry 3 and column 4 reads entry 7.
std::string GetSetupColumnName(int column) { return Word(kHeadings, 3 + column); }
std::string GetSetupOptionCaption(int row) { return Word(kOptionCaptions, row); }

std::string GetSetupRaceName(Race race) {
  return IsRace(race) ? FromPair(kFirstRaces, kLaterRaces, ToIndex(race))
                      : Word(kSlotWords, kRandomWord);
}

std::string GetColourName(int colour) { return Word(kColours, colour); }

std::string GetTeamName(int team) {
  return team == kNoTeam ? Word(kSlotWords, kNoTeamWord)
                         : Format(Word(kSlotWords, kTeamWord), team);
}

std::string GetResourceLevelName(int level) { return Word(kResourceLevels, level); }

std::string GetSlotKindName(const GameSetupSlot& slot) {
  switch (slot.kind) {
    case SetupSlotKind::kHuman: return slot.playerName.Text();
    case SetupSlotKind::kComputer:
      // Tested before the general case, which would print the passive level as a number.
      if (slot.computerLevel == kPassiveComputerLevel) return Word(kPointWords, kPassiveWord);
      return Format(Word(kSlotWords, kComputerWord), slot.computerLevel);
    default: return Word(kSlotWords, kClosedWord);
  }
}

std::string GetGameTypeName(GameType type) {
  return FromPair(kFirstGameTypes, kLaterGameTypes, ToIndex(type));
}

std::string GetArmyPointsName(int points) {
  return points <= 0 ? Word(kPointWords, 0) : Format(Word(kPointWords, 1), points);
}

std::string GetRuleName(int row) {
  // Rows run on from one table to the other: row kBattleRuleCount is entry 0 of the advanced
  // options.
  return row < kBattleRuleCount ? Word(kBattleRuleNames, row)
                                : Word(kAdvancedOptionNames, row - kBattleRuleCount);
}

// Row 0 closes the slot and row 1 is kMinSetupComputerLevel, so a later row stands for that level
// plus row - 1. A human has no row.
std::vector<std::string> GetSlotKindChoices() {
  std::vector<std::string> rows{Word(kSlotWords, kClosedWord)};
  for (int level = kMinSetupComputerLevel; level <= kMaxSetupComputerLevel; ++level) {
    rows.push_back(Format(Word(kSlotWords, kComputerWord), level));
  }
  return rows;
}

std::vector<std::string> GetRaceChoices() {
  std::vector<std::string> rows;
  for (const Race race : kAllRaces) rows.push_back(GetSetupRaceName(race));
  rows.push_back(GetSetupRaceName(Race::kNone));
  return rows;
}

// Undoes GetRaceChoices, which holds only while kAllRaces runs in enum order from 0. Row
// kRaceCount is the dice.
Race RaceOfChoice(int row) { return row < kRaceCount ? static_cast<Race>(row) : Race::kNone; }

std::vector<std::string> GetColourChoices() {
  std::vector<std::string> rows;
  for (int colour = 0; colour < kPlayerColourCount; ++colour) {
    if (colour != kNeutralColour) rows.push_back(GetColourName(colour));
  }
  return rows;
}

// Closes the gap that GetColourChoices leaves. Were the neutral colour 3, row 2 would give colour
// 2 and row 3 would give colour 4.
int ColourOfChoice(int row) { return row < kNeutralColour ? row : row + 1; }

std::vector<std::string> GetTeamChoices() {
  std::vector<std::string> rows;
  // Row 0 is kNoTeam, so a row stands for team kNoTeam + row.
  for (int team = kNoTeam; team <= kMaxTeam; ++team) rows.push_back(GetTeamName(team));
  return rows;
}

std::vector<std::string> GetResourceLevelChoices() {
  std::vector<std::string> rows;
  for (int level = 0; level < kResourceLevelCount; ++level)
    rows.push_back(GetResourceLevelName(level));
  return rows;
}

std::vector<std::string> GetGameTypeChoices() {
  std::vector<std::string> rows;
  for (int type = 0; type < kGameTypeCount; ++type) {
    if (static_cast<GameType>(type) != GameType::kUnused)
      rows.push_back(GetGameTypeName(static_cast<GameType>(type)));
  }
  return rows;
}

// Steps over the unused type just as ColourOfChoice steps over the neutral colour; rows before it
// map to themselves.
GameType GameTypeOfChoice(int row) {
  const int unused = ToIndex(GameType::kUnused);
  return static_cast<GameType>(row < unused ? row : row + 1);
}

std::vector<std::string> GetBuildLevelChoices() {
  std::vector<std::string> rows;
  // Levels start at 1, so row 0 is level 1.
  for (int level = 1; level <= kMaxBuildLevel; ++level) {
    rows.push_back(FormatSetupWord(SetupWord::kBuildLevel, level));
  }
  return rows;
}

std::string GetRandomMapChoiceCaption(RandomMapChoice choice) {
  return Word(kRandomMapCaptions, ToIndex(choice));
}

std::string GetRandomMapChoiceName(RandomMapChoice choice, int row) {
  switch (choice) {
    // Only the terrains need two tables; the other choices index a single one.
    case RandomMapChoice::kTerrain: return FromPair(kFirstTerrains, kLaterTerrains, row);
    case RandomMapChoice::kSize: return Word(kMapSizeNames, row);
    case RandomMapChoice::kAnimals: return Word(kAnimalLevels, row);
    case RandomMapChoice::kMines: return Word(kMineLevels, row);
    case RandomMapChoice::kTemples: return Word(kTempleCounts, row);
  }
  // Reached only by a value that matches none of the cases, which gets an empty name.
  return {};
}

std::vector<std::string> GetRandomMapChoiceRows(RandomMapChoice choice) {
  std::vector<std::string> rows;
  for (int row = 0; row < CountRandomMapChoiceRows(choice); ++row) {
    rows.push_back(GetRandomMapChoiceName(choice, row));
  }
  return rows;
}

}  // namespace kv
