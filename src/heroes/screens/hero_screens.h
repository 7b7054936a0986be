// The screens on which heroes are chosen, made, looked at and rewarded.
#pragma once

#include <optional>

namespace kv {

struct HeroRecord;

enum class RosterPurpose { kSingleBattle, kCampaign, kMultiplayer };

void OpenHeroRosterScreen(RosterPurpose purpose);
void CloseHeroRosterScreen();

// With a level, it makes a temporary hero for one game.
void OpenQuickHeroCreation(std::optional<int> temporaryLevel = std::nullopt);
void OpenHeroInfoScreen(const HeroRecord& hero);

// Without a number, they spend the current hero's own points.
void OpenAttributePointScreen(std::optional<int> creationPoints = std::nullopt);
void OpenSkillPointScreen(std::optional<int> creationPoints = std::nullopt);

// Whether the game on hand was started from the hero roster, which the results lead back to.
bool IsHeroScreenActive();

void OpenVictoryDefeatScreen(bool won);
void FillResultsScreen();
// While the statistics are in front of it; and when they have closed.
void DeactivateResultsScreen();
void RefreshVictoryDefeatScreen();
bool IsResultsScreenOpen();

// For the controls that draw themselves.
void DrawHeroInfoPage();
void DrawSideUnitPreview();
void RefreshAttributePointScreen();
void RefreshSkillPointScreen();

}  // namespace kv
