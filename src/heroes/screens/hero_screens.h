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

void OpenVictoryDefeatScreen(bool won);
// When the statistics in front of it have closed.
void RefreshVictoryDefeatScreen();

// For the controls that draw themselves.
void DrawHeroInfoPage();
void DrawSideUnitPreview();
void RefreshAttributePointScreen();
void RefreshSkillPointScreen();

}  // namespace kv
