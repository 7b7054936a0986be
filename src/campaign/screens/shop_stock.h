// What a merchant or a tavern has on its shelves. Each kind of shop keeps one pair of seed words
// from its first visit after a battle, so a shop shows the same stock until the next battle, and
// the check value of its name tells two shops apart.
#pragma once

#include <array>
#include <cstdint>

namespace kv {

struct CampaignAction;

inline constexpr int kShopOffers = 2;
inline constexpr int kNoOffer = -1;
using ShopOffers = std::array<int, kShopOffers>;

// The two offers of a merchant's or a tavern's entry: items, or mercenary bands. Draws the seed
// pair, and saves it, on the first visit of that kind of shop; the dice go on afterwards as if
// nothing had been drawn.
ShopOffers DrawShopStock(const CampaignAction& entry);

// The two shops' screens, for an entry of their kind.
void OpenMerchantForEntry(const CampaignAction& entry);
void OpenTavernForEntry(const CampaignAction& entry);

// What an item costs at a merchant that sells at `percent` of its value.
int GetMerchantPrice(int item, int percent);

// The seed words by shop; -1 until a stock has been drawn since the last battle.
std::int32_t GetMerchantSeedLow();
std::int32_t GetMerchantSeedHigh();
void SetMerchantSeedLow(std::int32_t word);
void SetMerchantSeedHigh(std::int32_t word);
std::int32_t GetTavernSeedLow();
void SetTavernSeedLow(std::int32_t word);

}  // namespace kv
