/*
 * Builds the list of races a hero may fight for and turns race numbers into names for display.
 * Slots fill from 0 without gaps and -1 marks the rest, so ListSideNames can stop at the first -1,
 * and its row n is slot n.
 */
#include "campaign/side_choice.h"

#include "campaign/campaign_rules.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

constexpr StringTableId kFirstRaceNames{277};  // Races 0..7; the next table holds 8..15.
constexpr int kRacesPerTable = 8;
constexpr std::size_t kMaxRaceName = 51;

}  // namespace

SideChoice MakeSideChoice(Race heroRace) {
  SideChoice choice;
  choice.races.fill(-1);
  const int own = IsRace(heroRace) ? ToIndex(heroRace) : 0;
  std::size_t next = 0;
  choice.races[next++] = own;
  for (int race = 0; race < campaign::kSides; ++race) {
    if (race != own && GetCampaignRelationClass(race) == CampaignRelationClass::kAlly) {
      choice.races[next++] = race;
    }
  }
  return choice;
}

std::string ListSideNames(const SideChoice& choice) {
  std::string rows;
  for (const int race : choice.races) {
    if (race < 0) break;
    rows += GetRaceName(race) + '\n';
  }
  return rows;
}

std::string GetRaceName(int race) {
  if (race < 0 || race >= campaign::kSides) return {};
  // Race 10, for example, is entry 2 of table 278.
  const StringTableId table{ToIndex(kFirstRaceNames) + race / kRacesPerTable};
  return TheInterface().GetInterfaceString(table, race % kRacesPerTable).substr(0, kMaxRaceName);
}

}  // namespace kv
