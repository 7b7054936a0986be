// A journey along a way of the campaign map, and the ambush that may stop it.
#pragma once

namespace kv {

struct CampaignAmbush;
struct InterfaceEvent;

void RunTravelAction(int location, int row);
void StartCampaignTravel(int location, int row);
void FinishCampaignTravel();
void OpenAmbushScreen();
void HandleAmbushScreenEvent(const InterfaceEvent& event);
void SelectAmbushSide(int row);
void FightCampaignAmbush();

void SetPendingCampaignAmbush(int ambush);
void SetPendingAmbushLocation(int location);
void SetPendingTravelOrigin(int location);
void SetPendingTravelDestination(int location);
// Null for an index that the table lacks.
const CampaignAmbush* GetCampaignAmbush(int index);

}  // namespace kv
