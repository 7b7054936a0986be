// Neutral bodies for what other folders already call here and is still to be written.

#include "battle/battle_screen.h"
#include "battle/battle_services.h"
#include "battle/input/control_groups.h"
#include "battle/input/keyboard.h"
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
void CreateCommandPanel() {}
void DeleteCommandPanel() {}
bool HasCommandPanel() { return false; }
void RefreshCommandPanel(bool) {}
void InvalidatePanelSection(PanelSection) {}
void InvalidateCommandPanel() {}
void NotifyCommandPanelObjectEvent(PanelObjectEvent, PlayerId, ObjectId) {}
void UpdateCommandPanelTick() {}
void DrawCommandPanel() {}
void SetHelpLevel(HelpLevel) {}
void TogglePause(bool) {}
void CancelPause() {}
void ShowScoreBoxes(bool) {}
void SetCommandPanelValue(PanelMode) {}
void SetCommandPanelValue(InfoPage) {}
BuildMenuList GetUnitTypeCommands(const BuildingLogicObject&) { return {}; }
void RefreshPanelForSelection(bool) {}
PanelMode GetSelectionKind() { return {}; }
void PlaceOrderMarker(Point, MarkerStyle) {}
void AddWallSegmentAt(Cell) {}
std::optional<Cell> MinimapPointToMap(Point) { return {}; }
void SetRightSideObject(const LogicObjectBase*) {}
void OpenProductionPanelForSelection() {}
void OpenUnitAiProfilePanel() {}
void CreatePanelMinimap() {}
bool HandleBattleKey(InterfaceKeyCode) { return false; }
void HandleCommandPanelEvent(const InterfaceEvent&) {}
void UpdatePanelHover(const InterfaceEvent&) {}
void StepBattleServices() {}
void EquipHeroItems() {}

}  // namespace kv
