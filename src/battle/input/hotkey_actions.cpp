// The hotkeys that fire an ability without the caster being selected first.
#include "battle/input/hotkey_actions.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/keyboard.h"
#include "battle/panel/order_requests.h"
#include "battle/panel/slot_actions.h"
#include "battleview/map_view.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/building_casts.h"
#include "heroes/spells/casting.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/events/announcements.h"
#include "world/objects/object_manager.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using CodeList = std::initializer_list<FourCc>;

// What a unit's action does once its caster has paid. The tile is the caster's own.
using UnitOperation = void (*)(UnitLogicObject& caster, int rank, Cell tile);

// Makes one plain function for each spell number, so that the action table can hold it as a
// pointer. The target carries the caster's owner, id and own cell, so the key needs no click on
// the map.
template <SpellId kSpell>
void Spell(UnitLogicObject& caster, int rank, Cell tile) {
  SpellTarget target;
  target.player = caster.GetObjectOwner();
  target.value = static_cast<int>(caster.GetObjectId());
  target.cell = tile;
  ReleaseSpell(caster, kSpell, rank, target);
}

// One row of the table below. A row left at its defaults has no operation, and FindUnitAction
// answers null for it.
struct UnitAction {
  // The order matters: FindCaster tries the codes from left to right and takes the first unit it
  // finds.
  CodeList casters;
  int mana = 0;
  UnitOperation operation = nullptr;
  FourCc afford;  // A unit for which the caster's army must have room; no code for none.
  bool firstSelectedOnly = false;  // The first caster code is looked for in the selection only.
};

constexpr int kCallLightningAction = 13;
constexpr int kCallLightningMana = 35;
// The action named Call Lightning releases the spell numbered kInvisibility, while the spell
// numbered kCallLightning belongs to action 1. The two must not be exchanged.
constexpr SpellId kCallLightningSpell = SpellId::kInvisibility;

// The operations are those of each spell's own number; several actions carry another name.
const UnitAction* FindUnitAction(int action) {
  using enum SpellId;
  // The row's position is the action's number, so empty rows hold their places and a new row must
  // not shift the others. Row 6, for example, needs an AKNX with 45 mana and room for an AUBX in
  // the army. The table is static because callers keep a pointer to a row, and a CodeList only
  // refers to its codes.
  static const std::array<UnitAction, kHotkeyActionCount> actions{{
      {{"AHGW"_cc, "AEDX"_cc}, 40, Spell<kHealGroup>},
      {{"AONX"_cc, "AWNX"_cc}, 40, Spell<kCallLightning>},
      {{"AHGR"_cc, "AMMX"_cc, "ARGX"_cc}, 40, Spell<kRingOfFire>},
      {{"AENX"_cc}, 50, Spell<kRingOfIce>},
      {{"AHGB"_cc, "AAHA"_cc}, 20, Spell<kManaLeech>},
      {{"AKNX"_cc, "AMMX"_cc}, 40, Spell<kPillarOfFire>},
      {{"AKNX"_cc}, 45, Spell<kRaiseZombie>, "AUBX"_cc},
      {{"AKNX"_cc}, 40, Spell<kDarkstorm>},
      {{"AENX"_cc}, 25, Spell<kWhiteWard>},
      {{"AONX"_cc, "AWNX"_cc}, 50, Spell<kLightOrDarkness>},
      {{"AHGB"_cc, "AEOX"_cc}, 20, Spell<kHandOfIce>},
      {{"AHGW"_cc, "AEDX"_cc, "AAAR"_cc}, 30, Spell<kCure>},
      {{"AWJX"_cc, "AWKX"_cc, "AWJX"_cc}, 20, Spell<kEntangle>, {}, true},
      {},  // Call Lightning has a search of its own.
      {{"AONX"_cc, "AMMX"_cc}, 25, Spell<kBerserker>},
      {},  // Brewing.
      {},  // Nothing.
      {{"AEGX"_cc, "ASSC"_cc}, 25, Spell<kVolley>},
      {{"AHGR"_cc}, 30, Spell<kResistFire>},
      {},  // Buildings' powers.
      {},
      {{"AADE"_cc}, 40, Spell<kSummonImp>, "AAIM"_cc},
      {{"AVGX"_cc}, 100, Spell<kDaemongate>, "AADE"_cc},
      {{"AVGX"_cc}, 30, Spell<kBanish>},
      {{"AABX"_cc}, 40, Spell<kEarthpower>},
      {},  // Harvesting and salvaging go by their own rules.
      {},
      {{"ADOX"_cc}, 40, Spell<kDoomstones>},
      {{"ADOX"_cc}, 100, Spell<kStonecall>, "AAEE"_cc},
      {{"AUGX"_cc},
       40,
       [](UnitLogicObject& caster, int rank, Cell tile) { CastAbilityAaba(caster, rank, tile); },
       "AABA"_cc},
      {{"AFGX"_cc}, 40, Spell<kScare>},
      {{"AHGX"_cc}, 50, Spell<kSunshine>},
      {{"AGGX"_cc}, 30, Spell<kScoutingEye>},
      {{"AGGX"_cc},
       55,
       [](UnitLogicObject& caster, int rank, Cell) { CastDiseaseAbility(caster, rank); }},
      {},
      {{"AAJX"_cc},
       35,
       [](UnitLogicObject& caster, int rank, Cell tile) { CastAbilityAasx(caster, rank, tile); }},
      {},
      {{"ALMX"_cc}, 25, Spell<kPoisonCloud>},
      {{"ALGX"_cc}, 40, Spell<kGroupArmour>},
      {{"ALMX"_cc}, 30, Spell<kCauterize>},
      {{"AKOX"_cc},
       45,
       [](UnitLogicObject& caster, int rank, Cell tile) { CastAbilityAklx(caster, rank, tile); },
       "AKLX"_cc},
      {{"ARGX"_cc}, 100, Spell<kFireElemental>, "ARGX"_cc},
      {},
      {{"AOKX"_cc},
       75,
       [](UnitLogicObject& caster, int rank, Cell tile) { CastAbilityAosx(caster, rank, tile); }},
      {{"AEOX"_cc}, 20, Spell<kFreeze>},
      {{"AHGX"_cc},
       45,
       [](UnitLogicObject& caster, int rank, Cell tile) { CastAbilityAhlx(caster, rank, tile); }},
      {},
      {{"AUMX"_cc}, 45, Spell<kCallTheDead>},
  }};
  // Null for a number out of range and for an empty row alike; HotkeyAction then goes on to the
  // buildings' powers and the special cases.
  if (action < 0 || action >= kHotkeyActionCount || actions[action].operation == nullptr)
    return nullptr;
  return &actions[action];
}

using BuildingPower = void (*)(BuildingLogicObject& building, int researchLevel);

// The price serves here only to see whether the player can pay. Taking it is left to the power
// itself.
struct BuildingAction {
  int action = 0;
  FourCc research;
  CodeList buildings;  // The first that the local player has, in this order.
  Resource resource = Resource::kCrystal;
  int price = 0;
  BuildingPower power = nullptr;
};

// The numbers are far apart, so each row names its action and is found by search. The rows with
// the same numbers in the unit table must stay empty, because HotkeyAction asks that table first
// and would never reach these.
const BuildingAction* FindBuildingAction(int action) {
  static const std::array<BuildingAction, 6> actions{{
      {19,
       "PHOL"_cc,
       {"BPCA"_cc},
       Resource::kCrystal,
       kBuildingMissilesPrice,
       [](BuildingLogicObject& building, int) { PayAndCastEmm2Effect(building); }},
      {20,
       "PELC"_cc,
       {"BPHE"_cc, "BPHO"_cc},
       Resource::kCrystal,
       kMajorHealingPrice,
       [](BuildingLogicObject& building, int) { PayAndCastMajorHealing(building); }},
      {34,
       "PCNX"_cc,
       {"BKG4"_cc, "BKG3"_cc, "BKG2"_cc, "BKG1"_cc, "BKG0"_cc},
       Resource::kCrystal,
       kChaosPlaguePrice,
       [](BuildingLogicObject& building, int) { PayAndCastChaosPlague(building); }},
      {36,
       "PCWR"_cc,
       {"BKL4"_cc, "BKL3"_cc, "BKL2"_cc, "BKL1"_cc, "BKL0"_cc},
       Resource::kGold,
       kLevelledAbilityPrice,
       [](BuildingLogicObject& building, int) { PayAndCastLevelledAbility(building); }},
      {42,
       "PFAX"_cc,
       {"BKR4"_cc, "BKR3"_cc, "BKR2"_cc, "BKR1"_cc, "BKR0"_cc},
       Resource::kCrystal,
       kTimedEffectPrice,
       [](BuildingLogicObject& building, int) { PayAndCastTimedEffect(building); }},
      {46,
       "PSWS"_cc,
       {"BPSS"_cc},
       Resource::kCrystal,
       kAreaSpellPrice,
       [](BuildingLogicObject& building, int) { PayAndCastAreaSpell(building); }},
  }};
  for (const BuildingAction& entry : actions) {
    if (entry.action == action) return &entry;
  }
  return nullptr;
}

// Anything but gold is announced as crystal, which fits the two resources that the building table
// uses.
Announcement ShortOf(Resource resource) {
  return resource == Resource::kGold ? Announcement::kNeedGold : Announcement::kNeedCrystal;
}

// Pays the mana, tells the other machines, and casts at the caster's rank.
void CastWith(UnitLogicObject& caster, int mana, UnitOperation operation) {
  // The message is given only the caster, so the mana must be spent before it is sent. Nothing
  // here checks the amount; the callers make sure of it beforehand.
  SpendUnitMana(caster, mana);
  SendUnitManaMessage(caster);
  operation(caster, GetUnitRankFromLevel(caster), caster.GetObjectCell());
}

UnitLogicObject* FindCaster(const UnitAction& action) {
  bool first = true;
  for (const FourCc code : action.casters) {
    // The flag holds for the first code only. Action 12 lists AWJX, AWKX and AWJX again: a
    // selected AWJX comes first, then an AWKX selected or in view, and last an AWJX in view.
    const bool selectedOnly = first && action.firstSelectedOnly;
    first = false;
    if (UnitLogicObject* caster = FindOwnUnitOfType(code, action.mana, selectedOnly)) return caster;
  }
  return nullptr;
}

bool RunUnitAction(const UnitAction& action) {
  UnitLogicObject* caster = FindCaster(action);
  if (caster == nullptr || !UnitHasMana(*caster, action.mana)) return false;
  // Checked before anything is paid, so a full army costs no mana. Only the caster found first is
  // considered; no other is tried in its place.
  if (action.afford && !CanPlayerAddToArmy(caster->GetObjectOwner(), action.afford)) return false;
  CastWith(*caster, action.mana, action.operation);
  return true;
}

// Every selected caster that can pays and casts, and the key stays free; without one, the first
// found in view casts.
bool CallLightning() {
  const PlayerId local = GetLocalPlayer();
  // With this research an ALBX in the selection may cast as well. The search in view further down
  // does not look for one.
  const bool blessed = GetPlayerResearchLevel(local, "PBLE"_cc) != 0;
  std::vector<UnitLogicObject*> casters;
  for (LogicObjectBase& object : SelectedObjects()) {
    UnitLogicObject* unit = AsUnit(&object);
    if (unit == nullptr) continue;
    const FourCc code = unit->GetObjectCode();
    const bool caster = code == "ASWM"_cc || code == "AKGX"_cc || (blessed && code == "ALBX"_cc);
    // The casters are gathered first and cast only after the walk, so that a cast cannot disturb
    // the selection while it is being read. With 50, 40 and 20 mana, the first two pay 35 and keep
    // 15 and 5, and the third is passed over.
    if (caster && UnitHasMana(*unit, kCallLightningMana)) casters.push_back(unit);
  }
  for (UnitLogicObject* unit : casters) {
    CastWith(*unit, kCallLightningMana, Spell<kCallLightningSpell>);
  }
  if (!casters.empty()) return false;
  // Reached only when no selected unit could cast. One unit casts here, and an AKGX is preferred
  // to an ASWM.
  for (const FourCc code : {"AKGX"_cc, "ASWM"_cc}) {
    if (UnitLogicObject* unit = FindOwnUnitOfType(code, kCallLightningMana, false)) {
      CastWith(*unit, kCallLightningMana, Spell<kCallLightningSpell>);
      return true;
    }
  }
  return false;
}

// Harvesting and salvaging need no mana; the operation keeps its own pace.
bool RunGatherAction(FourCc code, void (*operation)(UnitLogicObject&)) {
  // Asks for 0 mana, so a selected unit is taken without a look at its mana.
  UnitLogicObject* caster = FindOwnUnitOfType(code, 0, false);
  if (caster == nullptr) return false;
  operation(*caster);
  return true;
}

void RunBuildingAction(const BuildingAction& action) {
  const PlayerId local = GetLocalPlayer();
  const int level = GetPlayerResearchLevel(local, action.research);
  // Without the research, or without a fitting building below, the key does nothing and says
  // nothing. Only a lack of gold or crystal is announced.
  if (level == 0) return;
  BuildingLogicObject* building = nullptr;
  for (const FourCc code : action.buildings) {
    building = FindOwnBuildingOfType(code);
    // Stops at the first code that finds a building, so an earlier code in the list beats a later
    // one even when the later building is the selected one.
    if (building != nullptr) break;
  }
  if (building == nullptr) return;
  if (GetSideSlot(local).stock[action.resource] < action.price) {
    PlaySystemAnnouncement(ShortOf(action.resource));
    return;
  }
  action.power(*building, level);
}

}  // namespace

// Looks through the selection first, wherever those units stand, and then through the part of the
// map in view. A selected unit with too little mana is passed over, and the search goes on to the
// next. Answers null when nobody fits.
UnitLogicObject* FindOwnUnitOfType(FourCc code, int mana, bool selectedOnly) {
  for (LogicObjectBase& object : SelectedObjects()) {
    UnitLogicObject* unit = AsUnit(&object);
    if (unit == nullptr || unit->GetObjectCode() != code) continue;
    if (mana == 0 || UnitHasMana(*unit, mana)) return unit;
  }
  if (selectedOnly || !HasMapView() || !HasObjectGrid()) return nullptr;
  const MapView& view = TheMapView();
  const Cell origin = view.GetViewOrigin();
  // The last column still in view: an origin of 10 and a width of 20 give 29. The rows below use
  // an open end instead.
  const int lastColumn = origin.x + view.GetViewWidthTiles() - 1;
  const PlayerId local = GetLocalPlayer();
  for (int row = origin.y; row < origin.y + view.GetViewHeightTiles(); ++row) {
    UnitLogicObject* found = nullptr;
    TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& picture) {
      // The walk through a row cannot be broken off from in here, so this test keeps the first
      // unit found and ignores the rest.
      if (found != nullptr || picture.kind != MapObjectKind::kUnit) return;
      // The grid is asked for a whole row of the map, so pictures to the left and right of the
      // view have to be sorted out here.
      if (picture.tile.x < origin.x || picture.tile.x > lastColumn || picture.code != code) return;
      UnitLogicObject* unit = AsUnit(picture.logic);
      // A unit without a pool of mana never answers here, whatever the action asks.
      if (unit != nullptr && unit->GetObjectOwner() == local && UnitHasMana(*unit, mana))
        found = unit;
    });
    // Rows are searched from the top, so a unit higher in the view is taken before one further
    // down.
    if (found != nullptr) return found;
  }
  return nullptr;
}

// Unlike the search for units, this one covers the whole map once the selection has nothing to
// offer, so a power can be used while its building is out of view.
BuildingLogicObject* FindOwnBuildingOfType(FourCc code) {
  for (LogicObjectBase& object : SelectedObjects()) {
    BuildingLogicObject* building = AsBuilding(&object);
    if (building != nullptr && building->GetObjectCode() == code) return building;
  }
  if (!HasObjectGrid()) return nullptr;
  const PlayerId local = GetLocalPlayer();
  BuildingLogicObject* found = nullptr;
  TheObjectGrid().AllObjects([&](const MapObjectBase& picture) {
    // Returning true carries on to the next picture; the last line of the lambda returns false
    // once a building is found and ends the walk.
    if (picture.kind != MapObjectKind::kBuilding || picture.code != code) return true;
    BuildingLogicObject* building = AsBuilding(picture.logic);
    if (building != nullptr && building->GetObjectOwner() == local) found = building;
    return found == nullptr;
  });
  return found;
}

// True only when a single caster found for the key has cast or gone to gather. Buildings' powers,
// brewing and a Call Lightning by selected casters answer false even though they ran. The unit
// table is asked first, then the building table, then the switch, so each number should have its
// entry in only one of them.
bool HotkeyAction(int action) {
  if (!IsBattleInputEnabled() || action < 0 || action >= kHotkeyActionCount) return false;
  if (const UnitAction* unitAction = FindUnitAction(action)) return RunUnitAction(*unitAction);
  if (const BuildingAction* buildingAction = FindBuildingAction(action)) {
    RunBuildingAction(*buildingAction);
    return false;
  }
  switch (action) {
    case kCallLightningAction: return CallLightning();
    case 15: BrewForSelection(); return false;
    case 25:
      // Harvesting needs its research, which is checked before a gatherer is looked for. Salvaging
      // has no such condition.
      if (GetPlayerResearchLevel(GetLocalPlayer(), "PZOM"_cc) == 0) return false;
      return RunGatherAction("AUBX"_cc, HarvestCorpses);
    case 26: return RunGatherAction("AAGX"_cc, SalvageRuins);
    default: return false;
  }
}

}  // namespace kv
