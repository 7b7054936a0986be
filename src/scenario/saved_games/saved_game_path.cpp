/*
 * Builds the path of a hero's saved game from the hero's name.
 */
#include "scenario/saved_games/saved_game_path.h"

#include "core/files/folders.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/files.h"

namespace kv {

std::optional<std::string> GetSavedGamePath(std::string_view heroName) {
  if (!IsBareFileName(heroName)) return std::nullopt;
  return JoinPath(GetSavedGamesFolder(), heroName) + ".KV3";
}

bool SavedGameExists() {
  const auto path = GetSavedGamePath(GetCurrentHero().name);
  // A refused name counts as no saved game, and no open is tried.
  return path && FileHandle(*path, FileMode::kRead).IsOpen();
}

}  // namespace kv
