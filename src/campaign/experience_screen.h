// The trainers of the campaign, who sell experience for crowns, and the offer of retinue points
// for crowns before a campaign battle.
#pragma once

namespace kv {

struct CampaignAction;
struct InterfaceEvent;

// For the experience action at that entry of the location's menu; false when it is none.
bool OpenExperienceActionScreen(int location, int entry);
// The same for an action in hand.
bool ShowExperienceActionScreen(const CampaignAction& action);
bool IsExperienceActionScreenOpen();
void HandleExperienceActionEvent(const InterfaceEvent& event);
// Sets the slider and the buy button by the crowns that the campaign holds.
void UpdateExperiencePurchase();
void BuyExperience();
int GetChosenExperienceSteps();

// The crowns offer's radio choices: 0 nothing, 1 four points for ten crowns, 2 ten for thirty.
void HandleCrownsOfferEvent(const InterfaceEvent& event);
void ShowCrownsOfferTexts();
void UpdateCrownsOfferButtons();
void ApplyCrownsOfferChoice(int choice);

}  // namespace kv
