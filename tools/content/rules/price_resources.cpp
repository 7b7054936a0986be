/*
 * Measures the room a price takes when written as a column: a line for each resource in it, and
 * the digits of its largest amount. ReadCostColumns runs the cost model over the whole rules book,
 * while ReadBuildingPriceResources merely counts shares and so has no digits to offer.
 */
#include "content/rules/price_resources.h"

#include "content/rules/cost_model.h"
#include "content/rules/rules_reading.h"

namespace kv::content {

int ResourcesIn(const ResourceAmounts& amounts) {
  return (amounts.gold > 0) + (amounts.metal > 0) + (amounts.crystal > 0) + (amounts.stone > 0);
}

namespace {

// Zero still takes one digit; 9 gives 1, 10 gives 2 and 1250 gives 4.
int DigitsOf(int amount) {
  int digits = 1;
  for (int left = amount; left >= 10; left /= 10) ++digits;
  return digits;
}

}  // namespace

// 120 gold and 45 stone make two lines of three digits.
CostColumn CostColumnOf(const ResourceAmounts& price) {
  int digits = 1;
  for (const Resource resource : kAllResources)
    digits = std::max(digits, DigitsOf(price[resource]));
  return {ResourcesIn(price), digits};
}

std::map<FourCc, int> ReadBuildingPriceResources(const Workshop& workshop) {
  std::map<FourCc, int> counts;
  for (const Source& file : workshop.ReadSources("rules/races")) {
    for (const Source& building : file["building"].Items()) {
      int count = 0;
      // Counts shares, not amounts: one so small that SplitPrice rounds it to nothing is still
      // counted.
      for (const auto& [name, share] : building["paid_in"].Entries()) count += share.Int(0) > 0;
      counts[FourCc::FromText(building["code"].Text(4))] = count;
    }
  }
  return counts;
}

std::map<FourCc, CostColumn> ReadCostColumns(const Workshop& workshop) {
  std::map<FourCc, CostColumn> columns;
  for (const RulesFile& file : ReadRulesBook(workshop).files) {
    for (const UnitEntry& unit : file.units)
      columns[unit.code] = CostColumnOf(PriceUnit(unit).amounts);
    for (const BuildingEntry& building : file.buildings) {
      columns[building.code] = CostColumnOf(PriceBuilding(building).amounts);
    }
  }
  return columns;
}

}  // namespace kv::content
