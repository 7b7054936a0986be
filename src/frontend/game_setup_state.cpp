// The set-up's choices, and what a chosen scenario puts into them.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "frontend/setup_choices.h"
#include "scenario/scenario_header.h"
#include "scenario/scenario_list.h"
#include "scenario/scenario_preview.h"

namespace kv {
namespace {

// Keeps the single set-up record and fills it either from a scenario file or from the choices for
// a random map. Both roads take a copy of the old rows, rebuild the rows, put the hero into the
// first one in use and then carry over computer levels from the copy, in that order. The random
// map's drop-downs read and write the same record by row number, and the settings to be stored are
// made from it. At the end come the questions asked before a battle starts, and the edits to a
// single row.
constexpr int kRandomMapSides = kSideCount;
// What each side starts with, apart from the resourceLevel in the random map's parameters, which
// belongs to the map itself.
constexpr int kRandomMapStartResources = 2;

GameSetupState setup;

// A side that the scenario keeps passive stays so, and one whose strength it fixes keeps that;
// every other computer side is offered at the weakest level, whatever middle strength the map
// carries for the campaign, until the player raises it.
int SetupComputerLevel(const ScenarioSideSlot& stored) {
  // A lock counts only together with a level inside the strength range: a locked value outside it,
  // unless it is the passive one, still becomes the default.
  const int level = stored.computerLevel;
  const bool strength = level >= kMinSetupComputerLevel && level <= kMaxSetupComputerLevel;
  if (level == kPassiveComputerLevel || (strength && stored.computerLevelLocked)) return level;
  return kDefaultSetupComputerLevel;
}

// Until the hero takes a side, every side is the computer's.
GameSetupSlot MakeSlot(const ScenarioSideSlot& stored) {
  // A stored race that is no real race becomes kNone, which the start of the battle replaces by a
  // rolled one. The resource level is brought into 0 to kResourceLevelCount - 1, while colour and
  // team are taken over as the file has them.
  GameSetupSlot slot{
      .inUse = stored.present,
      .colour = stored.colour,
      .team = stored.team,
      .race = IsRace(stored.race) ? stored.race : Race::kNone,
      .resourceLevel = std::clamp(stored.resourceLevel, 0, kResourceLevelCount - 1),
      .kind = SetupSlotKind::kComputer,
      .computerLevel = SetupComputerLevel(stored),
      .raceLocked = stored.raceLocked,
      .teamLocked = stored.teamLocked,
      .resourceLevelLocked = stored.resourceLevelLocked,
      .computerLevelLocked = stored.computerLevelLocked,
  };
  return slot;
}

// A strength the player gave a computer side stays when another map is chosen, unless the new
// map fixes that side's level or keeps it passive.
void KeepChosenComputerLevels(const std::array<GameSetupSlot, kSetupSlotCount>& before) {
  // Compares the same side number in the old and new rows, so it needs a copy made before the rows
  // were overwritten. An untouched default level within the range is carried over just like a
  // raised one.
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const GameSetupSlot& old = before[side];
    GameSetupSlot& slot = setup.slots[side];
    const bool chosen = old.inUse && old.kind == SetupSlotKind::kComputer &&
                        !old.computerLevelLocked && old.computerLevel >= kMinSetupComputerLevel &&
                        old.computerLevel <= kMaxSetupComputerLevel;
    // The hero's new row is already human by now and a random map's unopened rows are closed, so
    // both are passed over.
    if (!chosen || slot.kind != SetupSlotKind::kComputer || slot.computerLevelLocked ||
        slot.computerLevel == kPassiveComputerLevel)
      continue;
    slot.computerLevel = old.computerLevel;
  }
}

// The hero leads the first side that the scenario has.
void PutHeroInFirstSlot(Race heroRace) {
  // With no row in use the set-up simply stays without a human side.
  const auto used = std::ranges::find_if(setup.slots, &GameSetupSlot::inUse);
  if (used == setup.slots.end()) return;
  GameSetupSlot& first = *used;
  first.kind = SetupSlotKind::kHuman;
  first.playerName = setup.heroName;
  // A race that the scenario fixes wins over the hero's own, and a hero without a real race leaves
  // the row's race alone.
  if (!first.raceLocked && IsRace(heroRace)) first.race = heroRace;
}

}  // namespace

const GameSetupState& TheGameSetup() { return setup; }
GameSetupState& EditGameSetup() { return setup; }

// Assigns in place, so references handed out earlier remain valid. The hero's name goes too and
// has to be set again before a hero is put into a row.
void ClearGameSetup() { setup = {}; }

// Changes the name alone; index, rows and options stay as they were.
void SetSetupScenarioName(std::string_view name) { setup.scenarioName = std::string(name); }

// Whatever can fail the choice is read and checked before the first write, so on false both the
// set-up and the caller's preview are unchanged. The preview's own result is not tested and does
// not stop the choice.
bool ChooseSetupScenario(int index, Race heroRace, std::optional<ScenarioPreview>& preview) {
  const std::string path = TheScenarioList().GetScenarioPath(index);
  BinaryFile file;
  if (path.empty() || !file.OpenBinaryFile(path, FileMode::kRead)) return false;
  const std::optional<ScenarioHeader> header = ReadScenarioHeader(file);
  if (!header || !header->IsValid()) return false;
  const std::optional<SideSlotTable> sides = ReadScenarioSides(file);
  if (!sides) return false;
  preview = ReadScenarioPreview(file);

  setup.scenarioIndex = index;
  // The battle finds the file by its own name, whatever the header calls it.
  const std::string fileName = GetFileNameOnly(path);
  // Cuts at the last dot only: "two.rivers.map" gives "two.rivers". Without a dot, rfind gives
  // npos and the whole name is kept.
  setup.scenarioName = fileName.substr(0, fileName.rfind('.'));
  setup.playerCount = header->playerCount;
  setup.options = header->options;
  setup.aiSettings = ReadScenarioAiSettings(file);
  // Must be copied before the next line overwrites the rows, or there would be no earlier levels
  // left to carry over.
  const auto before = setup.slots;
  for (PlayerId side = 0; side < kSideCount; ++side) setup.slots[side] = MakeSlot((*sides)[side]);
  setup.slots[kNeutralPlayer] = {};
  PutHeroInFirstSlot(heroRace);
  KeepChosenComputerLevels(before);
  return true;
}

// Writes the whole parameter block, together with the name and player count that go with a random
// map. It checks no ranges, so callers pass values already in range. The numbers are all plain
// ints, and a swapped pair would compile unnoticed.
void SetRandomMapParameters(TerrainFamily terrain, int mapSize, int critters, int resourceLevel,
                            int temples, bool noWatchTowers) {
  setup.randomMap = {.family = terrain,
                     .mapSize = mapSize,
                     .temples = temples,
                     .critters = critters,
                     .resourceLevel = resourceLevel,
                     .noWatchTowers = noWatchTowers};
  setup.scenarioName = std::string(kRandomScenarioName);
  setup.playerCount = kRandomMapSides;
}

// A size that is not in the table counts as the first entry.
int RandomMapSizeIndex(int tiles) {
  const auto found = std::ranges::find(kMapSizes, tiles);
  return found == kMapSizes.end() ? 0 : static_cast<int>(found - kMapSizes.begin());
}

// Stored choices out of range, from an older or a damaged store, fall back to the nearest one.
void ChooseSetupRandomMap(int index, const RandomMapSettings& choices, Race heroRace) {
  // The store keeps the size as an index into kMapSizes, the set-up keeps it in tiles. A stored -3
  // becomes index 0, and an index past the end becomes the last one.
  const int sizeIndex = std::clamp<int>(choices.mapSize, 0, std::ssize(kMapSizes) - 1);
  SetRandomMapParameters(
      static_cast<TerrainFamily>(std::clamp<int>(choices.terrainType, 0, kTerrainFamilyCount - 1)),
      kMapSizes[sizeIndex], std::clamp<int>(choices.critterLevel, 0, kMaxRandomMapCritters),
      std::clamp<int>(choices.resourceLevel, 0, kMaxRandomMapResources),
      std::clamp<int>(choices.temples, 0, kMaxRandomMapTemples), choices.noStartingTowers);
  setup.scenarioIndex = index;
  GameOptionsBlock& options = setup.options;
  // Starts from defaults, so options that the stored choices do not cover, such as the battle
  // rules, do not linger from an earlier scenario.
  options = {};
  // Clamped as a number before the cast, which relies on kOff being the lowest mode and
  // kLineOfSight the highest.
  options.fogMode = static_cast<FogMode>(
      std::clamp<int>(choices.fogOfWar, ToIndex(FogMode::kOff), ToIndex(FogMode::kLineOfSight)));
  options.hiddenMap = choices.hiddenMap;
  options.sitesEnabled = choices.quests;
  options.handicap = choices.handicapping;
  // A stored 0 becomes 1. Army points below have a lower bound only.
  options.buildLevel = std::clamp<int>(choices.buildLevel, 1, kMaxBuildLevel);
  options.armyPoints = std::max<int>(choices.armyPoints, 0);
  setup.aiSettings = {};
  const auto before = setup.slots;
  // Two sides face each other at first; the player opens the others for a larger battle.
  for (PlayerId side = 0; side < kSetupSlotCount; ++side) {
    GameSetupSlot& slot = setup.slots[side];
    slot = {};
    if (side >= kRandomMapSides) continue;
    slot.inUse = true;
    slot.colour = side;
    slot.team = kNoTeam;
    slot.race = Race::kNone;
    slot.resourceLevel = kRandomMapStartResources;
    // Side 0 is made a computer here and turns into the hero's row below, side 1 stays the
    // opponent, and sides from 2 on are closed though still in use.
    slot.kind = side < 2 ? SetupSlotKind::kComputer : SetupSlotKind::kClosed;
    slot.computerLevel = kDefaultSetupComputerLevel;
  }
  PutHeroInFirstSlot(heroRace);
  KeepChosenComputerLevels(before);
}

// Levels count from 0 up to and including their maximum, hence the + 1: a maximum of 3 would give
// four rows. An unknown choice has 0 rows, so SetRandomMapChoice refuses it.
int CountRandomMapChoiceRows(RandomMapChoice choice) {
  switch (choice) {
    case RandomMapChoice::kTerrain: return kTerrainFamilyCount;
    case RandomMapChoice::kSize: return static_cast<int>(kMapSizes.size());
    case RandomMapChoice::kAnimals: return kMaxRandomMapCritters + 1;
    case RandomMapChoice::kMines: return kMaxRandomMapResources + 1;
    case RandomMapChoice::kTemples: return kMaxRandomMapTemples + 1;
  }
  return 0;
}

int GetRandomMapChoice(RandomMapChoice choice) {
  const RandomMapParameters& map = setup.randomMap;
  switch (choice) {
    case RandomMapChoice::kTerrain: return ToIndex(map.family);
    case RandomMapChoice::kSize: return RandomMapSizeIndex(map.mapSize);
    case RandomMapChoice::kAnimals: return map.critters;
    case RandomMapChoice::kMines: return map.resourceLevel;
    case RandomMapChoice::kTemples: return map.temples;
  }
  return 0;
}

void SetRandomMapChoice(RandomMapChoice choice, int row) {
  // This check is what keeps the table lookup and the cast to a terrain below within range.
  if (row < 0 || row >= CountRandomMapChoiceRows(choice)) return;
  // Edits a copy and hands it back through SetRandomMapParameters, so that the name and player
  // count are set along with it.
  RandomMapParameters map = setup.randomMap;
  switch (choice) {
    case RandomMapChoice::kTerrain: map.family = static_cast<TerrainFamily>(row); break;
    case RandomMapChoice::kSize: map.mapSize = kMapSizes[row]; break;
    case RandomMapChoice::kAnimals: map.critters = row; break;
    case RandomMapChoice::kMines: map.resourceLevel = row; break;
    case RandomMapChoice::kTemples: map.temples = row; break;
  }
  SetRandomMapParameters(map.family, map.mapSize, map.critters, map.resourceLevel, map.temples,
                         map.noWatchTowers);
}

// The reverse of ChooseSetupRandomMap: the size goes back from tiles to its table index. Only the
// map and its options are kept, not the sides' rows.
RandomMapSettings GetSetupRandomMapSettings() {
  const RandomMapParameters& map = setup.randomMap;
  const GameOptionsBlock& options = setup.options;
  return {.mapSize = static_cast<std::int16_t>(RandomMapSizeIndex(map.mapSize)),
          .terrainType = static_cast<std::int16_t>(ToIndex(map.family)),
          .temples = static_cast<std::int16_t>(map.temples),
          .critterLevel = static_cast<std::int16_t>(map.critters),
          .resourceLevel = static_cast<std::int16_t>(map.resourceLevel),
          .noStartingTowers = map.noWatchTowers,
          .buildLevel = static_cast<std::int16_t>(options.buildLevel),
          .fogOfWar = static_cast<std::int16_t>(ToIndex(options.fogMode)),
          .hiddenMap = options.hiddenMap,
          .quests = options.sitesEnabled,
          .handicapping = options.handicap,
          .armyPoints = static_cast<std::int16_t>(options.armyPoints)};
}

GameOptionsBlock GetEffectiveSetupOptions() {
  // Works on a copy, so the player's own rules and build level are there again once tournament
  // mode is turned off.
  GameOptionsBlock options = setup.options;
  options.buildLevel = std::clamp(options.buildLevel, 1, kMaxBuildLevel);
  if (setup.advanced.tournamentMode) {
    options.buildLevel = kMaxBuildLevel;
    // The rules are all cleared first and kNoWalls set afterwards; the other way round it would be
    // lost.
    for (const BattleRule rule : kAllBattleRules) options.rules[rule] = false;
    options.rules[BattleRule::kNoWalls] = true;
  }
  return options;
}

int GetSetupPlayerCount() { return setup.playerCount; }

// The range is tested before the row is read, so -1 simply gives false.
bool IsSlotComputerPlayer(PlayerId side) {
  return side >= 0 && side < kSetupSlotCount && setup.slots[side].kind == SetupSlotKind::kComputer;
}

int CountPlayingSlots() {
  return static_cast<int>(std::ranges::count_if(setup.slots, &GameSetupSlot::IsPlaying));
}

namespace {

// A battle in which everyone is allied has nobody to win against.
bool HasEnemies() {
  std::optional<int> firstTeam;
  for (const GameSetupSlot& slot : setup.slots) {
    if (!slot.IsPlaying()) continue;
    // A side without a team is everyone's enemy and settles it at once, even if it plays alone,
    // which is why CanStartSetup counts the players separately. Teams 1, 1, 2 give true at the
    // third side; 1, 1 gives false.
    if (slot.team == kNoTeam || (firstTeam && *firstTeam != slot.team)) return true;
    firstTeam = slot.team;
  }
  return false;
}

}  // namespace

bool CanStartSetup() {
  return (setup.scenarioIndex >= 0 || setup.IsRandomMap()) && CountPlayingSlots() >= 2 &&
         HasEnemies();
}

// Row 0 closes the slot and leaves its level as it was; higher rows are the computer's strength
// itself, held within the offered range.
void ApplySlotKindChoice(GameSetupSlot& slot, int row) {
  if (row <= 0) {
    slot.kind = SetupSlotKind::kClosed;
    return;
  }
  slot.kind = SetupSlotKind::kComputer;
  slot.computerLevel = std::clamp(row, kMinSetupComputerLevel, kMaxSetupComputerLevel);
}

// Whoever already has the wanted colour gets this side's old one, so no two sides in use come to
// share it. If side 0 has colour 2 and side 1 has 5, choosing 5 for side 0 gives side 1 colour 2.
// The neutral colour is refused.
void SwapSlotColour(PlayerId side, int colour) {
  if (!IsSide(side) || colour < 0 || colour >= kPlayerColourCount || colour == kNeutralColour)
    return;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (other != side && setup.slots[other].inUse && setup.slots[other].colour == colour) {
      setup.slots[other].colour = setup.slots[side].colour;
    }
  }
  // Has to come last, because the loop still hands out this side's old colour.
  setup.slots[side].colour = colour;
}

}  // namespace kv
