#include "heroes/race_names.h"

#include "display/interface/interface_system.h"

namespace kv {
namespace {

// Eight to a table, as the string tables hold them.
constexpr StringTableId kFirstRaces{15};
constexpr StringTableId kLaterRaces{104};
constexpr int kRacesPerTable = 8;

}  // namespace

std::string GetRaceName(Race race) {
  if (!IsRace(race)) return {};
  const int index = ToIndex(race);
  return TheInterface().GetInterfaceString(index < kRacesPerTable ? kFirstRaces : kLaterRaces,
                                           index % kRacesPerTable);
}

}  // namespace kv
