// Feeds any text to the game as its settings file, "settings.txt", as a player may edit it or a
// full disk may cut it, and starts the game's settings from it as a new process does: the options,
// the advanced options, the remembered choices, the help pages seen and the preselected hero. What
// was taken must save and read again as the same, and a value set must come back.
// With KV_FUZZ_SEED_FOLDER set, a file that holds every group is first written there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/settings/options.h"
#include "core/settings/remembered_choices.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

std::filesystem::path SettingsFile() { return ThePlatform().Folders().settings / "settings.txt"; }

void WriteText(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

struct Taken {
  GameOptions options;
  MultiplayerOptions multiplayer;
  std::string hero;
};

// What a starting game reads of its settings.
Taken LoadEverything() {
  LoadOptionsFromRegistry();
  LoadAdvancedOptions();
  LoadHelpScreenFlags();
  LoadCampaignDifficultyHelpFlag();
  LoadRandomMapSettings();
  return {TheOptions(), LoadMultiplayerOptions(), LoadPreselectedHero()};
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    // The settings of a game that has been played once, as it writes them.
    kv::ScratchHome home;
    kv::LoadEverything();
    kv::SaveOptionsToRegistry();
    kv::SaveAdvancedOptions(kv::TheAdvancedOptions());
    kv::SaveHelpScreenFlags();
    kv::SaveCampaignDifficultyHelpFlag();
    kv::SaveMultiplayerOptions(kv::LoadMultiplayerOptions());
    kv::SaveRandomMapSettings(kv::LoadRandomMapSettings(), true);
    if (!kv::ThePlatform().Settings().Save()) std::abort();
    kv::WriteText(std::filesystem::path(folder) / "played_once", kv::ReadText(kv::SettingsFile()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  WriteText(SettingsFile(), std::string_view(reinterpret_cast<const char*>(data), size));
  home.Restart();
  const Taken first = LoadEverything();

  SaveOptionsToRegistry();
  SettingsStore& settings = ThePlatform().Settings();
  settings.CreateKey("Fuzz");
  if (!settings.Set("Fuzz", "Kept", SettingValue::FromNumber(SettingType::kDword, 77, 4))) {
    std::abort();
  }
  if (!settings.Save()) std::abort();
  home.Restart();
  const Taken again = LoadEverything();
  if (!(again.options == first.options) || again.hero != first.hero) std::abort();
  const std::optional<SettingValue> kept = ThePlatform().Settings().Get("Fuzz", "Kept");
  if (!kept || kept->Number() != 77) std::abort();  // A value set did not come back.
  return 0;
}
