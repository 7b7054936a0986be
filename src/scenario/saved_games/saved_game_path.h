// Where a hero's saved game lies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Nothing for a name that could lead out of the saved-games folder.
std::optional<std::string> GetSavedGamePath(std::string_view heroName);

// For the current hero.
bool SavedGameExists();

}  // namespace kv
