// Neutral bodies for what other folders already call here and is still to be written.

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/story_panels.h"

namespace kv {

// Answers false for each condition, whatever the location.
bool TestCampaignCondition(int, const CampaignCondition&) { return false; }
// Leaves the location's revealed flag, which WriteCampaignStateFile saves, as it is.
void RevealCampaignLocation(int) {}
// Null stands for no side, so callers must test the result before they use it.
const CampaignBattleSide* GetCampaignBattleSide(PlayerId) { return nullptr; }
const CampaignBattleHero* GetCampaignBattleHero(PlayerId) { return nullptr; }
int ApplyCampaignBattleResult(bool) { return 0; }
std::string GetSelectedCampaignBattleMapCode() { return {}; }
void SelectCampaignBattleMap(std::string_view) {}
std::string GetCampaignMessageText() { return {}; }
void EnterCampaignMap(std::string_view) {}
void OpenCampaignCompanionsScreen() {}
// Both the empty text and the nullopt that travel.cpp passes are dropped here.
void SetCampaignMapStatusText(std::optional<std::string_view>) {}
void UpdateCampaignMapCaptions(bool) {}
// With false and the entry untouched, RunTravelAction and StartCampaignTravel both return before a
// journey begins.
bool GetCampaignLocationMenuEntry(int, int, CampaignAction&) { return false; }
// These drawing calls return at once and put nothing on the screen.
void DrawCampaignWorldMap() {}
void DrawCampaignMapLabels() {}
void DrawLocationMenu() {}
void DrawLocationMenuIcons() {}
void DrawLocationScreen() {}
void DrawCampaignAmbush() {}
void DrawCampaignBattleScreen() {}
void DrawDiplomacyScreen() {}
void DrawJournalScreen() {}
void DrawTavernScreen() {}
void DrawMerchantScreen() {}
void DrawItemSlotChoiceScreen() {}
void DrawItemRewardScreen() {}
void DrawCampaignItemsScreen() {}
void DrawCampaignCompanionsScreen() {}
void DrawCampaignBonusScreen() {}
void DrawCampaignHintScreen() {}
void DrawRetinueHireScreen() {}

}  // namespace kv
