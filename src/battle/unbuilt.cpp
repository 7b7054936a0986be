// Neutral bodies for what other folders already call here and is still to be written.

#include "battle/battle_screen.h"
#include "battle/input/control_groups.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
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
void SetPendingCommandMode(PointerMode, FourCc, PlacementLimit) {}
BuildMenuList GetUnitTypeCommands(const BuildingLogicObject&) { return {}; }
void RefreshPanelForSelection(bool) {}
PanelMode GetSelectionKind() { return {}; }
std::optional<int> FindControlGroupOf(ObjectId) { return {}; }
std::optional<Rect> GetDragRectangle() { return {}; }
bool IsWallLineDragging() { return false; }
std::span<const WallSegment> GetWallSegments() { return {}; }
void ReplaceIdInControlGroups(ObjectId, ObjectId) {}

std::optional<int> GetBattleTimeLimit() { return std::nullopt; }

}  // namespace kv
