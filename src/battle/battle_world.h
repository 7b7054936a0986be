// The components that together hold one map and everything on it, from the view to the path grid.
#pragma once

#include <string>
#include <string_view>

#include "core/geometry.h"

namespace kv {

class BinaryFile;
struct ScenarioHeader;

enum class WorldPurpose { kEditor, kBattle };

// Replaces the present world by an empty one. It fails when the terrain cannot be loaded.
[[nodiscard]] bool CreateBattleWorld(Size mapSize, WorldPurpose purpose);

// For a saved game, whose battle state has been restored: the computer players are left to its
// reader.
[[nodiscard]] bool CreateWorldForSavedGame();

// Deletes whatever exists of the world, so from within a battle call it at a safe point. The sprite
// bank is usually kept, since the results still show units.
enum class SpriteBankFate { kKeep, kDelete };
void DeleteBattleWorld(SpriteBankFate spriteBank);

// True while there is an object manager.
bool HasBattleWorld();

// False in the editor, where objects have no rules, no sounds and no statistics.
bool IsBattleMode();
void SetBattleMode(bool battle);

// False from the first step of a start or a load until its last.
bool IsBattleStartComplete();
void SetBattleStartComplete(bool complete);

// The name that a random map goes by in files and texts.
inline constexpr std::string_view kRandomMapName = "Random";

// Of the scenario being played or edited. It stays when the battle ends.
ScenarioHeader CopyRunningScenarioHeader();
void SetRunningScenarioHeader(const ScenarioHeader& header);
std::string GetRunningScenarioName();

[[nodiscard]] bool SaveScenarioHeaderChunk(BinaryFile& file);
// The caller has read the chunk's header.
[[nodiscard]] bool LoadScenarioHeaderChunk(BinaryFile& file);

}  // namespace kv
