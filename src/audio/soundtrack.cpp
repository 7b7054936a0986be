/*
 * Reads a soundtrack's INI file, falling back on the built-in title, intro, victory and defeat
 * where a key is missing, and turns track names into paths.
 */
#include "audio/soundtrack.h"

#include <algorithm>

#include "core/files/folders.h"
#include "core/files/ini_file.h"
#include "core/text/format.h"

namespace kv {

std::optional<SoundtrackConfig> ReadSoundtrack(std::string_view path) {
  constexpr std::string_view kSection = "SOUNDTRACK";
  constexpr int kMaxAmbientTracks = 20;
  IniFile ini;
  if (!ini.OpenIniFilePath(path)) return std::nullopt;

  SoundtrackConfig config;
  config.title = ini.GetIniValue(kSection, "Title", config.title);
  config.intro = ini.GetIniValue(kSection, "Intro", config.intro);
  config.victory = ini.GetIniValue(kSection, "Victory", config.victory);
  config.defeat = ini.GetIniValue(kSection, "Defeat", config.defeat);
  // Without the key there are 5 tracks; 50 is cut to 20, and -3 becomes 0, which leaves no ambient
  // tracks at all.
  config.ambient.resize(
      std::clamp(ini.GetIniValueInt(kSection, "Tracks", "5"), 0, kMaxAmbientTracks));
  for (std::size_t i = 0; i < config.ambient.size(); ++i) {
    // On purpose not the built-in track of that number.
    config.ambient[i] = ini.GetIniValue(kSection, Format("Ambient%d", i), "\\Ambient0.mp3");
  }
  return config;
}

std::string FindTrack(std::string_view name) {
  if (!name.starts_with('\\')) return std::string(name);
  // The backslash is only a mark and is cut off: "\Ambient1.mp3" is looked up as "Ambient1.mp3".
  return FindGameFile(name.substr(1), FileCategory::kMusic, IfMissing::kFirstCandidate);
}

}  // namespace kv
