// Which buttons the nine slots show for each mode of the panel, and what they do.
#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/building_powers.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/slot_actions.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "data/research/research.h"
#include "data/types/building_type.h"
#include "panels/game_panel.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/order_intake.h"
#include "world/orders/selection_orders.h"
#include "world/rate_limiter.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {

// Fills the command panel's slots to suit its mode, and holds the cancel and idle builder commands
// that some of them run. CommandPanel::Refresh picks a Fill method by mode; that method writes
// icon, enabled flag and action through SetSlot or ClearSlots, and Refresh then invalidates the
// section and lets the tooltip follow. Building slots 7 and 8 can also draw on two tables of
// powers, where the first entry whose test passes wins. A slot's action receives the slot number,
// which ChooseFormation uses to tell formations apart.
void BuildingStopAction(int slot);
void StartBuildingPointCommand(int slot);
void SelectConstructionWorker(int slot);
void OpenRepairPanelForSelection(int slot);
void StartKeepQuestOffer(int slot);
void ReleaseGarrison(int slot);

namespace {

// Empty when there is no map view or no open panel. An empty optional is unequal to every panel
// kind, so a test such as openKind != kProduction passes when nothing is open.
std::optional<GamePanelKind> OpenPanelKind() {
  if (!HasMapView()) return {};
  const GamePanel* panel = TheMapView().GetOpenGameDialog();
  if (!panel) return {};
  return panel->GetGameDialogKind();
}

void BehaviourCommand(int) {
  PlayClickSound();
  OpenUnitAiProfilePanel();
}

bool IsOwnedHere(const LogicObjectBase& object) {
  return object.GetObjectOwner() == GetLocalPlayer();
}

bool ArmyHasRoom() { return GetArmyStrength(GetLocalPlayer()).Room() > 0; }
// Without overlays both sky tests answer false, so nightfall and storm pass their condition and
// clearing the sky fails its own.
bool IsNight() { return HasGameViewOverlays() && TheGameViewOverlays().IsNighttime(); }
bool IsRainingNow() { return HasGameViewOverlays() && TheGameViewOverlays().IsRaining(); }

// A button that a building offers when its test passes. It can be pressed once the side holds the
// research, if one is named, and while the army or the sky allows it.
struct PowerButton {
  // FirstOffered calls this without a null check, so an entry must name a test; allowed may stay
  // null, which means no further condition.
  bool (*offered)();
  CommandIcon icon;
  SlotAction action;
  FourCc research;
  bool (*allowed)() = nullptr;
};

// The undead's graveyard raises a dead from the ground; it has no research of its own.
bool OffersRaising() { return IsUndeadRaiseBuilding(GetSelectionHead()); }
void RaiseUndeadCommand(int) { RaiseUndeadAtBuilding(); }

// Slot 7 and slot 8 each show the first button that the building offers.
constexpr PowerButton kSeventhSlotPowers[] = {
    {HasCallUpPower, CommandIcon::kCallUp, CallUpUnits, "PSLH"_cc, ArmyHasRoom},
    {HasBarracksCallPower, CommandIcon::kCallUpBrood, CallUpBarracksUnits, "PBRD"_cc, ArmyHasRoom},
    {OffersRaising, CommandIcon::kRaiseUndead, RaiseUndeadCommand, {}, ArmyHasRoom},
    {HasTradePower, CommandIcon::kTrade, OpenTradeChooser, "PTRA"_cc},
    {HasClearSkyPower, CommandIcon::kClearSky, CastClearSky, "PROD"_cc,
     [] { return IsNight() || IsRainingNow(); }},
    {HasNightPower, CommandIcon::kNightfall, CastNightfall, "PDKC"_cc, [] { return !IsNight(); }},
    {HasStormPower, CommandIcon::kStorm, CastStorm, "PSCL"_cc, [] { return !IsRainingNow(); }},
    {HasHealingPower, CommandIcon::kHealing, PayAndCastMajorHealingButton, "PELC"_cc},
    {HasSummonPower, CommandIcon::kSummonMinor, SummonMinorUnit, "PAS0"_cc},
    {HasTimedEffectPower, CommandIcon::kWeakenFromAfar, CastBuildingTimedEffect, "PFAX"_cc},
};
// HasSummonPower stands in both tables, so one building can show the minor summoning in slot 7 and
// the major one here, each behind its own research. Where several tests pass, the order of the
// entries decides.
constexpr PowerButton kEighthSlotPowers[] = {
    {HasMissilePower, CommandIcon::kMissiles, CastBuildingMissiles, "PHOL"_cc},
    {HasPlaguePower, CommandIcon::kPlague, CastBuildingPlague, "PCNX"_cc},
    {HasAreaSpellPower, CommandIcon::kAreaSpell, CastBuildingAreaSpell, "PSWS"_cc},
    {HasLevelledPower, CommandIcon::kLevelledPower, CastBuildingLevelledAbility, "PCWR"_cc},
    {HasSummonPower, CommandIcon::kSummonMajor, SummonMajorUnit, "PAS1"_cc},
};

const PowerButton* FirstOffered(std::span<const PowerButton> buttons) {
  for (const PowerButton& button : buttons) {
    if (button.offered()) return &button;
  }
  return nullptr;
}

bool IsPowerEnabled(const PowerButton& button) {
  // An empty code skips the research test, as for raising the undead, which then depends on army
  // room alone.
  if (button.research && !HasResearch(GetLocalPlayer(), button.research)) return false;
  return button.allowed == nullptr || button.allowed();
}

}  // namespace

void NoCommand(int) {}

void CancelPanelCommandSlot(int) { CancelPanelCommand(); }

void CommandPanel::SetSlot(int slot, CommandIcon icon, SlotAction action, bool enabled) {
  slots_[slot] = {icon, enabled, action};
}

// With keepEnabled the enabled flags stay as the last fill left them, but the action becomes
// NoCommand, so even an enabled slot does nothing when its action runs.
void CommandPanel::ClearSlots(bool keepEnabled) {
  for (CommandSlot& slot : slots_) {
    slot.icon = CommandIcon::kEmpty;
    slot.action = NoCommand;
    if (!keepEnabled) slot.enabled = false;
  }
}

void CommandPanel::Refresh(bool reset) {
  if (!HasObjectManager()) return;
  if (reset) {
    slotPressed_ = false;
    hoverSlot_ = -1;
  }
  switch (GetMode()) {
    case PanelMode::kUnit: FillUnitSlots(false); break;
    case PanelMode::kGroup: FillUnitSlots(true); break;
    case PanelMode::kBuilding: FillBuildingSlots(); break;
    case PanelMode::kAwaitingTarget: FillWaitingSlots(); break;
    case PanelMode::kFormations: FillFormationSlots(); break;
    default: FillDefaultSlots(); break;
  }
  InvalidateSection(PanelSection::kSlots);
  FollowSlotsWithTooltip();
}

// Slots 0 to 5 are the same for one unit and for a group except slot 1, which opens the formation
// page for a group and arms a move for one unit. Head and ownership are tested for a single unit
// alone.
void CommandPanel::FillUnitSlots(bool group) {
  const LogicObjectBase* head = SelectionHead();
  if (!group) {
    if (!head) return SetSectionValue(PanelSection::kSlots, 0);
    // Another player's unit can be looked at, not ordered.
    if (!IsOwnedHere(*head)) return ClearSlots(true);
  }
  SetSlot(0, CommandIcon::kStop, StopSelectedUnits, true);
  if (group) {
    SetSlot(1, CommandIcon::kFormations, ShowFormationPage, true);
  } else {
    SetSlot(1, CommandIcon::kMove, ArmMoveCommand, true);
  }
  SetSlot(2, CommandIcon::kAttack, ArmAttackCommand, true);
  SetSlot(3, CommandIcon::kWaypoints, ArmWaypointCommand, true);
  SetSlot(4, CommandIcon::kGuard, ArmGuardCommand, true);
  SetSlot(5, CommandIcon::kBehaviour, BehaviourCommand, true);
  FillAbilitySlots(GetMode(), std::span(slots_).subspan<kFirstAbilitySlot, kAbilitySlotCount>());
}

void CommandPanel::FillBuildingSlots() {
  BuildingLogicObject* building = AsBuilding(SelectionHead());
  if (!building) return SetSectionValue(PanelSection::kSlots, 0);
  const std::optional<GamePanelKind> openKind = OpenPanelKind();
  const bool own = IsOwnedHere(*building);
  const bool constructing = building->construction.active;
  const bool timerRunning = GetBuildingTimerPercent(*building) > 0;
  const bool garrisoned = building->garrison.count > 0;
  const bool producing =
      static_cast<bool>(building->record.production.code) || !building->productionQueue.IsEmpty();

  // All slots are emptied first because the branches below set a slot only when its condition
  // holds; otherwise a button from the last selection could stay behind.
  for (int slot = 0; slot < kSlotCount; ++slot)
    SetSlot(slot, CommandIcon::kEmpty, NoCommand, false);
  if (own) {
    // Stop needs something to stop. Construction counts only with a builder assigned, so a site
    // without one, and with no garrison, production or timer, shows the button disabled.
    SetSlot(0, CommandIcon::kStop, BuildingStopAction,
            producing || (constructing && building->construction.builder != kNoObject) ||
                garrisoned || timerRunning);
    if (GetOwnBuildingProductionRaceFlag(*building)) {
      SetSlot(
          1, CommandIcon::kProduction, [](int) { OpenProductionPanelForSelection(); },
          openKind != GamePanelKind::kProduction && !timerRunning);
    }
    if (GetOwnBuildingCommandRaceFlag(*building)) {
      SetSlot(2, CommandIcon::kRallyPoint, StartBuildingPointCommand, !constructing);
    }
    // Slot 3 has two uses: a site under construction offers its worker, and a finished building
    // with attack damage offers the attack, enabled only while it has a garrison.
    if (constructing) {
      SetSlot(3, CommandIcon::kSelectWorker, SelectConstructionWorker,
              building->construction.builder != kNoObject);
    } else if (building->GetType().attack.damage > 0) {
      SetSlot(3, CommandIcon::kAttack, ArmAttackCommand, garrisoned);
    }
    if (IsKeepBuilding(*building)) {
      SetSlot(4, CommandIcon::kConvert, StartKeepQuestOffer,
              !producing && !constructing && !timerRunning);
    }
    // At 300 of 400 hit points a finished building can be repaired while the production panel is
    // not open; at 400 of 400 the button still shows, disabled and with NoCommand behind it. For
    // an orc side slot 6 stays empty.
    if (GetSideRace(GetLocalPlayer()) != Race::kOrc) {
      const bool hurt = building->GetHitPoints() < building->GetMaxHitPoints();
      const bool repairable = hurt && !constructing && openKind != GamePanelKind::kProduction;
      SetSlot(6, CommandIcon::kRepair, repairable ? OpenRepairPanelForSelection : NoCommand,
              repairable);
    }
    // Room for a garrison claims the slot ahead of any power, even while nobody is inside; the
    // button is then disabled.
    if (GetGarrisonCapacity(*building, false) > 0) {
      SetSlot(7, CommandIcon::kUnload, ReleaseGarrison, building->garrison.count > 0);
    } else if (const PowerButton* power = FirstOffered(kSeventhSlotPowers)) {
      SetSlot(7, power->icon, power->action, IsPowerEnabled(*power));
    }
  }
  if (own && GetOwnBuildingCommandRaceFlag(*building)) {
    SetSlot(5, CommandIcon::kBehaviour, BehaviourCommand, true);
  } else {
    SetSlot(5, CommandIcon::kIdleBuilder, SelectNextIdleBuilder, true);
  }
  // An open panel other than the picture claims slot 8 for cancelling, ahead of any power.
  if (openKind && openKind != GamePanelKind::kPicture) {
    SetSlot(8, CommandIcon::kCancel, CancelPanelCommandSlot, true);
  } else if (const PowerButton* power = FirstOffered(kEighthSlotPowers)) {
    SetSlot(8, power->icon, power->action, IsPowerEnabled(*power));
  }
}

void CommandPanel::FillWaitingSlots() {
  ClearSlots(false);
  if (OpenPanelKind() != GamePanelKind::kPicture) {
    SetSlot(0, CommandIcon::kCancel, CancelPanelCommandSlot, true);
  }
}

void CommandPanel::FillFormationSlots() {
  // Icon and action both follow the slot number: slot 2 shows kFirstFormation + 2, and
  // ChooseFormation casts 2 to a Formation. The icons and the Formation values must therefore keep
  // the same order.
  for (int slot = 0; slot < kFormationCount; ++slot) {
    SetSlot(slot, static_cast<CommandIcon>(static_cast<int>(CommandIcon::kFirstFormation) + slot),
            ChooseFormation, true);
  }
  SetSlot(8, CommandIcon::kCancel, CancelPanelCommandSlot, true);
}

void CommandPanel::FillDefaultSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot)
    SetSlot(slot, CommandIcon::kEmpty, NoCommand, false);
  SetSlot(5, CommandIcon::kIdleBuilder, SelectNextIdleBuilder, true);
}

// The open panel and any building placement end first, then the pointer mode and the panel value
// are set back, and the refresh comes last so that the slots are filled from the new state.
void CancelPanelCommand() {
  if (HasMapView()) {
    TheMapView().CloseMapViewPanel();
    TheMapView().EndBuildingPlacement();
    TheMapView().InvalidateMapView();
  }
  PlayClickSound();
  SetPendingCommandMode(PointerMode::kNormal);
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel(true);
}

// From the one selected builder on, round the local player's objects.
void SelectNextIdleBuilder(int) {
  PlayClickSound();
  const PlayerId player = GetLocalPlayer();
  const UnitLogicObject* after = nullptr;
  if (CountSelection() == 1) after = AsUnit(SelectionHead());
  bool passed = after == nullptr;
  // With units A, B and C and B selected, the first round skips A and tries C, and the second
  // tries A, so the search wraps round. B itself is passed over in both rounds; if no other
  // builder is ready, the call ends at the refusal sound.
  for (int round = 0; round < 2; ++round) {
    for (UnitLogicObject& unit : UnitsOf(player)) {
      if (&unit == after) {
        passed = true;
        continue;
      }
      if (!passed || unit.IsObjectStowed() || unit.GetObjectState() != ObjectState::kReady)
        continue;
      if (GetUnitBuildRate(unit) < 1) continue;
      DeselectAll();
      unit.Select(Voice::kSpeak);
      if (HasMapView() && unit.HasDisplayObject())
        TheMapView().CentreMapViewOnTile(unit.GetObjectCell());
      return;
    }
    // This also opens the second round to all units when the selected one is not among the
    // player's own and so was never met.
    passed = true;
  }
  static RateLimiter refusals;  // A held key would otherwise sound on every repeat.
  if (refusals.Allow()) PlayInterfaceSound(ErrorChannel());
}

}  // namespace kv
