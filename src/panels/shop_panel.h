// What the shop panel sells, and for how much.
#pragma once

#include "data/players.h"
#include "world/object_id.h"

namespace kv {

// In place of an item number: the two potions.
inline constexpr int kHealingPotionOffer = -1;
inline constexpr int kManaPotionOffer = -2;

// The same amount of each of the four resources.
int ComputeShopOfferPrice(ObjectId shop, int offerValue, PlayerId player);

}  // namespace kv
