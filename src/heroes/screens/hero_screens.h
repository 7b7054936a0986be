// The screens on which heroes are chosen, made, looked at and rewarded.
#pragma once

#include <optional>

#include "core/content_ids.h"

namespace kv {

struct HeroRecord;
struct Rect;

namespace screen {
inline constexpr ScreenId kSavedGameChoice{1};
inline constexpr ScreenId kSavedGameInfo{2};
inline constexpr ScreenId kHeroAppearance{27};
inline constexpr ScreenId kHeroInfo{28};
inline constexpr ScreenId kPasswordPrompt{260};
inline constexpr ScreenId kHeroRoster{316};
inline constexpr ScreenId kQuickHeroCreation{319};
inline constexpr ScreenId kAttributePoints{
    347};  // 345 and 346 are the loading and options screens.
inline constexpr ScreenId kSkillPoints{348};
}  // namespace screen

enum class RosterPurpose { kSingleBattle, kCampaign, kMultiplayer };

// Without a stored hero it goes straight on to making one.
void OpenHeroRosterScreen(RosterPurpose purpose);
void CloseHeroRosterScreen();
bool IsRosterMultiplayer();
// Whether a hero has been picked to play with since the roster last opened.
bool IsHeroScreenActive();
void SetHeroScreenActive(bool active);

// With a level, it makes a temporary hero for one game.
void OpenQuickHeroCreation(std::optional<int> temporaryLevel = std::nullopt);
void CloseQuickHeroCreation();
// The lines picked in its two popups.
void ChooseQuickCreationRace(int line);
void ChooseQuickCreationClass(int line);
// Every choice made on it goes into the record at once.
void OpenHeroAppearanceScreen(HeroRecord& hero);
void CloseHeroAppearanceScreen();
// Shows the hero read-only, but for its experience lock, which is saved at once.
void OpenHeroInfoScreen(const HeroRecord& hero);
void CloseHeroInfoScreen();
// 0 to 10, for the deeds in the order in which the information screen shows them.
int GetAchievementRank(int row, int value);

// Without a number, they spend the current hero's own points.
void OpenAttributePointScreen(std::optional<int> creationPoints = std::nullopt);
void OpenSkillPointScreen(std::optional<int> creationPoints = std::nullopt);

void OpenVictoryDefeatScreen(bool won);
void FillResultsScreen();
// While the statistics are in front of it; and when they have closed.
void DeactivateResultsScreen();
void RefreshVictoryDefeatScreen();
bool IsResultsScreenOpen();

// For the controls that draw themselves.
void DrawHeroInfoPage();
void DrawSideUnitPreview(const Rect& area);
void RefreshAttributePointScreen();
void RefreshSkillPointScreen();

}  // namespace kv
