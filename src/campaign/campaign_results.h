// What the hero's deeds do to the campaign: the outcomes of battles and choices, the ambushes that
// strike on a journey, and how hard a battle looks beforehand.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kv {

struct CampaignAction;
struct CampaignAmbushRoll;
enum class Race : std::int32_t;

// What a result leaves for the pages over the map to show.
struct CampaignResultPages {
  int experience = 0;  // Added to the hero.
  std::string video;   // A cut scene to play.
  int item = -1;       // An item granted, for the reward page.
  bool relationChanged = false;
  bool offerEasier = false;  // An early defeat: the offer of an easier campaign.
};

// `outcome` is a battle won, or the second option of a choice. Only the rules: the campaign, the
// hero and the journal change, and nothing opens.
CampaignResultPages ApplyCampaignActionRules(const CampaignAction& action, bool outcome);
// The rules, then the pages that they call for. Gives the experience that was added to the hero.
int ApplyCampaignActionResult(const CampaignAction& action, bool outcome);

// The position of the ambush that strikes in the origin's or the destination's list, or -1.
int RollCampaignAmbush(int origin, int destination, CampaignAmbushRoll& roll);

// 0..5 for a battle action fought as `race`; 0 for any other action.
int EstimateCampaignBattleDifficulty(int action, Race race);

// The messages of the relations that the last result changed, at most four.
inline constexpr int kMaxRelationMessages = 4;
struct RelationMessages {
  std::array<std::string, kMaxRelationMessages> texts;
  int count = 0;
};
const RelationMessages& GetCampaignRelationMessages();

}  // namespace kv
