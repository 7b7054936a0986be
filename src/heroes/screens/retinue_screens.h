// The screens of the retinue and of its fallen.
#pragma once

namespace kv {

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
bool IsUnitListScreenOpen();

// For the controls that draw themselves.
void DrawRetinueVeteranCard(int card);
void DrawRetinueRecruitCard(int card);
void DrawUnitListSprite(int entry);
void DrawUnitListSelection();

}  // namespace kv
