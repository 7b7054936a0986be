// What the campaign's screens draw by themselves, each in its owner-drawn control.
#pragma once

namespace kv {

void DrawCampaignWorldMap();
void DrawCampaignMapLabels();
void DrawLocationMenu();
void DrawLocationMenuIcons();
void DrawLocationScreen();
void DrawCampaignAmbush();
void DrawCampaignBattleScreen();
void DrawDiplomacyScreen();
void DrawJournalScreen();
void DrawTavernScreen();
void DrawMerchantScreen();
void DrawItemSlotChoiceScreen();
void DrawItemRewardScreen();
void DrawCampaignItemsScreen();
void DrawCampaignCompanionsScreen();
void DrawCampaignBonusScreen();
void DrawCampaignHintScreen();
void DrawRetinueHireScreen();
void DrawExperienceScreen();

}  // namespace kv
