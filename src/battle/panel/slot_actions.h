// The buttons' actions that keys and clicks on the map also reach. All work on the selection.
#pragma once

namespace kv {

void OpenProductionPanelForSelection();
void OpenUnitAiProfilePanel();
void OpenGameMenuPanel();

// Closes the panel over the map, and ends a placement or an armed pointer.
void CancelPanelCommand();

void TurnFormationRight();
void TurnFormationLeft();
void RaiseUndeadAtBuilding();
void BrewForSelection();

void UpgradeToAUJX();
void UpgradeToAUKX();
void UpgradeToAUXX();
void UpgradeToAULX();
void UpgradeToAUAX();
void UpgradeToAUMX();

}  // namespace kv
