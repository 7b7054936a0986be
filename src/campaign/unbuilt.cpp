// Neutral bodies for what other folders already call here and is still to be written.

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_pages.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/story_panels.h"

namespace kv {

void PlayCampaignCutScene(std::string_view) {}
void FreeProvinceData() {}
void DrawLocationScreen() {}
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
void OpenLocationScreen(int) {}
void OpenCampaignMenu() {}
void OpenJournalScreen() {}
void OpenMerchantScreen(int, int) {}
void OpenTavernScreen(int, int) {}
bool OpenExperienceActionScreen(int, int) { return false; }
bool OpenRetinueActionScreen(int, int) { return false; }
void OpenItemRewardScreen(int) {}
void OpenCampaignResultScreen(std::string_view, std::string_view, std::string_view,
                              std::string_view) {}
void OpenDifficultyOfferDialog() {}
void AppendCampaignJournalEntry(int, bool, bool) {}

}  // namespace kv
