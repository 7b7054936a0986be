// Neutral bodies for what other folders already call here and is still to be written.

#include "battle/battle_screen.h"
#include "battle/input/control_groups.h"
#include "battle/input/mouse_schemes.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battle/panel/slot_actions.h"
#include "battle/pause.h"
#include "battle/score_boxes.h"

namespace kv {

void SetMinimapViewBox(Cell, bool) {}
void SetUpBattleScreen() {}
void CloseBattleScreen() {}
bool IsBattleScreenOpen() { return false; }
void OpenCommandPanelScreen() {}
void CloseCommandPanelScreen() {}
void ScrollViewAtScreenEdge() {}
void SetBattleInputEnabled(bool) {}
void SetBattleTimeLimit(std::optional<int>) {}
void AssignHotkeyGroup(int, SpellId) {}
void SetHelpLevel(HelpLevel) {}
void TogglePause(bool) {}
void CancelPause() {}
void ShowScoreBoxes(bool) {}

std::optional<int> FindControlGroupOf(ObjectId) { return {}; }
void SetPendingCommandMode(PointerMode, FourCc, PlacementLimit) {}
PointerMode GetPointerMode() { return PointerMode::kNormal; }
void OpenUnitAiProfilePanel() {}
void HandleBattleMouse(const InterfaceEvent&) {}
void TurnFormationRight() {}
void TurnFormationLeft() {}

}  // namespace kv
