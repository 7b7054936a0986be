// The keys of a battle, which the language's key map may rebind.
#pragma once

#include "display/interface/key_code.h"

namespace kv {

// The key map's first entries belong to panels.
inline constexpr int kFastRepairKeyEntry = 0;
inline constexpr int kSlowRepairKeyEntry = 1;
inline constexpr int kFirstSpellSchoolKeyEntry = 2;
inline constexpr int kSpellBookKeyEntry = 61;

// Also reads the key map's file, and forgets the control groups.
void SetDefaultKeyMap();
// The language's key map over the defaults, line by line; without the file the defaults stay.
void LoadKeyMapFile();
InterfaceKeyCode GetKeyMapKey(int entry);

// True when the key was used.
bool HandleBattleKey(InterfaceKeyCode key);

inline constexpr int kHotkeyActionCount = 48;

// Fires an ability with whichever unit or building can, selected or not. False leaves the key to
// the next action that shares it.
bool HotkeyAction(int action);
InterfaceKeyCode GetHotkeyMapKey(int action);
// The first action bound to the key that acts.
bool HandleHotkeyKey(InterfaceKeyCode key);

}  // namespace kv
