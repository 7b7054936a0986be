// A veteran hired for crowns joins the retinue at the level of its offer; then the offer counts as
// a won action, with all that its result brings.
#pragma once

namespace kv {

struct CampaignAction;
struct RetinueSlot;

void FillRetinueSlot(RetinueSlot& slot, const CampaignAction& offer);
// Once the slot is filled: saves the hero, takes the crowns and applies the action's result.
void CompleteRetinueHire(const CampaignAction& offer, int action);

}  // namespace kv
