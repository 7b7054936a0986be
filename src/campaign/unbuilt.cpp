// Neutral bodies for what other folders already call here and is still to be written.

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/story_panels.h"

namespace kv {

bool TestCampaignCondition(int, const CampaignCondition&) { return false; }
void RevealCampaignLocation(int) {}
void PlayCampaignCutScene(std::string_view) {}
const CampaignBattleSide* GetCampaignBattleSide(PlayerId) { return nullptr; }
const CampaignBattleHero* GetCampaignBattleHero(PlayerId) { return nullptr; }
int ApplyCampaignBattleResult(bool) { return 0; }
std::string GetSelectedCampaignBattleMapCode() { return {}; }
void SelectCampaignBattleMap(std::string_view) {}
std::string GetCampaignMessageText() { return {}; }
void FreeProvinceData() {}
void EnterCampaignMap(std::string_view) {}
void DrawCampaignWorldMap() {}
void DrawCampaignMapLabels() {}
void DrawLocationMenu() {}
void DrawLocationMenuIcons() {}
void DrawCampaignAmbush() {}
void DrawCampaignBattleScreen() {}
void DrawExperienceScreen() {}
void StartConversationScript(std::string_view) {}
CampaignRelationClass GetCampaignRelationClass(int) { return CampaignRelationClass::kNeutral; }
int CountCampaignLocationMenuEntries(int) { return 0; }
bool GetCampaignLocationMenuEntry(int, int, CampaignAction&) { return false; }
int GetCampaignDay() { return 1; }
int GetCampaignYear() { return 0; }
void LeaveCampaignMap() {}
void UpdateCampaignMapCaptions(bool) {}
void SetCampaignMapStatusText(std::optional<std::string_view>) {}
void SetCampaignMapInputEnabled(bool) {}
void SetCampaignMapMenuEnabled(bool) {}
bool AreCampaignSoundsEnabled() { return false; }
void SetPendingCampaignAction(int) {}
void SetPendingActionLocation(int) {}

}  // namespace kv
