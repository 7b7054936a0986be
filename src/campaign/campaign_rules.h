// The rules that the campaign's world follows: conditions, what the hero sees and where it stands.
#pragma once

#include <cstdint>

namespace kv {

struct CampaignAction;
struct CampaignCondition;

// How a place looks from where the hero stands.
enum class CampaignLocationStatus : std::int16_t { kCurrent, kReachable, kRevealed, kHidden };

// How a side regards the hero, by its diplomacy value.
enum class CampaignRelationClass : std::int16_t { kAlly, kFriend, kNeutral, kEnemy };

// Whether the condition holds at the location; a variable that is not global is that location's.
bool TestCampaignCondition(int location, const CampaignCondition& condition);
// Carries out an effect: a victory's on a won outcome, a defeat's on a lost one. True when a
// variable changed.
bool ApplyCampaignCondition(int location, bool outcome, const CampaignCondition& condition);

// The hero now stands there; with `reveal` the place and its neighbours come to light, and the
// campaign is saved.
void SetCampaignCurrentLocation(int location, bool reveal);
// Reaches only the direct neighbours, and only those whose conditions hold now.
void RevealCampaignLocation(int location);

bool AreCampaignLocationConditionsMet(int location);
bool IsCampaignLocationRevealed(int location);
CampaignLocationStatus GetCampaignLocationStatus(int location);

// The rows of a place's menu: its actions at the current place, travel to a reachable one, and
// always the place's information and a close entry last.
int CountCampaignLocationMenuEntries(int location);
// Fetching the current place's entries draws new names for the retinue actions that take one.
bool GetCampaignLocationMenuEntry(int location, int n, CampaignAction& entry);

int GetCampaignDay();  // 1..365
int GetCampaignYear();

CampaignRelationClass GetCampaignRelationClass(int side);

// The nearest place within a square of half-width `radius`, or -1; the earlier one on a tie.
int FindNearestCampaignLocation(int x, int y, int radius, bool revealedOnly);

}  // namespace kv
