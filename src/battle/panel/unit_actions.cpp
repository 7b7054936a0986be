// What the buttons of a unit or a group do: orders at once, a pointer armed for the map, a list
// opened over the map, or a message for the host or for everyone.
#include <algorithm>

#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/order_requests.h"
#include "battle/panel/slot_actions.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "data/object_cost.h"
#include "data/research/research.h"
#include "data/rule_tables.h"
#include "data/sides/build_menu.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/sides.h"
#include "net/messages/status_effects.h"
#include "net/messages/transformations.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "panels/selection_panels.h"
#include "panels/spell_book.h"
#include "platform/platform.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/construction.h"
#include "world/events/announcements.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/order_intake.h"
#include "world/orders/order_processing.h"
#include "world/rate_limiter.h"
#include "world/units/carrying.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

constexpr FourCc kElfWorker = "AEBX"_cc;
constexpr FourCc kMergedElfWorker = "AEAX"_cc;
constexpr FourCc kElfMergeResearch = "PWSP"_cc;
constexpr int kMergeGroupSize = 4;
// Cells may lie at most 30 apart, since the test is for less than this: x from 10 to 40 passes, x
// from 10 to 41 does not.
constexpr int kMergeSpan = 31;  // In tiles, across and down.

constexpr FourCc kBrewResearch = "PDRU"_cc;
constexpr int kBrewGoldEach = 10;

constexpr FourCc kSacrificeResult = "AADE"_cc;
constexpr FourCc kSacrificeEffect = "EZ08"_cc;
constexpr int kSacrificeSpell = 255;
// The tooltip of button 26 in panel_tooltips.cpp writes out this 4 and the 5 crystal below for
// itself, so a change here has to be made there too.
constexpr int kSacrificeChanceEach = 4;  // Per cent for each victim.
constexpr int kSacrificeCrystalEach = 5;

constexpr FourCc kRaisedDead = "AUIX"_cc;
constexpr FourCc kGraveyard = "BAGR"_cc;

void Acknowledge() {
  LogicObjectBase* leader = PickSelectionLeader();
  // A selection without a leader, or a leader that has no object on display, gives no voice.
  if (leader && leader->HasDisplayObject()) {
    RequestUnitVoiceEvent(leader->GetDisplayObject(), UnitSoundEventKind::kOrdered);
  }
}

// Gives no order yet: it sets the mode that the pointer waits in and turns the panel to the page
// for choosing a target.
void ArmPointer(PointerMode mode) {
  PlayClickSound();
  SetPendingCommandMode(mode);
  SetCommandPanelValue(PanelMode::kAwaitingTarget);
}

// A production or tutorial panel gives way to the list that a button opens.
void ClearMapForList() {
  if (!HasMapView()) return;
  if (IsGamePanelOpen(GamePanelKind::kProduction) || IsGamePanelOpen(GamePanelKind::kTutorialText))
    TheMapView().CloseMapViewPanel();
}

void OpenOverMap(GamePanelPtr panel) {
  // Takes the panel over. A null panel, or one made while there is no map view, is dropped without
  // being opened.
  if (panel && HasMapView()) TheMapView().OpenMapViewPanel(std::move(panel));
}

// The click and the refresh come even when nothing is selected; only the list needs a head of the
// selection to build for.
void OpenBuildMenuPage(BuildListKind kind) {
  PlayClickSound();
  if (LogicObjectBase* head = SelectionHead()) {
    ClearMapForList();
    OpenOverMap(CreateProductionPanel(FillBuildList(*head, kind), ProductionPanelMode::kBuild));
  }
  RefreshCommandPanel(true);
}

QueueMode HeldQueueMode() {
  const auto modifiers = ThePlatform().Modifiers();
  // Shift is tested first and so wins when both keys are held.
  if (modifiers.shift) return QueueMode::kAppend;
  return modifiers.alt ? QueueMode::kInFront : QueueMode::kReplace;
}

// The units must not be empty, as there is then no least or greatest to read. IsMergeArrangement
// makes sure of this by testing the count first.
bool IsSameCellSpan(std::span<UnitLogicObject* const> units) {
  auto [minX, maxX] = std::ranges::minmax(units, {}, [](auto* u) { return u->GetObjectCell().x; });
  auto [minY, maxY] = std::ranges::minmax(units, {}, [](auto* u) { return u->GetObjectCell().y; });
  return maxX->GetObjectCell().x - minX->GetObjectCell().x < kMergeSpan &&
         maxY->GetObjectCell().y - minY->GetObjectCell().y < kMergeSpan;
}

// The first of the four is the host: it notes the ids of all four members, itself included, and
// each of them gets an order to merge at its cell. All four pointers must be set, which
// MergeSelectedUnits checks before the call.
void SendMergeOrders(std::span<UnitLogicObject* const> four) {
  UnitLogicObject& host = *four.front();
  for (int n = 0; n < kMergeGroupSize; ++n) {
    UnitLogicObject& unit = *four[n];
    host.merge.members[n] = unit.GetObjectId();
    unit.merge.sent = false;
    // The old orders go first, so that the merge is not queued behind them.
    DropUnitOrders(unit);
    UnitOrder order;
    order.kind = OrderKind::kMerge;
    order.cell = host.GetObjectCell();
    order.targetId = host.GetObjectId();
    order.targetOwner = host.GetObjectOwner();
    order.target = &host;
    unit.orders.AppendOrder(std::move(order));
    unit.orders.SetOrderQueueChanged(true);
    // An idle unit is made to take up the order now; one still busy has it waiting in its marked
    // queue.
    if (unit.IsObjectIdle()) ProcessUnitOrders(unit);
  }
}

// Every selected unit that passes the test, with its owner, as the status messages carry them.
template <class Test>
AffectedUnits CollectSelected(Test test) {
  AffectedUnits units;
  for (UnitLogicObject& unit : SelectedUnits()) {
    if (test(unit)) units.Add(unit.GetObjectId(), unit.GetObjectOwner());
  }
  return units;
}

bool IsReadyHead(const UnitLogicObject* unit) {
  // The null test comes first, so the callers can pass on the head of an empty selection, or one
  // that is no unit, and then go on to use it.
  return unit && unit->GetHitPoints() > 0 && !unit->IsObjectStowed();
}

}  // namespace

// A leader that works inside a building site also walks off the site.
void StopSelectedUnits(int) {
  const LogicObjectBase* leader = PickSelectionLeader();
  // Without a leader nothing happens at all, not even the click.
  if (!leader) return;
  Acknowledge();
  BuildingLogicObject* site = nullptr;
  // Only the leader is looked up among the building sites; other selected units just lose their
  // orders.
  if (leader->IsObjectStowed()) {
    for (BuildingLogicObject& building : BuildingsOf(GetLocalPlayer())) {
      if (building.construction.builder == leader->GetObjectId()) site = &building;
    }
  }
  for (UnitLogicObject& unit : SelectedUnits()) DropUnitOrders(unit);
  // Read after the orders are dropped, so what is sent is the state that the dropping has left.
  if (site && site->construction.active) SendConstructionState(*site);
  PlayClickSound();
}

void ArmMoveCommand(int) { ArmPointer(PointerMode::kMove); }
void ArmAttackCommand(int) { ArmPointer(PointerMode::kAttack); }
void ArmWaypointCommand(int) { ArmPointer(PointerMode::kWaypoints); }
void ArmGuardCommand(int) { ArmPointer(PointerMode::kGuard); }

void ShowFormationPage(int) {
  PlayClickSound();
  SetCommandPanelValue(PanelMode::kFormations);
}

// One unit acts, however many are selected: the first hero, or without a hero the first unit that
// has conversion values. With neither, only the click is heard.
void ReplanHeroOrder(int) {
  PlayClickSound();
  const QueueMode mode = HeldQueueMode();
  UnitLogicObject* chosen = nullptr;
  for (UnitLogicObject& unit : SelectedUnits()) {
    if (unit.IsHero()) {
      chosen = &unit;
      break;
    }
  }
  if (!chosen) {
    for (UnitLogicObject& unit : SelectedUnits()) {
      if (GetUnitConversionValues(unit)) {
        chosen = &unit;
        break;
      }
    }
  }
  if (chosen) StartUnitConversion(*chosen, mode);
}

void OpenSpellBook(int) {
  PlayClickSound();
  if (const UnitLogicObject* head = AsUnit(SelectionHead())) {
    // A caster whose side knows no spell gets no list, and the panel already over the map then
    // stays open.
    if (std::optional<SpellBookList> list = FillSpellBookList(*head)) {
      ClearMapForList();
      OpenOverMap(CreateSpellBookPanel(*list));
    }
  }
  RefreshCommandPanel(true);
}

void OpenBuildMenuPage1(int) { OpenBuildMenuPage(BuildListKind::kBuildings); }
void OpenBuildMenuPage2(int) { OpenBuildMenuPage(BuildListKind::kDefences); }

// Always names the builder, but leaves the entries at their defaults for a builder that is no unit
// and for the spare list.
BuildMenuList FillBuildList(LogicObjectBase& builder, BuildListKind kind) {
  BuildMenuList list;
  list.builder = builder.GetObjectId();
  const UnitLogicObject* unit = AsUnit(&builder);
  if (!unit || kind == BuildListKind::kSpare) return list;
  const BuildPage page =
      kind == BuildListKind::kBuildings ? BuildPage::kBuildings : BuildPage::kDefences;
  const std::vector<BuildMenuEntry> options = unit->GetBuildOptions(page, false);
  // Options beyond the room in the list are left off; with fewer options the remaining entries
  // keep their defaults.
  const int count = std::min<int>(static_cast<int>(options.size()), BuildMenuList::kEntryCount);
  for (int i = 0; i < count; ++i) {
    list.entries[i] = BuildListEntry{.kind = BuildEntryKind::kConstruction,
                                     .code = options[i].code,
                                     .cost = options[i].cost.amounts,
                                     .buildTime = options[i].cost.buildTime};
  }
  return list;
}

// The spells are read from the owner's levels and not from the caster, so two casters of one side
// get the same spells. A level of 0 counts as unknown, and a school is marked as soon as one of
// its spells is known.
std::optional<SpellBookList> FillSpellBookList(const UnitLogicObject& caster) {
  SpellBookList list;
  list.caster = caster.GetObjectId();
  const PlayerId owner = caster.GetObjectOwner();
  bool any = false;
  for (int id = 0; id < kSpellCount; ++id) {
    const auto spell = static_cast<SpellId>(id);
    if (GetHeroSpellLevel(owner, spell) == 0) continue;
    list.known[spell] = true;
    list.schools[GetSpellSchool(spell)] = true;
    any = true;
  }
  if (!any) return std::nullopt;
  return list;
}

bool IsMergeArrangement() {
  std::vector<UnitLogicObject*> elves;
  for (LogicObjectBase& object : SelectedObjects()) {
    UnitLogicObject* unit = AsUnit(&object);
    // One object of another kind spoils the whole arrangement; it is not passed over.
    if (!unit || unit->GetObjectCode() != kElfWorker) return false;
    elves.push_back(unit);
  }
  // The count is tested first, both for the rule and because the span cannot be taken of an empty
  // list.
  return static_cast<int>(elves.size()) >= kMergeGroupSize && IsSameCellSpan(elves);
}

void MergeSelectedUnits(int) {
  const PlayerId player = GetLocalPlayer();
  if (!HasResearch(player, kElfMergeResearch)) return;
  // Whole fours in the order of the selection: nine selected make two groups, and the ninth keeps
  // its orders.
  const int groups = CountSelectedObjects() / kMergeGroupSize;
  for (int group = 0; group < groups; ++group) {
    std::array<UnitLogicObject*, kMergeGroupSize> four{};
    for (int n = 0; n < kMergeGroupSize; ++n) {
      four[n] = AsUnit(GetSelectedByIndex(group * kMergeGroupSize + n));
    }
    // A place in the group that holds no unit ends the loop, since SendMergeOrders uses all four
    // without testing them.
    if (std::ranges::count(four, nullptr) > 0) break;
    const std::optional<ObjectCost> cost = ComputeObjectCost(kMergedElfWorker, player, kElfWorker);
    const int price = cost ? cost->amounts.crystal : 0;
    // Each group is checked and paid for in its turn, so when the crystal gives out, the groups
    // before it are already paid for and under orders.
    if (GetSideSlot(player).stock.crystal < price) break;
    SpendSideCrystal(player, price);
    SendMergeOrders(four);
  }
  RefreshPanelForSelection(false);
  PlayClickSound();
  Acknowledge();
}

// Only one's own may be given up.
bool IsSacrificeCandidate(const UnitLogicObject& unit) {
  if (!IsLocalPlayer(unit.GetObjectOwner())) return false;
  const ArmyFlags flags = unit.statusFlags;
  if (!flags.Has(ArmyFlag::kInfantry) || flags.Has(ArmyFlag::kUndead)) return false;
  // An otherworldly unit passes even as a hero or with values of its own; for others either one
  // rules them out.
  return flags.Has(ArmyFlag::kOtherworldly) || (!unit.IsHero() && !unit.record.ownValues);
}

// True only for a graveyard that is the local player's, belongs to the undead or the dark elves,
// and is no longer under construction.
bool IsUndeadRaiseBuilding(const LogicObjectBase* object) {
  const BuildingLogicObject* building = AsBuilding(object);
  if (!building) return false;
  const Race race = GetSideRace(building->GetObjectOwner());
  return (race == Race::kUndead || race == Race::kDarkElf) &&
         IsLocalPlayer(building->GetObjectOwner()) && building->GetObjectCode() == kGraveyard &&
         !building->construction.active;
}

void RaiseUndeadAtBuilding() {
  const LogicObjectBase* head = SelectionHead();
  if (head && head->HasDisplayObject()) {
    // A request to the host; nothing is changed here. The new unit has no id yet, and the
    // building's own id and cell say where it is to be raised.
    const ReplaceUnitMessage message{.oldUnit = head->GetObjectId(),
                                     .owner = head->GetObjectOwner(),
                                     .newUnit = kNoObject,
                                     .newCode = kRaisedDead,
                                     .cell = head->GetObjectCell()};
    SendGameMessage(message, kToHost);
  }
  PlayClickSound();
}

// The tests run in order and most end quietly: no unit at the head, no research, no unit that can
// be brewed for. Only a lack of gold is announced.
void BrewForSelection() {
  const PlayerId player = GetLocalPlayer();
  const UnitLogicObject* head = AsUnit(SelectionHead());
  if (!head || !HasResearch(player, kBrewResearch)) return;
  const AffectedUnits units = CollectSelected(IsUnitBrewable);
  if (units.IsEmpty()) return;
  const int count = static_cast<int>(std::ranges::distance(units.begin(), units.end()));
  // Only the units that pass the test are counted, not the whole selection: seven of them need 70
  // gold.
  if (GetSideSlot(player).stock.gold < count * kBrewGoldEach) {
    PlaySystemAnnouncement(Announcement::kNeedGold);
    return;
  }
  SendGameMessage(MorphEffectListMessage{.units = units});
  static RateLimiter brewSound;
  // Limits the sound alone; the message has already gone out by then.
  if (brewSound.Allow()) {
    if (const LogicObjectBase* first = FindObjectById(*units.begin()))
      PlaySoundAtTile("DwarvenBrew.wav", first->GetObjectCell());
  }
}

// Only the side's own selected objects are offered up. Only the first victims that the request has
// room for are sacrificed, and only they count towards the price and the chance.
void SacrificeSelection(int) {
  // Static, so the limit runs across presses and not within one.
  static RateLimiter presses(3000);
  const PlayerId player = GetLocalPlayer();
  SpellCastRequest request;
  request.caster = kNoObject;
  request.casterOwner = player;
  request.unresolved = true;
  request.effectNumber = kSacrificeSpell;
  request.kind = SpellRequestKind::kSacrifice;
  request.impactEffect = kSacrificeEffect;
  request.targetAnimation = -1;
  request.objectCode = kSacrificeResult;
  for (LogicObjectBase& object : SelectedObjects()) {
    if (request.targetCount == SpellCastRequest::kMaxTargets) break;
    if (object.GetObjectOwner() != player) continue;
    request.targets[request.targetCount++] = {.owner = object.GetObjectOwner(),
                                              .id = object.GetObjectId(),
                                              .cell = object.GetObjectCell()};
  }
  const int count = request.targetCount;
  // The count is tested before the limiter is asked, so a press with nobody to offer does not use
  // up the allowance.
  if (count == 0 || !presses.Allow()) return;
  // Five victims succeed on a roll of 20 or less, and 25 or more would always succeed. The roll is
  // made here and its result travels in the request.
  const bool success = RollDice(1, 100) <= count * kSacrificeChanceEach;
  request.values[0] = 1;
  request.values[1] = success ? 1 : 0;
  // The crystal is spent whether or not the roll succeeded: five victims cost 25.
  SendGameMessage(SpendResourcesMessage{
      .side = player, .amounts = {.crystal = ToResourceAmount(count * kSacrificeCrystalEach)}});
  SendGameMessage(request, kToHost);
  RefreshPanelForSelection(true);
  PlayClickSound();
}

void TransformSelection(int) {
  AffectedUnits units;
  // No test is made here: every selected object goes into the list, whatever its kind.
  for (LogicObjectBase& object : SelectedObjects()) {
    units.Add(object.GetObjectId(), object.GetObjectOwner());
  }
  SendGameMessage(StunListMessage{.units = units, .kind = ToIndex(DisablingKind::kFireFrenzy)});
  PlayClickSound();
}

void HarvestCorpsesForSelection(int) {
  UnitLogicObject* head = AsUnit(SelectionHead());
  if (IsReadyHead(head)) HarvestCorpses(*head);
}

void SalvageRuinsForSelection(int) {
  UnitLogicObject* head = AsUnit(SelectionHead());
  if (IsReadyHead(head)) SalvageRuins(*head);
}

void HarvestCorpses(UnitLogicObject& unit) {
  // One limiter for all units, so a second unit's harvest right after the first can be refused.
  // Salvaging has its own, and the two do not hold each other up.
  static RateLimiter harvests;
  if (harvests.Allow()) CastHarvestCorpsesAbility(unit, GetUnitRankFromLevel(unit));
}

void SalvageRuins(UnitLogicObject& unit) {
  static RateLimiter salvages;
  if (salvages.Allow()) CastSalvageRuinsAbility(unit, GetUnitRankFromLevel(unit));
}

void UnloadSelectedCarriers(int) {
  const bool queued = ThePlatform().Modifiers().shift;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // Carriers without passengers are passed over and keep the orders they have.
    if (!unit.cargo.passengers.empty()) OrderUnitUnload(unit, queued);
  }
  PlayClickSound();
}

}  // namespace kv
