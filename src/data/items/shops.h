// The neutral shops: each is stocked once with two items, and charges its attackers more.
#pragma once

#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class BinaryFile;
class BuildingLogicObject;
class UnitLogicObject;

inline constexpr int kShopOfferCount = 2;

void ResetShops();  // For a new battle.
void ClearShops();
// The first tick after two seconds stocks every neutral shop.
void TickShops(int now);
bool AreShopsStocked();
void StockShop(ObjectId building, Cell cell);

// When a shop is hit or captured.
void RaiseShopPriceLarge(ObjectId building, PlayerId attacker);
void OpenShopDialog(UnitLogicObject& hero, BuildingLogicObject& shop);

// Item 0 is sold or none. A building that is no shop offers nothing, at 100 percent.
int GetShopOfferedItem(ObjectId building, int offer);
void SetShopOfferedItem(ObjectId building, int offer, int item);
int GetShopItemPriceFactor(ObjectId building, PlayerId player);

// The reader also accepts a file that lacks the chunk.
[[nodiscard]] bool SaveShops(BinaryFile& file);
[[nodiscard]] bool LoadShops(BinaryFile& file);

}  // namespace kv
