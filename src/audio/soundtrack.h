// A soundtrack: which files are played, as an INI file in a music folder names them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The values that the fields start with hold until a soundtrack file has been read.
struct SoundtrackConfig {
  static constexpr std::string_view kTheme = "\\KVD3_Theme.mp3";

  std::string title = "Soundtrack: Vorundale III";
  std::string intro{kTheme};
  std::string victory{kTheme};
  std::string defeat{kTheme};
  std::vector<std::string> ambient{"\\Ambient1.mp3", "\\Ambient2.mp3", "\\Ambient3.mp3",
                                   "\\Ambient4.mp3", "\\Ambient5.mp3"};
};

std::optional<SoundtrackConfig> ReadSoundtrack(std::string_view path);

// A leading backslash marks a file in the music folders. Any other name is the player's own path.
std::string FindTrack(std::string_view name);

}  // namespace kv
