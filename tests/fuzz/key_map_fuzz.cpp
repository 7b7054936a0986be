// Feeds any text to the battle's key map as the language folder's "KeyMap.txt", which a player may
// edit, and asks for every command key and hotkey, as the battle screen and its panels do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/input/keyboard.h"
#include "core/text/language.h"
#include "support/scratch_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  ScratchHome::Write(LanguageFolder() + "KeyMap.txt",
                     std::string_view(reinterpret_cast<const char*>(data), size));
  SetDefaultKeyMap();
  unsigned sum = 0;
  for (int entry = -1; entry <= kSpellBookKeyEntry + 40; ++entry) {
    sum += static_cast<unsigned>(GetKeyMapKey(entry));
  }
  for (int action = -1; action <= kHotkeyActionCount; ++action) {
    sum += static_cast<unsigned>(GetHotkeyMapKey(action));
  }
  volatile unsigned keep = sum;
  (void)keep;
  return 0;
}
