// Feeds any text to the INI reader as a settings or configuration file, looks up names as the game
// does, then sets a value, writes the file back and reads it again: what was set must come back,
// whatever else the file held.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/folders.h"
#include "core/files/ini_file.h"
#include "support/scratch_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static const std::string path = JoinPath(GetUserFolder(), "Fuzzed.ini");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScratchHome::Write(path, text);

  // The section and key names to ask for come from the text itself, so that lookups find things.
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  const std::string_view section = firstLine.substr(0, 24);
  const std::string_view key = text.substr(std::min(text.size(), firstLine.size() + 1), 12);
  {
    IniFile ini;
    if (!ini.OpenIniFilePath(path)) return 0;
    ini.GetIniValue(section, key);
    ini.GetIniValueInt(section, key, "7");
    ini.GetIniFloat("", key);
    ini.SetIniValue("Fuzz", "Kept", "a value");
  }
  IniFile again;
  if (!again.OpenIniFilePath(path)) std::abort();
  if (again.GetIniValue("Fuzz", "Kept") != "a value") std::abort();
  return 0;
}
