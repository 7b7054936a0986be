// The rules that the campaign's world follows: conditions, what the hero sees and where it stands.
#pragma once

namespace kv {

struct CampaignAction;
struct CampaignCondition;

// How a side regards the hero, from its diplomacy value.
enum class CampaignRelationClass { kAlly, kFriend, kNeutral, kEnemy };
CampaignRelationClass GetCampaignRelationClass(int side);

// The entries of a location's menu, as a hero standing at it would see them. False when there
// is no entry `n`.
int CountCampaignLocationMenuEntries(int location);
bool GetCampaignLocationMenuEntry(int location, int n, CampaignAction& entry);

// The campaign's calendar: days 1..365 of years counted from the campaign's first.
int GetCampaignDay();
int GetCampaignYear();

// Whether the condition holds at the location; a variable that is not global is that location's.
bool TestCampaignCondition(int location, const CampaignCondition& condition);

// The hero now stands there; with `reveal` the place and its neighbours come to light, and the
// campaign is saved.
void SetCampaignCurrentLocation(int location, bool reveal);
void RevealCampaignLocation(int location);

}  // namespace kv
