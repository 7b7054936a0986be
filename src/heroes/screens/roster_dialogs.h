// What the roster and the dialogs over it ask of each other.
#pragma once

#include <string>
#include <string_view>

#include "display/interface/control_item.h"

namespace kv {

struct HeroRecord;

enum class PromptPurpose { kPlay, kDelete, kContinue };

// The hero that the roster shows, if any.
const HeroRecord* GetShownRosterHero();
// The roster ignores the player while a dialog over it is open.
void SetRosterActive(bool active);
bool HasSavedGame();
void SelectPreselectedHero();

// With the password given, or with none asked for.
void PlayShownHero(bool passwordGiven);
void LoadShownHeroGame();
void DeleteSelectedHero();
void ReloadRosterScreen();

void OpenSavedGameChoice();
void OpenSavedGameInfo();
void OpenPasswordPrompt(PromptPurpose purpose);
void ClosePasswordPrompt();
void ShowHeroNotDeleted(std::string_view name);

// A password's field shows only stars; the letters typed are kept here.
void ReadMaskedField(ControlRef field, std::string& typed);

// Skills of tiers that the hero's points have not opened go back into its unspent points.
void RefundClosedSkills(HeroRecord& hero);

}  // namespace kv
