// What the battle's keys share with the key map and the command entries: the keys bound to each
// entry and action, the entries by name, and the panel that an entry needs open.
#pragma once

#include <array>
#include <cstdint>

#include "battle/input/keyboard.h"
#include "battleview/overlays/chat_line.h"
#include "core/geometry.h"
#include "display/interface/key_code.h"
#include "panels/game_panel.h"

namespace kv::battle_keys {

inline constexpr int kCommandKeyCount = 62;

// The panel that a command key needs open over the map, if any.
enum class KeyPanel : std::int16_t { kAny = 0, kSpellBook = 2, kRepair = 3 };

constexpr InterfaceKeyCode Ch(char c) { return CharacterKey(c); }
constexpr InterfaceKeyCode Alt(char upper) { return InterfaceKeyCode{kAltKeyOffset + upper}; }

enum CommandEntry : int {
  kBuildEntry = 15,
  kUnloadEntry,
  kDefencesEntry,
  kProductionEntry,
  kRepairEntry,
  kAttackEntry,
  kFormationsEntry,
  kPotionEntry,
  kHeroToggleEntry,
  kHeroOnlyEntry,
  kHeroSpellsEntry,
  kInventoryEntry,
  kQuestEntry,
  kCentreEntry,
  kQuickSaveEntry,
  kLoadEntry,
  kQuitEntry,
  kRestartEntry,
  kHeldBackEntry,
  kRangeEntry,
  kFasterEntry,
  kSlowerEntry,
  kMenuEntry,
  kWaypointsEntry,
  kConvertEntry,
  kMoveEntry,
  kRallyEntry,
  kHelpEntry,
  kPauseEntry,
  kShiftAttackEntry,
  kGuardEntry,
  kDeleteEntry,
  kOptionsEntry,
  kHeldBackCtrlEntry,
  kSelectNearEntry,
  kSelectNearTypeEntry,
  kSelectInViewEntry,
  kSelectInViewTypeEntry,
  kBehaviourEntry,
  kTributeEntry,
  kFasterPlusEntry,
  kGoalEntry,
  kIdleBuilderEntry,
  kEventJumpEntry,
  kNetStatsEntry,
  kManaPotionEntry,
  kBookKeyEntry,
};
static_assert(kBookKeyEntry == kSpellBookKeyEntry);

struct Keyboard {
  std::array<InterfaceKeyCode, kCommandKeyCount> commandKeys{};  // The defaults, until rebound.
  std::array<KeyPanel, kCommandKeyCount> requiredPanels{};
  std::array<InterfaceKeyCode, kHotkeyActionCount> hotkeys{};
  bool chatOpen = false;
  ChatAudience chatTarget = ChatAudience::kAll;
};

extern Keyboard keyboard;

bool IsMultiplayer();
void OpenOverMap(GamePanelPtr panel);
void CentreOn(Cell cell);
// The first entry of the command map bound to the key, if the panel it needs is open; it uses the
// key whether or not it acts.
bool RunCommandMap(InterfaceKeyCode key);

}  // namespace kv::battle_keys
