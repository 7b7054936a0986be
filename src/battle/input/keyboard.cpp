// What a key does in a battle: typing into the chat while it is open, then the hotkeys, the
// control groups and spell keys, the queued orders, the view, and last the command map.
#include "battle/input/keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/input/keyboard_internal.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/slot_actions.h"
#include "battle/pause.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "data/rule_tables.h"
#include "panels/game_panel.h"
#include "panels/mission_panel.h"
#include "panels/spell_book.h"
#include "platform/platform.h"
#include "scenario/victory.h"
#include "world/buildings/building.h"
#include "world/objects/logic_object.h"
#include "world/objects/player_totals.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {

using namespace battle_keys;

namespace {

// A key whose spell the hero no longer knows, as when the item that taught it is gone, casts
// nothing and is left to the keys after it.
bool CastFromSlot(int slot) {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const SpellId spell = GetHotkeySpell(slot);
  // A negative spell id marks an empty slot and must be ruled out before it reaches the level
  // lookup.
  if (hero == nullptr || static_cast<int>(spell) < 0) return false;
  if (GetHeroSpellLevel(GetLocalPlayer(), spell) == 0) return false;
  CastSpellFromBook(*hero, spell);
  return true;
}

// The keypad's rows lie over the panel's rows: 7 8 9 on top.
constexpr std::array<int, 9> kKeypadSlots{6, 7, 8, 3, 4, 5, 0, 1, 2};

// The answer is true on every path, so the key that asks for chat is used up even when chat is
// already open or there are no overlays to type into. The target is kept until Enter sends the
// line.
bool OpenChat(ChatAudience target) {
  if (keyboard.chatOpen || !HasGameViewOverlays()) return true;
  keyboard.chatOpen = true;
  keyboard.chatTarget = target;
  TheGameViewOverlays().TypeChatCharacter(ChatLine::kOpenChat);
  return true;
}

// Without overlays there is no line to type into, so the flag is cleared; otherwise every later
// key would keep landing here. Enter closes and sends, and any other key, Esc included, goes to
// the chat line as its code.
bool HandleChatKey(InterfaceKeyCode key) {
  if (!HasGameViewOverlays()) {
    keyboard.chatOpen = false;
    return true;
  }
  if (key == InterfaceKeyCode::kEnter) {
    keyboard.chatOpen = false;
    TheGameViewOverlays().SendChatMessage(keyboard.chatTarget);
  } else {
    TheGameViewOverlays().TypeChatCharacter(static_cast<int>(key));
  }
  return true;
}

// Orders waiting behind the current one, for Esc and End.
template <typename Edit>
bool EditQueuedOrders(Edit edit) {
  bool changed = false;
  for (int index = 0; index < CountSelectedObjects(); ++index) {
    UnitLogicObject* unit = AsUnit(GetSelectedByIndex(index));
    // Fewer than two orders means that nothing waits behind the current one. The edits rely on
    // this test: with a single order, the queue's tail would be the current order itself.
    if (unit == nullptr || unit->orders.Count() < 2) continue;
    edit(unit->orders);
    changed = true;
  }
  // One redraw after the loop serves all the edited units. The result tells the key handlers
  // whether the key did anything or should pass to the next meaning.
  if (changed && HasMapView()) TheMapView().InvalidateMapView();
  return changed;
}

void TurnSelectedFormation(bool right) {
  if (AsUnit(GetSelectionHead()) == nullptr || CountSelectedObjects() < 2) return;
  if (right) {
    TurnFormationRight();
  } else {
    TurnFormationLeft();
  }
}

constexpr FourCc kGraveyardCode = "BAGR"_cc;

void RaiseUndeadIfRoom() {
  const BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr || building->GetObjectCode() != kGraveyardCode) return;
  // The army totals are refreshed first, so that the room is judged on current figures.
  RefreshArmySize(GetLocalPlayer());
  if (GetArmyStrength(GetLocalPlayer()).Room() > 0) RaiseUndeadAtBuilding();
}

bool IsShiftHeld() { return ThePlatform().Modifiers().shift; }

}  // namespace

bool DropQueuedOrdersOfSelection() {
  return EditQueuedOrders([](OrderQueue& orders) { orders.ClearOrdersAfterFirst(); });
}

bool UndoLastQueuedOrder() {
  return EditQueuedOrders(
      [](OrderQueue& orders) { orders.RemoveOrder(orders.GetOrderQueueTail()); });
}

// Several actions may share a letter. With the default letters, Z belongs to actions 6, 25 and 26:
// they are tried in that order, and the first that reports success ends the search.
bool HandleHotkeyKey(InterfaceKeyCode key) {
  for (int action = 0; action < kHotkeyActionCount; ++action) {
    if (keyboard.hotkeys[action] == key && HotkeyAction(action)) return true;
  }
  return false;
}

namespace {

// Control groups, the spells of the function keys and the keypad's command slots.
bool HandleNumberKey(InterfaceKeyCode key) {
  const int code = static_cast<int>(key);
  constexpr int kCtrlDigit = static_cast<int>(InterfaceKeyCode::kCtrl0);
  // The Ctrl digits are taken as one run of codes from Ctrl+0, so the distance from it is the
  // group's number: Ctrl+3 assigns group 3.
  if (code >= kCtrlDigit && code < kCtrlDigit + kControlGroupCount) {
    AssignControlGroup(code - kCtrlDigit);
    return true;
  }
  if (code >= '0' && code <= '9') {
    SelectOrCentreControlGroup(code - '0');
    return true;
  }
  constexpr int kF1 = static_cast<int>(InterfaceKeyCode::kF1);
  // A slot that casts nothing does not end the handling; the key can still be found in the command
  // map.
  if (code >= kF1 && code < kF1 + kSpellHotkeyCount && CastFromSlot(code - kF1)) return true;
  constexpr int kKeypad0 = static_cast<int>(InterfaceKeyCode::kKeypad0);
  // Keypad 0 is left out because the table starts at keypad 1. Keypad 7 reads index 6 and presses
  // slot 0, while keypad 1 reads index 0 and presses slot 6.
  if (code > kKeypad0 && code <= kKeypad0 + std::ssize(kKeypadSlots)) {
    PressCommandSlot(kKeypadSlots[code - kKeypad0 - 1]);
    return true;
  }
  return false;
}

// Esc and End on the queued orders, and Tab through the production buildings.
bool HandleOrderKey(InterfaceKeyCode key, bool shift) {
  if (key == InterfaceKeyCode::kEscape) {
    // Stop is tried first and Cancel only if Stop was not pressed. When nothing acts, Esc goes on
    // to the later handlers, as End does with no orders waiting.
    const bool acted = shift ? UndoLastQueuedOrder()
                             : PressCommandSlotByIcon(CommandIcon::kStop) ||
                                   PressCommandSlotByIcon(CommandIcon::kCancel);
    if (acted) return true;
  }
  if (key == InterfaceKeyCode::kEnd && DropQueuedOrdersOfSelection()) return true;
  switch (key) {
    case InterfaceKeyCode::kTab: SelectNextProductionBuilding(false); return true;
    case InterfaceKeyCode::kShiftTab: SelectPreviousProductionBuilding(false); return true;
    case InterfaceKeyCode::kCtrlTab: SelectNextProductionBuilding(true); return true;
    case InterfaceKeyCode::kCtrlShiftTab: SelectPreviousProductionBuilding(true); return true;
    default: return false;
  }
}

// The jump to the last event, the pause on the space bar, chat and the way home.
bool HandleViewKey(InterfaceKeyCode key) {
  const bool spacePauses = TheOptions().spacebarPauses;
  // The jump key is read from the key map, so a rebinding holds here too; by default it is Page
  // Up. It is tested before the pause, so a jump bound to the space bar wins over pausing.
  if (key == keyboard.commandKeys[kEventJumpEntry] ||
      (key == InterfaceKeyCode::kSpace && !spacePauses)) {
    JumpToRecentEvent();
    return true;
  }
  // Only a space bar set to pause gets this far. It is used up even in multiplayer, where it
  // pauses nothing.
  if (key == InterfaceKeyCode::kSpace) {
    if (IsBattlePlaying() && !IsMultiplayer()) TogglePauseWithNotice();
    return true;
  }
  switch (key) {
    case InterfaceKeyCode::kEnter: return OpenChat(ChatAudience::kAll);
    // Outside multiplayer these two chords are swallowed without opening the chat, while plain
    // Enter opens it in either case.
    case InterfaceKeyCode::kCtrlEnter:
      if (IsMultiplayer()) OpenChat(ChatAudience::kAllies);
      return true;
    case InterfaceKeyCode::kShiftEnter:
      if (IsMultiplayer()) OpenChat(ChatAudience::kEnemies);
      return true;
    case InterfaceKeyCode::kHome: CentreOn(GetSideSlot(GetLocalPlayer()).start); return true;
    default: return false;
  }
}

}  // namespace

bool HandleBattleKey(InterfaceKeyCode key) {
  if (!IsBattleInputEnabled() || IsBattleDecided()) return false;
  const bool shift = IsShiftHeld();
  // Chat must come before the other handlers, or typed letters would fire hotkeys and digits would
  // change the selection.
  if (keyboard.chatOpen) return HandleChatKey(key);
  // The order decides who gets a shared key, since the first handler to answer true stops the
  // rest. By default H is both hotkey action 0 and command entry 23, so the entry sees it only
  // when the action finds nobody to fire it.
  if (HandleHotkeyKey(key) || HandleNumberKey(key) || HandleOrderKey(key, shift) ||
      HandleViewKey(key)) {
    return true;
  }
  // There is no return here, so a bracket also reaches the command map, whose answer says whether
  // the key was used.
  if (key == Ch('[') || key == Ch(']')) TurnSelectedFormation(key == Ch('['));
  if (key == Alt('I')) {
    GamePanelPtr mission = CreateMissionPanel();
    if (mission != nullptr) OpenOverMap(std::move(mission));
    return true;
  }
  // This falls through as well: by default the same letter is bound to the guard entry, which the
  // command map may still run.
  if (key == Ch('g')) RaiseUndeadIfRoom();
  return RunCommandMap(key);
}

}  // namespace kv
