// The screens of the retinue and of its fallen.
#pragma once

namespace kv {

struct InterfaceEvent;

// Recruiting comes before a battle, and a review after one.
enum class RetinueMode { kReview, kRecruit };

void OpenRetinueScreen(RetinueMode mode, int armyPoints);
void CloseRetinueScreen(bool releaseSprites);
// As if its confirming button had been clicked.
void ConfirmRetinueScreen();
// After the points or the cards changed.
void RefreshRetinueScreen();

bool IsRetinueScreenOpen();
bool IsRetinueScreenRecruiting();
// The hand-over to the screen of the fallen and back.
void DeactivateRetinueScreen();
void ReactivateRetinueScreen();

// The hero's fallen veterans, over the retinue screen.
void OpenFormerUnitsScreen();
void CloseFormerUnitsScreen();
void FillFormerUnitsScreen();
void SelectFormerUnit(int entry);  // Or -1 for none.
void HandleFormerUnitsEvent(const InterfaceEvent& event);
bool IsUnitListScreenOpen();

// For the controls that draw themselves.
void DrawRetinueVeteranCard(int card);
void DrawRetinueRecruitCard(int card);
void DrawUnitListSprite(int entry);
void DrawUnitListSelection();

}  // namespace kv
