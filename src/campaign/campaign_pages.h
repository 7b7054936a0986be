// The campaign's pages that the map, its menu and the results open over the map.
#pragma once

#include <string_view>

namespace kv {

void OpenLocationScreen(int location);
void OpenCampaignMenu();
void OpenJournalScreen();
void OpenMerchantScreen(int location, int row);
void OpenTavernScreen(int location, int row);
bool OpenExperienceActionScreen(int location, int row);
bool OpenRetinueActionScreen(int location, int row);
// -1 opens nothing.
void OpenItemRewardScreen(int item);
void OpenCampaignResultScreen(std::string_view first, std::string_view second,
                              std::string_view third, std::string_view fourth);
void OpenDifficultyOfferDialog();

// The journal text of an action's or an ambush's outcome.
void AppendCampaignJournalEntry(int index, bool outcome, bool isAmbush);

}  // namespace kv
