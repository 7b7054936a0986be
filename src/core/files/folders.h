// Where the game's files and the player's files lie, and the search for a file by its kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class FileCategory {
  kInstallation,
  kScenario,
  kMusic,
  kPersonality,
  kUnitProfile,
  kVideo,
  kTutorial,
  kCampaignScenario,
  kUser,
  kSavedGame,
};

// One of the folders in which a category's files may lie.
enum class FolderIndex { kInstallation, kUser, kCampaign, kTutorial, kDisc };

void CreateUserFolders();

std::string GetInstallFolder();
std::string GetUserFolder();
std::string GetTempFolder();  // Private to this process.
std::string GetSavedGamesFolder();

// Each is empty for an index that its category does not have.
std::string GetScenarioFolder(FolderIndex which);
std::string GetMusicFolder(FolderIndex which);
std::string GetCustomAiFolder(FolderIndex which);
std::string GetCustomUnitAiFolder(FolderIndex which);
std::string GetVideoFolder(FolderIndex which);
std::string GetCategoryFolder(FileCategory category, FolderIndex which);

// The category's n-th folder in search order.
std::optional<FolderIndex> GetCategoryFolderIndex(FileCategory category, int n);

// What FindGameFile answers when no folder has the file.
enum class IfMissing { kEmpty, kFirstCandidate };

// The full path of a bare file name. A name that could lead out of its folder is never found.
std::string FindGameFile(std::string_view name, FileCategory category,
                         IfMissing ifMissing = IfMissing::kEmpty);

bool IsBareFileName(std::string_view name);
// A relative path without a drive or a "..": one from a scenario may be opened only if this holds.
bool StaysInsideFolder(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);

// Without folders, and the first without its extension. A path of one character has no name.
std::string GetFileBaseName(std::string_view path);
std::string GetFileNameOnly(std::string_view path);

}  // namespace kv
