/*
 * Turns a retinue offer into a filled slot, then settles it as a won campaign action. Call
 * FillRetinueSlot first, because CompleteRetinueHire begins by saving the hero.
 */
#include "campaign/screens/retinue_hire.h"

#include <algorithm>

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/location_menu.h"
#include "data/experience.h"
#include "data/fresh_records.h"
#include "data/types/army_table.h"
#include "heroes/current_hero.h"
#include "heroes/retinue/retinue_slot.h"

namespace kv {

void FillRetinueSlot(RetinueSlot& slot, const CampaignAction& offer) {
  const int level = std::clamp(offer.level, 1, kHighestUnitLevel);
  slot = RetinueSlot{.inUse = true, .killerType = -1, .killerOwner = -1, .code = offer.unitCode};
  UnitRecord& unit = slot.unit;
  // The type's stats go in first; the offer's name and level are then set over them.
  CopyArmyTypeStats(offer.unitCode, unit);
  unit.typeIndex = FindArmyIndex(offer.unitCode);
  unit.name = offer.unitName;
  unit.level = 0;  // Level 1.
  // An offer of level 3 is raised twice from the stored 0 and ends at 2.
  for (int raised = 1; raised < level; ++raised) LevelUpUnitRecord(unit);
  unit.experience = CreatureLevelExperience(level);
}

void CompleteRetinueHire(const CampaignAction& offer, int action) {
  SaveCurrentHero();
  // A negative cost counts as 0 and adds no gold. Whether the hero can pay is for the caller to
  // check.
  SetCampaignGold(GetCampaignGold() - std::max(offer.cost, 0));
  UpdateCampaignMapCaptions(false);
  // The result call is not told which action was won, so action and location are set before it.
  SetPendingCampaignAction(action);
  SetPendingActionLocation(TheCampaign().current.index);
  ApplyCampaignBattleResult(true);
}

}  // namespace kv
