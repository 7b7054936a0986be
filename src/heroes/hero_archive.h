// The user's stored heroes. Names compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/hero_record.h"

namespace kv {

// A blank hero with an identity of its own.
void ResetHeroRecord(HeroRecord& hero);

// Replaces whatever could change the meaning of a path.
std::string SanitizeHeroFileName(std::string_view name);

// Adds the hero or replaces it, or else leaves the archive as it was. It refuses a hero that could
// not be loaded again, and a new one when the roster's index is full or damaged.
[[nodiscard]] bool SaveHero(const HeroRecord& hero);

// In the order of their making, without the damaged and the lost.
std::vector<HeroRecord> LoadHeroRoster();
// The one that the settings name, or else the first. Nothing when there are no heroes.
std::optional<HeroRecord> LoadPreselectedHeroRecord();

// Also true for a reserved name, and for one that would share another's files.
bool HeroNameExists(std::string_view name);
// With its saved game and its campaign. Nothing is deleted when the archive cannot be changed.
bool DeleteHeroByName(std::string_view name);

}  // namespace kv
