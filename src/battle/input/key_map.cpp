// The battle's key map: the keys that each command entry and hotkey action starts with, and the
// language's file that may rebind any of them.

#include "battle/input/keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "battle/input/control_groups.h"
#include "battle/input/keyboard_internal.h"
#include "core/text/language.h"
#include "platform/files.h"

namespace kv {
namespace battle_keys {
namespace {

// The spell schools past this one keep their keys in every panel; the book reads them itself.
constexpr int kLastBookOnlyEntry = 10;
constexpr std::string_view kKeyMapFile = "KeyMap.txt";
constexpr std::size_t kKeyMapPiece = 78;  // A longer line is taken as several.

constexpr InterfaceKeyCode Ctrl(char upper) { return InterfaceKeyCode{upper - 'A' + 1}; }

// The keys that a battle starts with, in entry order; the language's file may change any of them.
// clang-format off
constexpr std::array<InterfaceKeyCode, kCommandKeyCount> kDefaultCommandKeys{
    Ch('f'), Ch('s'),                                                                 // repair panel
    Ch('h'), Ch('s'), Ch('d'), Ch('i'), Ch('n'), Ch('p'), Ch('a'), Ch('r'), Ch('e'),  // spell book
    Ch('x'), Ch('z'), Ch('v'), Ch('c'),                                               // held back
    Ch('b'), Ch('o'), Ch('w'), Ch('k'), Ch('e'), Ch('a'), Ch('f'), Ch('h'), Ch('H'),  // 15..23
    InterfaceKeyCode::kBackspace, Ch('s'), Ch('i'), Ch('q'), Ch('`'),                 // 24..28
    Alt('S'), Alt('L'), Alt('Q'), Alt('R'), Ch('c'), Ch('r'), Ch('='), Ch('-'),       // 29..36
    Alt('G'), Ch('p'), Ctrl('C'), Ch('v'), Ch('x'), Alt('H'), FunctionKey(12),        // 37..43
    Ch('A'), Ch('g'), Ctrl('D'), Alt('O'), Ctrl('V'), Ctrl('A'), Ctrl('Z'),           // 44..50
    Ctrl('S'), Ctrl('T'), Ctrl('F'), Alt('D'), Ch('+'), Alt('V'), Ch('.'),            // 51..57
    InterfaceKeyCode::kPageUp, Ctrl('N'), Ch('m'), Ch('t'),                           // 58..61
};
// clang-format on

constexpr std::string_view kDefaultHotkeyLetters =
    "HLFIMPZNWYXUEVBKSTJOQIDBEZZDSBSPEPCFWPSCSENGFBWC";
static_assert(kDefaultHotkeyLetters.size() == kHotkeyActionCount);

bool StartsWithNoCase(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  return std::equal(word.begin(), word.end(), line.begin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  });
}

int UpperCode(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// One line of the key-map file. Page keys are known only to the command map.
InterfaceKeyCode ParseKeyLine(std::string_view line, bool commandSection) {
  if (line.empty()) return InterfaceKeyCode{'\n'};
  if (StartsWithNoCase(line, "CTRL ") && line.size() > 5)
    return InterfaceKeyCode{UpperCode(line[5]) - 64};
  if (StartsWithNoCase(line, "ALT ") && line.size() > 4)
    return InterfaceKeyCode{UpperCode(line[4]) + kAltKeyOffset};
  if (StartsWithNoCase(line, "F12")) return FunctionKey(12);
  if (StartsWithNoCase(line, "F11")) return FunctionKey(11);
  if (StartsWithNoCase(line, "SPACE")) return InterfaceKeyCode::kSpace;
  if (commandSection && StartsWithNoCase(line, "PAGEUP")) return InterfaceKeyCode::kPageUp;
  if (commandSection && StartsWithNoCase(line, "PAGEDOWN")) return InterfaceKeyCode::kPageDown;
  return CharacterKey(line.front());
}

}  // namespace

Keyboard keyboard{.commandKeys = kDefaultCommandKeys};

}  // namespace battle_keys

using namespace battle_keys;

void LoadKeyMapFile() {
  const std::optional<std::string> text = ReadTextFile(LanguageFolder() + std::string(kKeyMapFile));
  if (!text) return;
  std::string_view rest = *text;
  int line = 0;
  while (!rest.empty() && line < kCommandKeyCount + kHotkeyActionCount) {
    std::size_t length = std::min(rest.find('\n'), kKeyMapPiece);
    length = std::min(length, rest.size());
    std::string_view piece = rest.substr(0, length);
    // A line's own end is consumed with it; a piece cut short leaves the rest for the next.
    const bool endsLine = length < rest.size() && rest[length] == '\n' && length < kKeyMapPiece;
    rest.remove_prefix(length + (endsLine ? 1 : 0));
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (line < kCommandKeyCount) {
      keyboard.commandKeys[line] = ParseKeyLine(piece, true);
    } else {
      keyboard.hotkeys[line - kCommandKeyCount] = ParseKeyLine(piece, false);
    }
    ++line;
  }
}

void SetDefaultKeyMap() {
  keyboard = {.commandKeys = kDefaultCommandKeys};
  keyboard.requiredPanels[kFastRepairKeyEntry] = KeyPanel::kRepair;
  keyboard.requiredPanels[kSlowRepairKeyEntry] = KeyPanel::kRepair;
  for (int entry = kFirstSpellSchoolKeyEntry; entry <= kLastBookOnlyEntry; ++entry)
    keyboard.requiredPanels[entry] = KeyPanel::kSpellBook;
  for (int action = 0; action < kHotkeyActionCount; ++action)
    keyboard.hotkeys[action] = CharacterKey(kDefaultHotkeyLetters[action]);
  LoadKeyMapFile();
  ResetControlGroups();
}

InterfaceKeyCode GetKeyMapKey(int entry) {
  if (entry < 0 || entry >= kCommandKeyCount) return InterfaceKeyCode::kNone;
  return keyboard.commandKeys[entry];
}

InterfaceKeyCode GetHotkeyMapKey(int action) {
  if (action < 0 || action >= kHotkeyActionCount) return InterfaceKeyCode::kNone;
  return keyboard.hotkeys[action];
}

}  // namespace kv
