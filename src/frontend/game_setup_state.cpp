// The set-up's choices, and what a chosen scenario puts into them.
#include <algorithm>
#include <optional>
#include <string>

#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "frontend/setup_choices.h"
#include "scenario/scenario_list.h"
#include "scenario/scenario_preview.h"

namespace kv {
namespace {

constexpr int kDefaultComputerLevel = 3;
constexpr int kRandomMapSides = kSideCount;

GameSetupState setup;

// A side that the scenario keeps passive stays so, unless the player gives it a strength.
int SetupComputerLevel(int stored) {
  const bool strength = stored >= kMinSetupComputerLevel && stored <= kMaxSetupComputerLevel;
  return strength || stored == kPassiveComputerLevel ? stored : kDefaultComputerLevel;
}

// Until the hero takes a side, every side is the computer's.
GameSetupSlot MakeSlot(const ScenarioSideSlot& stored) {
  GameSetupSlot slot{
      .inUse = stored.present,
      .colour = stored.colour,
      .team = stored.team,
      .race = IsRace(stored.race) ? stored.race : Race::kNone,
      .resourceLevel = std::clamp(stored.resourceLevel, 0, kResourceLevelCount - 1),
      .kind = SetupSlotKind::kComputer,
      .computerLevel = SetupComputerLevel(stored.computerLevel),
      .raceLocked = stored.raceLocked,
      .teamLocked = stored.teamLocked,
      .resourceLevelLocked = stored.resourceLevelLocked,
      .computerLevelLocked = stored.computerLevelLocked,
  };
  return slot;
}

// The hero leads the first side that the scenario has.
void PutHeroInFirstSlot(Race heroRace) {
  const auto used = std::ranges::find_if(setup.slots, &GameSetupSlot::inUse);
  if (used == setup.slots.end()) return;
  GameSetupSlot& first = *used;
  first.kind = SetupSlotKind::kHuman;
  first.playerName = setup.heroName;
  if (!first.raceLocked && IsRace(heroRace)) first.race = heroRace;
}

}  // namespace

const GameSetupState& TheGameSetup() { return setup; }
GameSetupState& EditGameSetup() { return setup; }

void ClearGameSetup() { setup = {}; }

void SetSetupScenarioName(std::string_view name) { setup.scenarioName = std::string(name); }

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
  setup.scenarioName = fileName.substr(0, fileName.rfind('.'));
  setup.playerCount = header->playerCount;
  setup.options = header->options;
  setup.aiSettings = ReadScenarioAiSettings(file);
  for (PlayerId side = 0; side < kSideCount; ++side) setup.slots[side] = MakeSlot((*sides)[side]);
  setup.slots[kNeutralPlayer] = {};
  PutHeroInFirstSlot(heroRace);
  return true;
}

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

GameOptionsBlock GetEffectiveSetupOptions() {
  GameOptionsBlock options = setup.options;
  options.buildLevel = std::clamp(options.buildLevel, 1, kMaxBuildLevel);
  if (setup.advanced.tournamentMode) {
    options.buildLevel = kMaxBuildLevel;
    for (const BattleRule rule : kAllBattleRules) options.rules[rule] = false;
    options.rules[BattleRule::kNoWalls] = true;
  }
  return options;
}

int GetSetupPlayerCount() { return setup.playerCount; }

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

void ApplySlotKindChoice(GameSetupSlot& slot, int row) {
  if (row <= 0) {
    slot.kind = SetupSlotKind::kClosed;
    return;
  }
  slot.kind = SetupSlotKind::kComputer;
  slot.computerLevel = std::clamp(row, kMinSetupComputerLevel, kMaxSetupComputerLevel);
}

void SwapSlotColour(PlayerId side, int colour) {
  if (!IsSide(side) || colour < 0 || colour >= kPlayerColourCount || colour == kNeutralColour)
    return;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (other != side && setup.slots[other].inUse && setup.slots[other].colour == colour) {
      setup.slots[other].colour = setup.slots[side].colour;
    }
  }
  setup.slots[side].colour = colour;
}

}  // namespace kv
