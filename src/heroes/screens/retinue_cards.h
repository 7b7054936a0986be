// What the retinue screen's cards share with the screen that holds them: where they lie, whether
// one is being carried, and what its unit costs.
#pragma once

#include <array>
#include <string>

#include "core/content_ids.h"
#include "core/geometry.h"
#include "heroes/retinue/retinue_slot.h"

namespace kv::retinue_screen {

inline constexpr std::array<int, kRetinueSlotCount> kVeteranX{417, 515, 613, 515,
                                                              613, 417, 515, 613};
inline constexpr std::array<int, kRetinueSlotCount> kLeftX{93, 191, 289, 93, 191, 93, 191, 289};
inline constexpr std::array<int, kRetinueSlotCount> kCardY{125, 125, 125, 245, 245, 365, 365, 365};
// Of a card's unit picture, from the card's corner.
inline constexpr Point kPictureOffset{2, 2};

bool Recruiting();
ScreenId VeteranCard(int n);
ScreenId LeftCard(int n);
// A card that is being carried follows the pointer.
bool IsCarried(ScreenId card);
Point CardCorner(ScreenId card, Point resting);

std::string CostText(int cost);
int VeteranCost(int slot);
int RecruitCost(int place);
bool IsVeteranSelectable(int slot);
bool IsRecruitAffordable(int place);

}  // namespace kv::retinue_screen
