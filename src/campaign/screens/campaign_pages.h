// The pages that open over the campaign map: shops, the journal, the campaign menu and its lists,
// what a location offers, rewards, options, the retinue and the hero's items.
#pragma once

#include <string>
#include <string_view>

namespace kv {

struct CampaignAction;

// The merchant and the tavern of a location's menu entry. Nothing opens for an entry of another
// kind, or one that cannot be fetched.
void OpenMerchantScreen(int location, int row);
void OpenTavernScreen(int location, int row);
// For an entry that has been fetched already.
void OpenShopScreen(const CampaignAction& entry);
void UpdateMerchantButtons();
void UpdateTavernScreen();

// The campaign menu of the map's menu button, and what it leads to.
void OpenCampaignMenu();
void OpenCampaignBonusScreen();
void OpenDiplomacyScreen();
void OpenCampaignHintScreen();
// What a result did to the relations, in up to four lines.
void OpenCampaignResultScreen(std::string_view first, std::string_view second,
                              std::string_view third, std::string_view fourth);
// After an early defeat: the offer to make the campaign easier.
void OpenDifficultyOfferDialog();

// A location as seen from anywhere on the map.
void OpenLocationScreen(int location);
std::string GetCampaignLocationParagraph(int location, int n);
int GetCampaignLocationOwner(int location);

// Buying experience for crowns at a location's menu entry; false when nothing opened.
bool OpenExperienceActionScreen(int location, int row);

// An item that a result grants; -1 grants none.
void OpenItemRewardScreen(int item);
void UpdateItemRewardScreen();
// When every retinue slot is in use, the hired unit takes the place of one of them.
void OpenRetinueReplaceScreen(int location, int action);

void OpenCampaignOptionsScreen();
// False, with nothing opened, when the entry is no retinue action offered there.
bool OpenRetinueActionScreen(int location, int entry);

enum class ItemSlotMode { kSell, kDiscard };
// Sells to a merchant at its buy-back percentage, or throws an item away to make room.
void OpenItemSlotScreen(int percentage, ItemSlotMode mode);
void OpenCampaignItemsScreen();
// Swaps the items of two of the current hero's 23 slots; the rest of each slot stays.
void SwapHeroItems(int first, int second);

}  // namespace kv
