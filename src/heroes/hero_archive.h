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
// Whether the archive opens and its index, once it has one, is whole. Without both no hero can be
// listed or saved; the archive is never changed to mend it.
bool CanReadHeroArchive();
std::string GetHeroArchivePath();
// The one that the settings name, or else the first. Nothing when there are no heroes.
std::optional<HeroRecord> LoadPreselectedHeroRecord();

// Also true for a reserved name, and for one that would share another's files.
bool HeroNameExists(std::string_view name);
// With its saved game and its campaign. Nothing is deleted when the archive cannot be changed.
bool DeleteHeroByName(std::string_view name);
// Its saved game, its province data and its campaign files, whether the hero exists or not.
void DeleteHeroSavedFiles(std::string_view name);

// The heroes that the roster screen shows, loaded with LoadHeroRoster and kept until freed.
const std::vector<HeroRecord>& GetHeroRoster();
void ReloadHeroRoster();
void FreeHeroRoster();
// The listed hero of that name, in any case, or else the first. False when none is listed.
bool FindRosterHeroByName(std::string_view name, HeroRecord& hero);

// Copies an entry of the game's system archive into a loose file, for readers that want one.
[[nodiscard]] bool ExtractSystemArchiveFile(std::string_view entry, std::string_view path);

}  // namespace kv
