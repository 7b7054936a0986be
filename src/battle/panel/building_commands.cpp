// What a building offers to produce, and the actions of the building's buttons.
#include <array>

#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/slot_actions.h"
#include "battleview/map_view.h"
#include "data/object_cost.h"
#include "data/sides/build_menu.h"
#include "data/types/building_table.h"
#include "panels/game_panel.h"
#include "panels/selection_panels.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/construction.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"

namespace kv {
namespace {

// The general that a keep offers again once the local one has fallen, by race.
constexpr std::array<FourCc, kRaceCount> kRaceGeneralCodes = {
    "AHHX"_cc, "ADHX"_cc, "AUHX"_cc, "AMHX"_cc, "ABHX"_cc, "AOHX"_cc, "AEHX"_cc, "AWHX"_cc,
    "AKHX"_cc, "AFHX"_cc, "AAHX"_cc, "AVHX"_cc, "APHX"_cc, "ALHX"_cc, "ARHX"_cc, "AHH1"_cc,
};

// Races whose keep offers the general in its last entry rather than its fourth.
bool OffersGeneralLast(Race race) { return race == Race::kFey || race == Race::kDarkDwarf; }

// The first letter of a code alone decides its kind. Any other letter gives nothing, which makes
// FillCommandEntry leave the entry empty.
std::optional<BuildEntryKind> EntryKindOf(FourCc code) {
  switch (code[0]) {
    case 'A': return BuildEntryKind::kUnit;
    case 'B': return BuildEntryKind::kBuilding;
    case 'P': return BuildEntryKind::kResearch;
    case 'R': return BuildEntryKind::kUpgrade;
    default: return {};
  }
}

// Looked up afresh by each action, since the selection may have changed since the button was
// drawn. The result may be null, and the callers test for that.
BuildingLogicObject* SelectedBuilding() { return AsBuilding(SelectionHead()); }

void RefreshForSelection() {
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel(true);
}

}  // namespace

// An entry that is not offered stays empty.
void FillCommandEntry(int index, FourCc code, PlayerId owner, FourCc buildingCode,
                      BuildMenuList& list) {
  // Cleared before the code is examined, so an unknown code also removes what stood there. The
  // index is not checked and must lie in 0 to 8.
  list.entries[index].reset();
  const std::optional<BuildEntryKind> kind = EntryKindOf(code);
  if (!kind) return;
  const std::optional<ObjectCost> cost = ComputeObjectCost(code, owner, buildingCode);
  // An object without a known cost is still listed, with no price and a build time of 0.
  list.entries[index] = BuildListEntry{.kind = *kind,
                                       .code = code,
                                       .cost = cost ? cost->amounts : ResourceAmounts{},
                                       .buildTime = cost ? cost->buildTime : 0};
}

BuildMenuList GetUnitTypeCommands(const BuildingLogicObject& building) {
  BuildMenuList list;
  list.producer = building.GetObjectId();
  const FourCc code = GetBuildingCode(building.typeIndex);
  // A building type without a code yields a list that names its producer but has nine empty
  // entries.
  if (!code) return list;
  const PlayerId owner = building.GetObjectOwner();
  const Race race = GetSideRace(owner);
  // All three must hold: the standard heroes rule, a keep, and a general already lost. Otherwise
  // the keep shows just its normal entries.
  const bool generalOffer = HasBattleRule(BattleRule::kStandardHeroes) &&
                            IsKeepBuilding(building) && TheBattle().generalLost;
  // Indices count from zero: 3 is the fourth entry and 8 the last of the nine.
  const int generalEntry = OffersGeneralLast(race) ? 8 : 3;

  for (int i = 0; i < BuildMenuList::kEntryCount; ++i) {
    int slotLevel = GetProductionEntryDigit(race, code, i);
    FourCc entry = GetProductionEntryCode(race, code, i);
    // The general displaces whatever the table has in this entry. Its level is set to 1 as well,
    // because the digit read above belongs to the displaced entry. The offer must still pass
    // CanBuildInMenuSlot like the others.
    if (generalOffer && i == generalEntry) {
      entry = kRaceGeneralCodes[ToIndex(race)];
      slotLevel = 1;
    }
    // A refused entry stays empty and the later ones do not move up, so the index in the list
    // remains the slot in the production table.
    if (CanBuildInMenuSlot(owner, entry, GetTechLevelLimit(), slotLevel)) {
      FillCommandEntry(i, entry, owner, code, list);
    }
  }
  return list;
}

void OpenProductionPanelForSelection() {
  PlayClickSound();
  SetCommandPanelValue(PanelMode::kBuilding);
  BuildingLogicObject* building = SelectedBuilding();
  // A running timer, as during a keep's conversion, bars production. The click and the panel mode
  // have already taken effect by then, but the refresh at the end is skipped.
  if (!building || GetBuildingTimerPercent(*building) > 0) return;
  if (HasMapView()) {
    // An open tutorial text is closed first to make way for the production panel.
    if (IsGamePanelOpen(GamePanelKind::kTutorialText)) TheMapView().CloseMapViewPanel();
    if (GamePanelPtr panel =
            CreateProductionPanel(GetUnitTypeCommands(*building), ProductionPanelMode::kProduce)) {
      TheMapView().OpenMapViewPanel(std::move(panel));
    }
  }
  RefreshCommandPanel(true);
}

// Sends a site's builder away, or else stops what the building makes, with a refund, and lets a
// garrison out.
void BuildingStopAction(int) {
  if (BuildingLogicObject* building = SelectedBuilding()) {
    // A site is only asked to send its builder away; production and garrison are considered for a
    // finished building, where one press can deal with both.
    if (building->construction.active) {
      SendConstructionState(*building);
    } else {
      if (IsBuildingProducing(*building)) CancelBuildingProduction(*building);
      if (building->garrison.count > 0) RequestUngarrison(*building, std::nullopt);
    }
    // Stands outside the branches, so a conversion is called off in the same press whatever else
    // was stopped.
    if (GetBuildingTimerPercent(*building) > 0) CancelKeepConversion(*building);
  }
  PlayClickSound();
  RefreshForSelection();
}

// Gives no order yet: it arms the pointer for a rally point and leaves the panel waiting for the
// target.
void StartBuildingPointCommand(int) {
  PlayClickSound();
  SetCommandPanelValue(PanelMode::kAwaitingTarget);
  SetPendingCommandMode(PointerMode::kRallyPoint);
  RefreshCommandPanel(true);
}

void SelectConstructionWorker(int) {
  const BuildingLogicObject* building = SelectedBuilding();
  if (!building) return;
  // The site holds its builder by id, so a builder that no longer exists comes back as null. The
  // selection is cleared only after this test; otherwise a failed lookup would leave the player
  // with nothing selected.
  LogicObjectBase* worker = FindObjectById(building->construction.builder);
  if (!worker) return;
  DeselectAll();
  worker->Select(Voice::kSpeak);
}

void OpenRepairPanelForSelection(int) {
  PlayClickSound();
  SetCommandPanelValue(PanelMode::kBuilding);
  BuildingLogicObject* building = SelectedBuilding();
  // Without a building, a map view or a panel, nothing opens, but the panel mode has changed and
  // the refresh below still runs.
  if (building && HasMapView()) {
    if (GamePanelPtr panel = CreateRepairPanel(*building)) {
      TheMapView().OpenMapViewPanel(std::move(panel));
    }
  }
  RefreshCommandPanel(true);
}

void StartKeepQuestOffer(int) {
  BuildingLogicObject* building = SelectedBuilding();
  // A timer of 0 means that no conversion is under way, so a second press cannot start another.
  // The error sound is for a start that the keep refuses; a press during a conversion is passed
  // over silently.
  if (building && GetBuildingTimerPercent(*building) == 0) {
    if (!StartKeepConversion(*building)) PlayInterfaceSound(ErrorChannel());
  }
  RefreshForSelection();
}

// Lets the garrison out and nothing more: unlike BuildingStopAction it leaves production and
// conversion alone, and it neither clicks nor refreshes the panel.
void ReleaseGarrison(int) {
  if (const BuildingLogicObject* building = SelectedBuilding()) {
    RequestUngarrison(*building, std::nullopt);
  }
}

}  // namespace kv
