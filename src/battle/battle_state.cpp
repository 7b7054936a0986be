/*
 * Keeps the state of the running battle in one object and answers questions about it.
 * SetBattleLineUp starts it afresh, setters change it piece by piece, and StoreBattleState and
 * RestoreBattleState carry it to and from a block through one shared member list. The relations
 * table is derived from the sides' teams and does not follow their changes by itself.
 */
#include "battle/battle_state.h"

#include <algorithm>

#include "battle/battle_state_block.h"
#include "world/units/unit.h"

namespace kv {
namespace {

BattleState battle;

// The members that share one place of the block.
struct BattleCourse {
  static constexpr std::size_t kStoredSize = 396;

  // A reference, so that reading the block through this struct writes straight into the state.
  BattleState& state;

  constexpr void Fields(auto& io) const {
    io(state.aiSettings, state.heroLevels, state.targetPreference, state.terrainName);
    io(state.flagCount, state.randomMap, state.generalLost);
  }
};

// Decides whether a restored state may replace the running one. The game mode arrives as a number
// cast to the enum, so it can lie outside the named modes.
bool IsPlayable(const BattleState& state) {
  const auto isSound = [](const ScenarioSideSlot& side) { return side.IsValid(); };
  return IsPlayer(state.localPlayer) && IsMapSize(state.mapSize) && state.options.IsValid() &&
         state.playerCount >= 0 && state.playerCount <= kPlayerCount &&
         state.gameMode >= GameMode::kSkirmish && state.gameMode <= GameMode::kTutorial &&
         std::ranges::all_of(state.sides, isSound);
}

// One list for both directions. `move` is the block's Put or its Get.
void MoveMembers(BattleState& state, const auto& move) {
  using namespace block_place;
  // The block holds these three as 16-bit numbers, so copies travel in their place. Restoring
  // overwrites the copies, and the last lines bring them into the state. Storing runs the same
  // lines and puts back equal values, provided they fit 16 bits.
  auto mapSize = static_cast<std::int16_t>(state.mapSize);
  auto playerCount = static_cast<std::int16_t>(state.playerCount);
  auto gameMode = static_cast<std::int16_t>(state.gameMode);
  BattleCourse course{state};

  move(kScenarioPath, state.scenarioPath);
  move(kSideSlots, state.sides);
  move(kLocalPlayer, state.localPlayer);
  move(kStandings, state.standings, state.computerLed);
  move(kBattleOptions, state.options);
  move(kMapSize, mapSize);
  move(kBattleCourse, course);
  move(kBattleTimes, state.startTime, state.elapsedTime);
  move(kPlayerNames, playerCount, state.names);
  move(kRelations, state.relations);
  move(kGameMode, gameMode);
  move(kBattleHeader, state.header);

  state.mapSize = mapSize;
  state.playerCount = playerCount;
  state.gameMode = GameMode{gameMode};
}

}  // namespace

const BattleState& TheBattle() { return battle; }
BattleState& EditBattle() { return battle; }

void SetBattleLineUp(const BattleLineUp& lineUp) {
  // Replaces everything; members that the line-up does not supply take their defaults. The mode is
  // copied from GetGameMode, so it must be set before.
  battle = BattleState{lineUp};
  battle.gameMode = GetGameMode();
  RebuildRelationsTable();
}

// With teams 1, 1 and 2, sides 0 and 1 are allied, and side 2 only with itself. Two sides that
// both have kNoTeam are not allied, although their values are equal. IsSide is tested first so
// that the side table is not indexed with a player who is no side.
RelationsTable MakeRelationsTable(const SideSlotTable& sides) {
  RelationsTable relations{};
  for (PlayerId one = 0; one < kPlayerCount; ++one) {
    for (PlayerId other = 0; other < kPlayerCount; ++other) {
      const bool teamMates = IsSide(one) && IsSide(other) && sides[one].team != kNoTeam &&
                             sides[one].team == sides[other].team;
      relations[one][other] = one == other || teamMates;
    }
  }
  return relations;
}

PlayerId GetLocalPlayer() { return battle.localPlayer; }
bool IsLocalPlayer(PlayerId player) { return player == battle.localPlayer; }
const GameOptionsBlock& GetBattleOptions() { return battle.options; }
bool HasBattleRule(BattleRule rule) { return battle.options.rules[rule]; }

// These queries take any number and answer false for one that is no player.
bool IsSidePresent(PlayerId player) { return IsPlayer(player) && battle.sides[player].present; }
bool IsSideOut(PlayerId player) { return IsPlayer(player) && battle.standings[player].out; }
bool IsSideInPlay(PlayerId player) { return IsSidePresent(player) && !IsSideOut(player); }
bool IsComputerPlayer(PlayerId player) { return IsPlayer(player) && battle.computerLed[player]; }

bool AreAllied(PlayerId one, PlayerId other) {
  return IsPlayer(one) && IsPlayer(other) && battle.relations[one][other];
}

UnitLogicObject* GetHeroUnit(PlayerId player) {
  return IsPlayer(player) ? battle.standings[player].hero : nullptr;
}

// One null result covers both a missing hero and a dead one.
UnitLogicObject* LivingLocalHero() {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  return hero != nullptr && hero->IsObjectAlive() ? hero : nullptr;
}

// In ascending order, and including sides that are already out.
std::vector<PlayerId> GetPresentSides() {
  std::vector<PlayerId> sides;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSidePresent(side)) sides.push_back(side);
  }
  return sides;
}

// The accessors by player from here on index without a check, so callers must pass a valid one.
const ScenarioSideSlot& GetSideSlot(PlayerId player) { return battle.sides[player]; }
Race GetSideRace(PlayerId player) { return battle.sides[player].race; }
std::string_view GetPlayerName(PlayerId player) { return battle.names[player]; }
ArmyStrength GetArmyStrength(PlayerId player) { return battle.standings[player].army; }
const SideAiSettings& GetScenarioAiSettings(PlayerId side) { return battle.aiSettings[side]; }

// After a change of team through this, RebuildRelationsTable must run, or AreAllied goes on
// answering by the old teams.
ScenarioSideSlot& EditSideSlot(PlayerId player) { return battle.sides[player]; }
void RebuildRelationsTable() { battle.relations = MakeRelationsTable(battle.sides); }

void SetScenarioAiSettings(PlayerId side, const SideAiSettings& settings) {
  battle.aiSettings[side] = settings;
}

void SetPlayerName(PlayerId player, std::string_view name) { battle.names[player] = name; }

void SetComputerPlayer(PlayerId player, bool computerLed) {
  battle.computerLed[player] = computerLed;
}

void SetSideOut(PlayerId player, bool out) { battle.standings[player].out = out; }
void SetArmyStrength(PlayerId player, ArmyStrength army) { battle.standings[player].army = army; }
void SetHeroUnit(PlayerId player, UnitLogicObject* hero) { battle.standings[player].hero = hero; }

// Forgets the pointers only; the units themselves are not touched.
void ClearHeroUnits() {
  for (SideStanding& standing : battle.standings) standing.hero = nullptr;
}

void SetGeneralLost(bool lost) { battle.generalLost = lost; }
void SetBattleOptions(const GameOptionsBlock& options) { battle.options = options; }
void SetScenarioPath(std::string_view path) { battle.scenarioPath = path; }
void SetBattleMapSize(int tiles) { battle.mapSize = tiles; }

void StoreBattleState(BattleStateBlock& block) {
  MoveMembers(battle, [&](auto place, auto&... members) { block.Put(place, members...); });
}

// Reads into a separate state, so a rejected block leaves the running battle and the game mode as
// they were. Relations come from the block and are not rebuilt.
bool RestoreBattleState(const BattleStateBlock& block) {
  BattleState saved;
  MoveMembers(saved, [&](auto place, auto&... members) { block.Get(place, members...); });
  if (!IsPlayable(saved)) return false;
  battle = saved;
  SetGameMode(battle.gameMode);
  return true;
}

}  // namespace kv
