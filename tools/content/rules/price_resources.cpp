#include "content/rules/price_resources.h"

namespace kv::content {

int ResourcesIn(const ResourceAmounts& amounts) {
  return (amounts.gold > 0) + (amounts.metal > 0) + (amounts.crystal > 0) + (amounts.stone > 0);
}

std::map<FourCc, int> ReadPriceResources(const Workshop& workshop) {
  std::map<FourCc, int> counts;
  for (const Source& file : workshop.ReadSources("rules/races")) {
    for (const char* kind : {"unit", "building"}) {
      for (const Source& priced : file[kind].Items()) {
        int count = 0;
        for (const auto& [name, share] : priced["paid_in"].Entries()) count += share.Int(0) > 0;
        counts[FourCc::FromText(priced["code"].Text(4))] = count;
      }
    }
  }
  return counts;
}

}  // namespace kv::content
