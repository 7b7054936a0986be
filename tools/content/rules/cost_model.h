// The one place where prices come from. A unit or building is worth what it can take and deal; its
// price, time and retinue cost follow from that worth. Tune the balance here, not in the races.
#pragma once

#include "content/rules/rules_book.h"
#include "data/resources.h"

namespace kv::content {

struct Price {
  ResourceAmounts amounts;
  int seconds = 0;
  int retinuePoints = 0;  // Units only.
};

double UnitWorth(const UnitEntry& unit);
double BuildingWorth(const BuildingEntry& building);

Price PriceUnit(const UnitEntry& unit);
Price PriceBuilding(const BuildingEntry& building);

// Shares the total out as the mix says, in steps of five.
ResourceAmounts SplitPrice(double total, const PriceMix& mix);

}  // namespace kv::content
