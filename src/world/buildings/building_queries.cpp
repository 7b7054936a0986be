/*
 * Answers questions about a building from its code, its record and its type, without changing
 * anything. The kind tests read letters of the code, while the mine test reads income rates.
 * IsBuildingDestructible builds on both and so decides which way a fallen building goes in
 * CaptureBuilding.
 */
#include "world/buildings/building_queries.h"

#include <cctype>

#include "core/game_mode.h"
#include "core/text/format.h"
#include "data/quests/quest_definition.h"
#include "data/types/building_table.h"
#include "data/types/building_type.h"
#include "world/buildings/building.h"
#include "world/buildings/garrison.h"

namespace kv {
namespace {

// A building that has not been paired with its picture yet has no code.
FourCc CodeOf(const BuildingLogicObject& building) {
  // Tests on the code therefore depend on the display object: without one, a tower is not
  // recognised as a tower.
  return building.HasDisplayObject() ? building.GetObjectCode() : FourCc{};
}

bool SecondLetterIs(const BuildingLogicObject& building, char letter) {
  // The cast keeps a negative char from reaching toupper, whose behaviour is undefined for such
  // values.
  return std::toupper(static_cast<unsigned char>(CodeOf(building)[1])) == letter;
}

}  // namespace

std::string FormatBuildingLabel(const BuildingLogicObject& building) {
  // The building's own name counts only outside the tutorial, when its own values are switched on
  // and the name is not empty. Otherwise the type's name is used, with a digit of 2 adding " - 2"
  // and a digit of 0 adding nothing.
  if (GetGameMode() != GameMode::kTutorial && building.record.ownValues &&
      !building.record.name.IsEmpty()) {
    return building.record.name.Text();
  }
  std::string name = GetBuildingDisplayName(building.typeIndex);
  const int digit = GetBuildingDigitA(building.typeIndex);
  if (digit != 0) name = Format("%s - %d", name, digit);
  return name;
}

bool IsKeepBuilding(const BuildingLogicObject& building) { return SecondLetterIs(building, 'K'); }

bool IsTowerBuilding(const BuildingLogicObject& building) {
  return CodeOf(building).IsAnyOf("BTCE"_cc, "BTEL"_cc, "BTIN"_cc, "BTDR"_cc);
}

bool IsResourceBuilding(const BuildingLogicObject& building) {
  // Judged by the rates and not the deposits, so a mine that has been emptied is still a mine.
  const ResourceAmounts& rates = building.record.rates;
  return rates.gold > 0 || rates.metal > 0 || rates.crystal > 0 || rates.stone > 0;
}

bool IsSecondCodeLetterR(const BuildingLogicObject& building) {
  return SecondLetterIs(building, 'R');
}

bool IsBuildingQuestSite(const BuildingLogicObject& building) {
  return IsBuildingSpecialSite(building.typeIndex);
}

bool HasQuestOnOffer(const BuildingLogicObject& building) {
  // Both are needed: the flag alone does not count without a quest to show.
  return building.questSite.onOffer && building.quest;
}

const QuestDefinition* GetSiteQuestDefinition(const BuildingLogicObject& building) {
  // The pointer is borrowed from the building and is null when it has no quest.
  return building.quest.get();
}

bool IsBuildingDestructible(const BuildingLogicObject& building) {
  return !IsTowerBuilding(building) && !IsResourceBuilding(building);
}

bool IsBuildingConvertible(const BuildingLogicObject& building) {
  // This one code is accepted before any of the tests below, so building work, garrison and ruin
  // do not matter for it.
  if (CodeOf(building) == "BMFL"_cc) return true;
  const char letter =
      static_cast<char>(std::toupper(static_cast<unsigned char>(CodeOf(building)[1])));
  // Kinds go by the second letter: "BAS0" passes with its A, and "BWG0" fails with its W.
  const bool convertibleKind =
      letter == 'A' || letter == 'K' || letter == 'P' || letter == 'R' || letter == 'T';
  // A building that can hold nobody counts as empty whatever its count says.
  const bool garrisonEmpty =
      GetGarrisonCapacity(building, false) == 0 || building.garrison.count < 1;
  return !building.construction.active && convertibleKind && garrisonEmpty &&
         building.IsObjectAlive() && !building.ruin.active;
}

bool BuildingCanAttack(const BuildingLogicObject& building) {
  return building.record.attack.damage > 0;
}

bool GetOwnBuildingCommandRaceFlag(const BuildingLogicObject& building) {
  return GetBuildingCommandRaceFlag(building.typeIndex, building.GetObjectOwner());
}

bool GetOwnBuildingProductionRaceFlag(const BuildingLogicObject& building) {
  return GetBuildingProductionRaceFlag(building.typeIndex, building.GetObjectOwner());
}

int GetBuildingArmyCapacity(const BuildingLogicObject& building) {
  // An unfinished building adds no room to the army.
  return building.construction.active ? 0 : GetBuildingCommandValue(building.typeIndex);
}

int GetBuildingBehaviourProfile(const BuildingLogicObject& building) {
  // -1 means that no profile was chosen, so callers must not use the result as an index untested.
  return building.behaviour.chosen ? building.behaviour.profile : -1;
}

bool IsEmEffectCode(FourCc missile) {
  return missile.IsAnyOf("EMA0"_cc, "EMS0"_cc, "EMA1"_cc, "EMA3"_cc, "EMM3"_cc, "EMA4"_cc,
                         "EMA5"_cc, "EMM5"_cc, "EMA6"_cc, "EMAP"_cc, "EMFP"_cc);
}

}  // namespace kv
