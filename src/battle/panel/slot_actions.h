// The buttons' actions that keys and clicks on the map also reach. All work on the selection.
#pragma once

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// The actions of the unit and group buttons. Each takes the slot that it sits in, and ignores it.
void StopSelectedUnits(int slot = 0);
void ArmMoveCommand(int slot = 0);
void ArmAttackCommand(int slot = 0);
void ArmWaypointCommand(int slot = 0);
void ArmGuardCommand(int slot = 0);
void ShowFormationPage(int slot = 0);
// A hero's, or else the first selected unit's, action against the object at hand.
void ReplanHeroOrder(int slot = 0);
void OpenSpellBook(int slot = 0);
void OpenBuildMenuPage1(int slot = 0);
void OpenBuildMenuPage2(int slot = 0);
// Four elf workers at a time become one.
void MergeSelectedUnits(int slot = 0);
void SacrificeSelection(int slot = 0);
void TransformSelection(int slot = 0);
void HarvestCorpsesForSelection(int slot = 0);
void SalvageRuinsForSelection(int slot = 0);
void UnloadSelectedCarriers(int slot = 0);

// The tests that enable some of them.
bool IsMergeArrangement();
bool IsSacrificeCandidate(const UnitLogicObject& unit);
bool IsUndeadRaiseBuilding(const LogicObjectBase* object);

void OpenProductionPanelForSelection();
void OpenUnitAiProfilePanel();
void OpenGameMenuPanel();

// Closes the panel over the map, and ends a placement or an armed pointer.
void CancelPanelCommand();

// Slot n of the formation page chooses formation n; the group forms up round its best unit.
void ChooseFormation(int slot);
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
