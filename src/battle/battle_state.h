// Who takes part in the running battle, under which rules, and how each side stands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/fixed_text.h"
#include "core/game_mode.h"
#include "data/players.h"
#include "data/race.h"
#include "scenario/game_options_block.h"
#include "scenario/scenario_header.h"
#include "scenario/side_slot.h"

namespace kv {

class BattleStateBlock;
class UnitLogicObject;

using PlayerName = FixedText<20>;

// What is settled before a battle starts, by the set-up screen, the campaign or the tutorial.
struct BattleLineUp {
  SideSlotTable sides;
  SideAiSettingsTable aiSettings;
  PerPlayer<PlayerName> names;
  PerPlayer<bool> computerLed{};
  std::array<int, kSideCount> heroLevels{};  // For the handicap and the strength of watch towers.
  PlayerId localPlayer = 0;
  int playerCount = 0;  // The sides that the map has room for.
  GameOptionsBlock options;
};

struct ArmyStrength {
  int size = 0;
  int limit = 0;

  constexpr int Room() const { return limit - size; }
  constexpr void Fields(auto& io) { io(size, limit); }
};

struct SideStanding {
  bool out = false;         // Beaten or resigned.
  bool givenTitan = false;  // By the game type, and so barred from training one.
  ArmyStrength army;
  UnitLogicObject* hero = nullptr;  // Also while it dies; null once it has left the world.

  constexpr void Fields(auto& io) { io(out, givenTitan, army); }
};

// True where two players are allies. Everyone is an ally of itself.
using RelationsTable = PerPlayer<PerPlayer<bool>>;

// How much the computer player of a row would like to attack the player of a column.
using AiTargetPreference = PerPlayer<PerPlayer<std::int16_t>>;

struct BattleState : BattleLineUp {
  GameMode gameMode = GameMode::kNone;  // As it was when the battle began; the results go by it.
  ScenarioHeader header;                // A random map fills in only the rules.
  FixedText<256> scenarioPath;
  bool randomMap = false;
  int mapSize = 0;            // In tiles.
  FixedText<16> terrainName;  // The prevailing ground, which chooses the ambient sound.

  PerPlayer<SideStanding> standings;
  RelationsTable relations{};
  AiTargetPreference targetPreference{};
  int flagCount = 0;         // To be captured.
  bool generalLost = false;  // The local side's keeps offer a new one.

  int startTime = 0;  // Both in game milliseconds. The second is booked when the battle ends.
  int elapsedTime = 0;
};

// It outlasts the battle's world, for the results, until the next line-up replaces it.
const BattleState& TheBattle();

// Forgets the last battle. Call it before StartScenarioBattle or StartRandomMapBattle.
void SetBattleLineUp(const BattleLineUp& lineUp);

// Sides are allies when they share a team. The neutral player has no ally but itself.
RelationsTable MakeRelationsTable(const SideSlotTable& sides);

PlayerId GetLocalPlayer();
bool IsLocalPlayer(PlayerId player);
const GameOptionsBlock& GetBattleOptions();
bool HasBattleRule(BattleRule rule);

// These answer for any number: one that is no player is absent, has no hero and no ally.
bool IsSidePresent(PlayerId player);
bool IsSideOut(PlayerId player);
bool IsSideInPlay(PlayerId player);  // Present and not out.
bool IsComputerPlayer(PlayerId player);
bool AreAllied(PlayerId one, PlayerId other);
UnitLogicObject* GetHeroUnit(PlayerId player);
// The local side's hero while it lives; none once it has fallen.
UnitLogicObject* LivingLocalHero();

// In slot order, without the neutral player.
std::vector<PlayerId> GetPresentSides();

// These need a player.
const ScenarioSideSlot& GetSideSlot(PlayerId player);
Race GetSideRace(PlayerId player);
std::string_view GetPlayerName(PlayerId player);
ArmyStrength GetArmyStrength(PlayerId player);
const SideAiSettings& GetScenarioAiSettings(PlayerId side);

// For the rules of the stock, and the scenario's reader. After a change of team, rebuild the
// relations.
ScenarioSideSlot& EditSideSlot(PlayerId player);
void RebuildRelationsTable();

void SetScenarioAiSettings(PlayerId side, const SideAiSettings& settings);
void SetPlayerName(PlayerId player, std::string_view name);
void SetComputerPlayer(PlayerId player, bool computerLed);
void SetSideOut(PlayerId player, bool out);
void SetArmyStrength(PlayerId player, ArmyStrength army);
void SetHeroUnit(PlayerId player, UnitLogicObject* hero);
void ClearHeroUnits();
void SetGeneralLost(bool lost);
void SetBattleOptions(const GameOptionsBlock& options);
void SetScenarioPath(std::string_view path);
void SetBattleMapSize(int tiles);

// For the battle's own start and end, and for tests. Neighbours use the operations above.
BattleState& EditBattle();

// Restoring also sets the game mode. A block that describes no playable
// battle is refused and changes nothing.
void StoreBattleState(BattleStateBlock& block);
[[nodiscard]] bool RestoreBattleState(const BattleStateBlock& block);

}  // namespace kv
