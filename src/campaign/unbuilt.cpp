// Neutral bodies for what other folders already call here and is still to be written.

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/story_panels.h"

namespace kv {

int SumActiveCampaignBonuses(EffectKind, int) { return {}; }
const CampaignBattleSide* GetCampaignBattleSide(PlayerId) { return nullptr; }
const CampaignBattleHero* GetCampaignBattleHero(PlayerId) { return nullptr; }
CampaignPlayerState GetCampaignPlayerState() { return {}; }
int ApplyCampaignBattleResult(bool) { return 0; }
std::string GetSelectedCampaignBattleMapCode() { return {}; }
void SelectCampaignBattleMap(std::string_view) {}
void SetCampaignHeroName(std::string_view) {}
bool OpenCampaign(bool) { return false; }
int GetCampaignGold() { return 0; }
void SetCampaignGold(int) {}
void SaveCampaignState() {}
std::string GetCampaignMessageText() { return {}; }
std::optional<int> GetCampaignCompanion(int) { return std::nullopt; }
void ClearCampaignCompanion(int) {}
void LoadSpellTexts() {}
std::string GetPendingBattleLocationName() { return {}; }
void FreeProvinceData() {}
void EnterCampaignMap(std::string_view) {}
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
void DrawExperienceScreen() {}
void StartConversationScript(std::string_view) {}

}  // namespace kv
