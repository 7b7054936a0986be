/*
 * Opens the game's archives in a fixed order: terrain, feature and side packs, the patch archive,
 * effect packs, then the single files. The first failure ends the sequence and prepares a start-up
 * error that names the archive; only the patch archive may fail without consequence.
 */
#include "app/standard_archives.h"

#include "app/startup_error.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/language.h"

namespace kv {
namespace {

constexpr MountOptions kByBareName{.findableByBareName = true};
constexpr MountOptions kByPathOnly{};

bool Mount(std::string_view path, MountOptions options) {
  return TheArchives().OpenXcrArchive(path, options) != ArchiveId::kNone;
}

// An empty folder is no error.
bool MountPacks(std::string_view kind, std::string_view folder) {
  WriteLogLine("Adding %s Packs", kind);
  for (const std::string& name : ListFolder(JoinPath(folder, "*.xcr"))) {
    WriteLogLine("   Adding: %s", name);
    if (!Mount(JoinPath(folder, name), kByBareName)) {
      // Reports the bare file name, whereas MountRequired reports the path it tried.
      return PrepareStartupError(StartupError::kArchive, name);
    }
  }
  return true;
}

bool MountRequired(std::string_view logName, std::string_view path, MountOptions options) {
  WriteLogLine("Adding %s", logName);
  // The error is prepared only when mounting fails, and its result then becomes the return value.
  return Mount(path, options) || PrepareStartupError(StartupError::kArchive, path);
}

}  // namespace

bool MountStandardArchives() {
  if (!MountPacks("Terrain", "Assets\\Terrain") || !MountPacks("Feature", "Assets\\Features") ||
      !MountPacks("Side", "Assets\\Sides")) {
    return false;
  }
  Mount("PatchData.xcr", kByBareName);  // Optional.
  // The chain keeps the order and stops at the first false: if Quest.xcr fails, the graphics,
  // texts and portraits are not tried.
  return MountPacks("Effect", "Assets\\Effects") &&
         MountRequired("GameSpeech.xcr", LanguageFile("GameSpeech.xcr"), kByPathOnly) &&
         MountRequired("Assets\\SoundFX.xcr", "Assets\\SoundFX.xcr", kByPathOnly) &&
         MountRequired("Quest.xcr", "Quest.xcr", kByPathOnly) &&
         MountRequired("Graphics.xcr", "Assets\\Graphics.xcr", kByBareName) &&
         MountRequired("GText.xcr", LanguageFile("GText.xcr"), kByBareName) &&
         MountRequired("Portraits.xcr", "Assets\\Heroes\\Portraits.xcr", kByBareName);
}

}  // namespace kv
