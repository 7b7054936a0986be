/*
 * Draws the two offers of a shop so that they can be drawn again at will. DrawShopStock seeds the
 * dice from the saved pair for that kind of shop plus a check value of the entry's name, picks the
 * offers, then puts the dice back. The seeds live in the campaign's state, and the accessors at
 * the end read and write those same words.
 */
#include "campaign/screens/shop_stock.h"

#include <algorithm>
#include <vector>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "core/dice.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "platform/cipher.h"

namespace kv {
namespace {

constexpr int kChanceSides = 100;
constexpr int kHighestPrice = 32767;  // Prices are kept in 16 bits.

AllowedRarities ItemRarities(const CampaignOffer& offer) {
  // Qualities 0..3 are the minor, lesser, greater and artifact classes; a set item is never drawn.
  std::array<bool, 4> allowed{true, true, true, true};
  // A bound outside its range sets no limit. Minimum 1 with maximum 2 leaves lesser and greater.
  if (offer.minQuality >= 1 && offer.minQuality <= 3) {
    for (int quality = 0; quality < offer.minQuality; ++quality) allowed[quality] = false;
  }
  if (offer.maxQuality >= 0 && offer.maxQuality <= 2) {
    for (int quality = offer.maxQuality + 1; quality < 4; ++quality) allowed[quality] = false;
  }
  return {.minor = allowed[0], .lesser = allowed[1], .greater = allowed[2], .artifact = allowed[3]};
}

// Minimum 0 with maximum 2 marks both ends, and the gap between them is then filled. A maximum
// outside 0 to 2 adds nothing, so minimum 0 then allows quality 0 alone.
AllowedQualities MercenaryQualities(const CampaignOffer& offer) {
  AllowedQualities allowed{};
  // Any minimum other than 0 or 1, a negative one too, admits the best bands.
  allowed[offer.minQuality == 0 || offer.minQuality == 1 ? offer.minQuality : 2] = true;
  if (offer.maxQuality >= 0 && offer.maxQuality <= 2) allowed[offer.maxQuality] = true;
  if (allowed[0] && allowed[2]) allowed[1] = true;
  return allowed;
}

// A fixed offer is its own index. A random one uses the dice, so the result depends on the seed
// and on the draws before it.
int DrawOffer(const CampaignAction& entry, const CampaignOffer& offer) {
  if (!offer.random) return offer.index;
  if (entry.type == CampaignActionType::kMerchant) return PickRandomItem(ItemRarities(offer));
  const Race race =
      offer.side >= 0 && offer.side < kRaceCount ? static_cast<Race>(offer.side) : Race::kNone;
  return PickRandomMercenary(MercenaryQualities(offer), race);
}

std::uint32_t NameCheckValue(const CampaignAction& entry) {
  const std::vector<std::uint8_t> name(entry.name.begin(), entry.name.end());
  return CRCBlock(name);
}

}  // namespace

ShopOffers DrawShopStock(const CampaignAction& entry) {
  RollDice(1, kChanceSides);
  // Read after the roll above, so the dice later resume from just behind that one roll, however
  // many the stock takes.
  const std::uint32_t keptLow = GetRandomStateLow();
  const std::uint32_t keptHigh = GetRandomStateHigh();

  const bool merchant = entry.type == CampaignActionType::kMerchant;
  ShopStockSeeds& seeds = TheCampaign().seeds;
  std::int32_t& seedA = merchant ? seeds.merchantA : seeds.tavernA;
  std::int32_t& seedB = merchant ? seeds.merchantB : seeds.tavernB;
  // The first word alone marks a pair as not drawn, so both are set together. Saving at once keeps
  // the stock the same after a reload.
  if (seedA == kShopSeedNotDrawn) {
    seedA = static_cast<std::int32_t>(keptLow);
    seedB = static_cast<std::int32_t>(keptHigh);
    SaveCampaignState();
  }
  const std::uint32_t name = NameCheckValue(entry);
  // The sums are unsigned and may wrap around.
  SeedRandom(static_cast<std::uint32_t>(seedA) + name, static_cast<std::uint32_t>(seedB) + name);

  ShopOffers offers{kNoOffer, kNoOffer};
  // One roll serves all offers: at 40, a chance of 40 passes and 39 does not. A chance of 100
  // passes at any roll, 0 at none.
  const int roll = RollDice(1, kChanceSides);
  auto next = offers.begin();
  for (const CampaignOffer& offer : entry.offers) {
    // Offers that pass fill the places from the front, so the earlier ones win and a lone offer is
    // always in the first place.
    if (next == offers.end()) break;
    if (offer.chance < roll) continue;
    *next++ = DrawOffer(entry, offer);
  }
  SeedRandom(keptLow, keptHigh);
  return offers;
}

int GetMerchantPrice(int item, int percent) {
  // Multiplied in 64 bits so that a large value cannot overflow; the division drops fractions, so
  // 33 at 50 percent costs 16.
  const std::int64_t price = std::int64_t{GetItemValue(item)} * percent / 100;
  return static_cast<int>(std::clamp<std::int64_t>(price, 0, kHighestPrice));
}

std::int32_t GetMerchantSeedLow() { return TheCampaign().seeds.merchantA; }
std::int32_t GetMerchantSeedHigh() { return TheCampaign().seeds.merchantB; }
void SetMerchantSeedLow(std::int32_t word) { TheCampaign().seeds.merchantA = word; }
void SetMerchantSeedHigh(std::int32_t word) { TheCampaign().seeds.merchantB = word; }
std::int32_t GetTavernSeedLow() { return TheCampaign().seeds.tavernA; }
void SetTavernSeedLow(std::int32_t word) { TheCampaign().seeds.tavernA = word; }

}  // namespace kv
