/*
 * Builds folder paths from the platform's base folders and finds a file by trying its category's
 * folders in turn. kSearchOrder holds that order: GetCategoryFolderIndex walks it,
 * GetCategoryFolder turns each step into a path, and FindGameFile stops at the first folder that
 * has the file. The path checks and name helpers at the end work on the text alone and do not
 * touch the disk.
 */
#include "core/files/folders.h"

#include <algorithm>
#include <array>

#include "platform/files.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr std::string_view kSeparators = "\\/";

struct SearchFolder {
  FileCategory category;
  FolderIndex index;
};

// Each category's folders, in the order in which they are searched.
constexpr auto kSearchOrder = std::to_array<SearchFolder>({
    {FileCategory::kInstallation, FolderIndex::kInstallation},
    {FileCategory::kScenario, FolderIndex::kUser},
    {FileCategory::kScenario, FolderIndex::kInstallation},
    {FileCategory::kMusic, FolderIndex::kInstallation},
    {FileCategory::kMusic, FolderIndex::kUser},
    {FileCategory::kPersonality, FolderIndex::kInstallation},
    {FileCategory::kPersonality, FolderIndex::kUser},
    {FileCategory::kUnitProfile, FolderIndex::kInstallation},
    {FileCategory::kUnitProfile, FolderIndex::kUser},
    {FileCategory::kVideo, FolderIndex::kInstallation},
    {FileCategory::kVideo, FolderIndex::kDisc},
    {FileCategory::kTutorial, FolderIndex::kTutorial},
    {FileCategory::kCampaignScenario, FolderIndex::kCampaign},
    {FileCategory::kUser, FolderIndex::kUser},
    {FileCategory::kSavedGame, FolderIndex::kUser},
});

// A folder that both the installation and the player have.
std::string TwinFolder(std::string_view name, FolderIndex which) {
  if (which == FolderIndex::kInstallation) return JoinPath(GetInstallFolder(), name);
  return which == FolderIndex::kUser ? JoinPath(GetUserFolder(), name) : "";
}

}  // namespace

void CreateUserFolders() {
  // Apart from "HeroData", these names are repeated in the folder functions below, so a name
  // changed here must change there too.
  for (const std::string_view name :
       {"Saved Games", "HeroData", "Scenario", "Music", "CustomAI", "CustomUnitAI"}) {
    MakeFolder(JoinPath(GetUserFolder(), name));
  }
}

std::string GetInstallFolder() { return ThePlatform().Folders().game; }

std::string GetUserFolder() {
  return JoinPath(ThePlatform().Folders().documents.native(), kProductTitle);
}

std::string GetTempFolder() { return ThePlatform().Folders().scratch; }

std::string GetSavedGamesFolder() { return JoinPath(GetUserFolder(), "Saved Games"); }

std::string GetScenarioFolder(FolderIndex which) {
  if (which == FolderIndex::kCampaign) return JoinPath(GetInstallFolder(), "CampaignScenario");
  if (which == FolderIndex::kTutorial) return JoinPath(GetInstallFolder(), "Tutorial");
  return TwinFolder("Scenario", which);
}

std::string GetMusicFolder(FolderIndex which) { return TwinFolder("Music", which); }

std::string GetCustomAiFolder(FolderIndex which) { return TwinFolder("CustomAI", which); }

std::string GetCustomUnitAiFolder(FolderIndex which) { return TwinFolder("CustomUnitAI", which); }

std::string GetVideoFolder(FolderIndex which) {
  if (which == FolderIndex::kDisc) return "E:\\Video";
  return which == FolderIndex::kInstallation ? JoinPath(GetInstallFolder(), "Video") : "";
}

std::string GetCategoryFolder(FileCategory category, FolderIndex which) {
  // The index matters only to the categories that pass it on. The others have a single folder and
  // give it for whatever index they receive.
  switch (category) {
    case FileCategory::kInstallation: return GetInstallFolder();
    case FileCategory::kScenario: return GetScenarioFolder(which);
    case FileCategory::kMusic: return GetMusicFolder(which);
    case FileCategory::kPersonality: return GetCustomAiFolder(which);
    case FileCategory::kUnitProfile: return GetCustomUnitAiFolder(which);
    case FileCategory::kVideo: return GetVideoFolder(which);
    case FileCategory::kTutorial: return GetScenarioFolder(FolderIndex::kTutorial);
    case FileCategory::kCampaignScenario: return GetScenarioFolder(FolderIndex::kCampaign);
    case FileCategory::kUser: return GetUserFolder();
    case FileCategory::kSavedGame: return GetSavedGamesFolder();
  }
  return {};
}

std::optional<FolderIndex> GetCategoryFolderIndex(FileCategory category, int n) {
  for (const SearchFolder& folder : kSearchOrder) {
    // The count drops only on rows of the wanted category, because && skips the second test
    // elsewhere. For kMusic and n = 1, the first music row lowers n to 0 and the second returns
    // kUser.
    if (folder.category == category && n-- == 0) return folder.index;
  }
  return std::nullopt;
}

std::string FindGameFile(std::string_view name, FileCategory category, IfMissing ifMissing) {
  if (!IsBareFileName(name)) return {};
  std::string firstCandidate;
  // The order decides between namesakes: a scenario in the player's folder wins over one in the
  // installation, while for music the installation wins.
  for (int n = 0; const auto index = GetCategoryFolderIndex(category, n); ++n) {
    std::string path = JoinPath(GetCategoryFolder(category, *index), name);
    if (FileExists(path)) return path;
    // Kept for kFirstCandidate, which gives the caller a full path even though no file is there.
    if (n == 0) firstCandidate = path;
  }
  return ifMissing == IfMissing::kFirstCandidate ? firstCandidate : "";
}

bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kSeparators) == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool StaysInsideFolder(std::string_view path) {
  // A colon rules out a drive, as in "C:a", and a leading separator rules out a path from a root.
  if (path.find(':') != std::string_view::npos || path.find_first_of(kSeparators) == 0)
    return false;
  // Checks the path part by part, so "a\..\b" fails at its second part while "a..b" passes. The
  // last part ends at path.size(), which moves start past the end and stops the loop. An empty
  // path passes.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find_first_of(kSeparators, start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return path.find('\0') == std::string_view::npos;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // The separator is added unconditionally, so an empty folder with the name "a" gives "\a".
  return std::string(folder).append("\\").append(name);
}

std::string GetFileBaseName(std::string_view path) {
  std::string name = GetFileNameOnly(path);
  const std::size_t stop = name.rfind('.');
  // A path that is only a name with one leading dot keeps it: ".cfg" stays ".cfg", but "dir\.cfg"
  // gives an empty name. Otherwise the last dot counts, so "dir\a.b.txt" gives "a.b".
  const bool opensThePath = stop == 0 && name.size() == path.size();
  if (!opensThePath) name.resize(std::min(stop, name.size()));
  return name;
}

std::string GetFileNameOnly(std::string_view path) {
  if (path.size() < 2) return {};
  // Without a separator, npos + 1 wraps to 0 and the whole path is the name.
  return std::string(path.substr(path.find_last_of(kSeparators) + 1));
}

}  // namespace kv
