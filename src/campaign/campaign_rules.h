// The rules that the campaign's world follows: conditions, what the hero sees and where it stands.
#pragma once

namespace kv {

struct CampaignAction;
struct CampaignCondition;

// Whether the condition holds at the location; a variable that is not global is that location's.
bool TestCampaignCondition(int location, const CampaignCondition& condition);

// The hero now stands there; with `reveal` the place and its neighbours come to light, and the
// campaign is saved.
void SetCampaignCurrentLocation(int location, bool reveal);
void RevealCampaignLocation(int location);

// Entry n of the location's menu, an action or one of the fixed rows; false when there is none.
bool GetCampaignLocationMenuEntry(int location, int n, CampaignAction& entry);

}  // namespace kv
