/*
 * Keeps the stock and prices of the map's shops in one list, looked up by building. TickShops
 * fills it once, when a check first falls due, by drawing goods and price factors for the neutral
 * shop buildings; SetShopOfferedItem and attacks then change single entries. Saving writes the
 * list in its order, and loading checks a whole new list before it replaces the current one.
 */
#include "data/items/shops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>

#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "data/items/item_table.h"
#include "data/types/building_table.h"
#include "panels/hero_panels.h"
#include "scenario/chunk.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"

namespace kv {
namespace {

constexpr FourCc kChunkTag = "SSHM"_cc;
constexpr int kCheckInterval = 2000;

constexpr int kNormalPrice = 100;
constexpr int kPriceSpread = 10;
constexpr int kPriceRise = 50;
constexpr int kHighestPrice = 300;

// Only the first few shops of a map may have the rarest items.
constexpr int kShopsWithArtifacts = 4;
constexpr int kShopsWithSetItems = 2;

struct Shop {
  static constexpr std::size_t kStoredSize = 36;

  bool open = true;  // Until it is attacked. It goes on selling all the same.
  ObjectId building = kNoObject;
  std::array<int, kShopOfferCount> items{};
  PerPlayer<int> priceFactors{};  // In percent.
  Cell cell;

  bool IsValid() const {
    // An empty table still answers a draw with item 1.
    const auto isOffer = [](int item) { return item == 0 || item == 1 || IsItem(item); };
    // A new Shop starts with factors of 0, which fail here, so StockShop has to set them all.
    const auto isFactor = [](int factor) { return factor > 0 && factor <= kHighestPrice; };
    return IsRegistryId(building) && std::ranges::all_of(items, isOffer) &&
           std::ranges::all_of(priceFactors, isFactor);
  }

  // This field list defines the saved layout for reading and writing alike, so a change of order
  // or width changes the format. Item numbers up to 255 and factors up to 300 fit their 16 bits.
  constexpr void Fields(auto& io) {
    io(open, Padding<3>(), building, As<std::int16_t>(items), As<std::int16_t>(priceFactors));
    io(Padding<2>(), At<28>(), cell.x, cell.y);
  }
};
static_assert(HasStoredSize<Shop>());

struct ShopListHeader {
  static constexpr std::size_t kStoredSize = 12;

  bool stocked = false;
  int nextCheck = kCheckInterval;
  int count = 0;

  constexpr void Fields(auto& io) {
    io(stocked, Padding<3>(), nextCheck, As<std::int16_t>(count), Padding<2>());
  }
};
static_assert(HasStoredSize<ShopListHeader>());

struct ShopList {
  bool stocked = false;
  int nextCheck = kCheckInterval;
  std::deque<Shop> shops;  // The newest first.
};

ShopList list;

Shop* FindShop(ObjectId building) {
  const auto found = std::ranges::find(list.shops, building, &Shop::building);
  return found != list.shops.end() ? &*found : nullptr;
}

int* FindOffer(ObjectId building, int offer) {
  Shop* shop = FindShop(building);
  return shop != nullptr && offer >= 0 && offer < kShopOfferCount ? &shop->items[offer] : nullptr;
}

AllowedRarities RollRarities(int shopNumber) {
  // The roll has to be below the limit, so 80 means 79 in 100 and 2 means 1 in 100. The shop's
  // number is tested before the die, so later shops do not roll for artifacts or set items.
  const auto rollsBelow = [](int limit) { return RollDice(1, 100) < limit; };
  AllowedRarities allowed{.minor = rollsBelow(80),
                          .lesser = rollsBelow(80),
                          .greater = rollsBelow(40),
                          .artifact = shopNumber <= kShopsWithArtifacts && rollsBelow(5),
                          .set = shopNumber <= kShopsWithSetItems && rollsBelow(2)};
  // With nothing else allowed, minor items are let in even if their own roll failed, so some
  // rarity is always left to draw from.
  if (!allowed.lesser && !allowed.greater && !allowed.artifact && !allowed.set)
    allowed.minor = true;
  return allowed;
}

void BuildShops() {
  for (const BuildingLogicObject& building : BuildingsOf(kNeutralPlayer)) {
    if (IsBuildingShop(building.typeIndex))
      StockShop(building.GetObjectId(), building.GetObjectCell());
  }
}

}  // namespace

// ResetShops also clears the stocked flag, so a later TickShops stocks again. ClearShops leaves
// the flag, and a list already stocked then stays empty.
void ResetShops() { list = {}; }
void ClearShops() { list.shops.clear(); }

void TickShops(int now) {
  if (now < list.nextCheck) return;
  list.nextCheck = now + kCheckInterval;
  // The flag is set even if no shop is found, so the search runs once. From a fresh start, 1999
  // does nothing, while 2000 builds the shops and puts the next check at 4000.
  if (!std::exchange(list.stocked, true)) BuildShops();
}

bool AreShopsStocked() { return list.stocked; }

void StockShop(ObjectId building, Cell cell) {
  Shop& shop = list.shops.emplace_front(Shop{.building = building, .cell = cell});
  // The new shop is already in the list, so the first one counts as number 1.
  const AllowedRarities allowed = RollRarities(static_cast<int>(list.shops.size()));
  for (int& item : shop.items) item = PickRandomItem(allowed);
  for (int& factor : shop.priceFactors) {
    // The die's 1 to 21 less 11 makes -10 to 10, for a factor of 90 to 110.
    factor = kNormalPrice + RollDice(1, 2 * kPriceSpread + 1, -(kPriceSpread + 1));
  }
}

// Word gets round: every shop ahead of it in the list raises its prices too.
void RaiseShopPriceLarge(ObjectId building, PlayerId attacker) {
  Shop* attacked = FindShop(building);
  if (attacked == nullptr || !IsPlayer(attacker)) return;
  attacked->open = false;
  for (Shop& shop : list.shops) {
    // Only the attacker pays more: 110 goes to 160, 210, 260 and then stops at 300. The attacked
    // shop is raised too, since the loop ends after it.
    shop.priceFactors[attacker] = std::min(shop.priceFactors[attacker] + kPriceRise, kHighestPrice);
    if (&shop == attacked) break;
  }
}

void OpenShopDialog(UnitLogicObject& hero, BuildingLogicObject& shop) {
  if (!list.stocked || IsGamePanelOpen(GamePanelKind::kPicture)) return;
  TheMapView().CloseMapViewPanel();
  TheMapView().OpenMapViewPanel(CreateItemExchangePanel(shop, hero));
  RefreshCommandPanel();
}

// 0 stands alike for an empty offer, a bad offer number and an unknown building.
int GetShopOfferedItem(ObjectId building, int offer) {
  const int* item = FindOffer(building, offer);
  return item != nullptr ? *item : 0;
}

void SetShopOfferedItem(ObjectId building, int offer, int item) {
  if (int* offered = FindOffer(building, offer)) *offered = item;
}

int GetShopItemPriceFactor(ObjectId building, PlayerId player) {
  const Shop* shop = FindShop(building);
  return shop != nullptr && IsPlayer(player) ? shop->priceFactors[player] : kNormalPrice;
}

bool SaveShops(BinaryFile& file) {
  ByteWriter payload;
  payload.Write(ShopListHeader{list.stocked, list.nextCheck, static_cast<int>(list.shops.size())});
  for (const Shop& shop : list.shops) payload.Write(shop);
  return WriteChunkBytes(file, kChunkTag, payload.Written());
}

// Each shop goes to the front as it is read, so loading reverses the list.
bool LoadShops(BinaryFile& file) {
  ClearShops();
  // A missing chunk is no failure: the list stays empty, with its flag and clock as they were.
  if (!EnterChunk(file, kChunkTag)) return true;
  ShopListHeader header;
  if (!file.ReadRecord(header) || header.count < 0 || header.count > kMaxBuildings) return false;

  ShopList loaded{header.stocked, header.nextCheck};
  for (int n = 0; n < header.count; ++n) {
    Shop& shop = loaded.shops.emplace_front();
    if (!file.ReadRecord(shop) || !shop.IsValid()) return false;
  }
  // Reached only when every record has passed; a failure above leaves the list cleared.
  list = std::move(loaded);
  return true;
}

}  // namespace kv
