// The last three buttons of a unit or a group: what its kind can do beyond moving and fighting.
#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/input/keyboard.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/slot_actions.h"
#include "data/object_cost.h"
#include "data/research/research.h"
#include "data/sides/availability_table.h"
#include "data/sides/build_menu.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// The hotkey action that each ability button fires.
struct AbilityHotkey {
  int icon;
  int action;
};
// Ties a button's icon to its action. A row in AbilityRows that keeps the default action needs an
// entry here, or its button does nothing. Icons 10 and 76 are absent because their rows bring
// their own panel actions.
constexpr auto kAbilityHotkeys = std::to_array<AbilityHotkey>({
    {49, 11}, {57, 0},  {58, 18}, {59, 2},  {60, 10}, {54, 47}, {86, 44}, {88, 37},
    {93, 38}, {92, 39}, {61, 3},  {62, 1},  {63, 14}, {64, 9},  {53, 4},  {52, 8},
    {25, 17}, {12, 12}, {66, 6},  {65, 5},  {94, 41}, {69, 21}, {70, 22}, {80, 30},
    {79, 29}, {89, 40}, {85, 35}, {90, 43}, {97, 45}, {72, 23}, {67, 7},  {30, 13},
    {75, 24}, {77, 27}, {78, 28}, {81, 31}, {83, 32}, {82, 33},
});

// Abilities play no click of their own: the hotkey action speaks for itself.
void AbilityCommand(int slot) {
  const CommandPanel* panel = FindCommandPanel();
  if (!panel) return;
  // The slot's icon tells which ability was pressed, so one function can serve all these buttons
  // wherever they land on the panel.
  const int icon = static_cast<int>(panel->Slots()[slot].icon);
  for (const AbilityHotkey& row : kAbilityHotkeys) {
    if (row.icon == icon) {
      HotkeyAction(row.action);
      return;
    }
  }
}

struct ManaTest {
  FourCc code;
  int mana = 0;
};

// A button that the selection's head type offers, enabled while some selected unit of one of the
// listed types has the mana. A row may also need a research, or the local side's race.
struct AbilityRow {
  // Unused places hold an empty code, which AddTypeRows must not let an empty head match.
  FourCc heads[3];
  int icon;
  ManaTest mana[3];  // Unused ones have no code.
  // Lacking the research only greys the button out, while the wrong race hides it.
  FourCc research{};
  Race race = Race::kNone;
  SlotAction action = AbilityCommand;  // Most fire a hotkey action; a few are panel actions.
};

// The order of the rows is the order of the buttons. Only the first matching rows that still find
// a free slot appear, so moving a row can push another off the panel. For AONX, icons 62, 63 and
// 64 match and fill all three slots by themselves.
const std::array<AbilityRow, 40>& AbilityRows() {
  static const std::array<AbilityRow, 40> rows{{
      {{"AHGW"_cc, "AEDX"_cc, "AAAR"_cc}, 49, {{"AHGW"_cc, 30}, {"AEDX"_cc, 30}, {"AAAR"_cc, 30}}},
      {{"AHGW"_cc, "AEDX"_cc}, 57, {{"AHGW"_cc, 40}, {"AEDX"_cc, 40}}},
      {{"AHGR"_cc}, 58, {{"AHGR"_cc, 30}}},
      {{"AHGR"_cc, "AMMX"_cc, "ARGX"_cc}, 59, {{"AHGR"_cc, 40}, {"AMMX"_cc, 40}, {"ARGX"_cc, 40}}},
      {{"ARGX"_cc}, 94, {{"ARGX"_cc, 100}}},
      {{"AHGB"_cc, "AEOX"_cc}, 60, {{"AHGB"_cc, 20}, {"AEOX"_cc, 20}}},
      {{"AUMX"_cc}, 54, {{"AUMX"_cc, 45}}},
      {{"AEOX"_cc}, 86, {{"AEOX"_cc, 45}}},
      {{"ALMX"_cc}, 88, {{"ALMX"_cc, 25}}},
      {{"ALGX"_cc}, 93, {{"ALGX"_cc, 40}}},
      {{"ALMX"_cc}, 92, {{"ALMX"_cc, 30}}},
      {{"AHGB"_cc, "AAHA"_cc}, 53, {{"AAHA"_cc, 20}, {"AHGB"_cc, 20}}},
      {{"AENX"_cc}, 52, {{"AENX"_cc, 25}}},
      {{"AENX"_cc}, 61, {{"AENX"_cc, 50}}},
      {{"AONX"_cc, "AWNX"_cc}, 62, {{"AWNX"_cc, 40}, {"AONX"_cc, 40}}},
      {{"AONX"_cc, "AMMX"_cc}, 63, {{"AONX"_cc, 25}, {"AMMX"_cc, 25}}},
      {{"AONX"_cc, "AWNX"_cc}, 64, {{"AWNX"_cc, 50}, {"AONX"_cc, 50}}},
      {{"AEGX"_cc, "ASSC"_cc}, 25, {{"AEGX"_cc, 25}, {"ASSC"_cc, 25}}},
      {{"AWJX"_cc, "AWKX"_cc}, 12, {{"AWJX"_cc, 20}, {"AWKX"_cc, 20}}},
      {{"AKNX"_cc, "AMMX"_cc}, 65, {{"AKNX"_cc, 40}, {"AMMX"_cc, 40}}},
      {{"AKNX"_cc}, 66, {{"AKNX"_cc, 45}}},
      {{"AADE"_cc}, 69, {{"AADE"_cc, 40}}},
      {{"AVGX"_cc}, 70, {{"AVGX"_cc, 100}}},
      {{"AUGX"_cc}, 79, {{"AUGX"_cc, 40}}},
      {{"AKOX"_cc}, 89, {{"AKOX"_cc, 45}}},
      {{"AFGX"_cc}, 80, {{"AFGX"_cc, 40}}},
      {{"AVGX"_cc}, 72, {{"AVGX"_cc, 30}}},
      {{"AKNX"_cc}, 67, {{"AKNX"_cc, 40}}},
      {{"AKGX"_cc, "ALBX"_cc}, 30, {}},  // Its own test, below.
      {{"AUBX"_cc}, 10, {}, "PZOM"_cc, Race::kUndead, HarvestCorpsesForSelection},
      {{"AAGX"_cc}, 76, {}, {}, Race::kNone, SalvageRuinsForSelection},
      {{"AABX"_cc}, 75, {{"AABX"_cc, 40}}, "PEPO"_cc, Race::kDarkDwarf},
      {{"ADOX"_cc}, 77, {{"ADOX"_cc, 40}}},
      {{"ADOX"_cc}, 78, {{"ADOX"_cc, 100}}},
      {{"AHGX"_cc}, 81, {{"AHGX"_cc, 50}}},
      {{"AGGX"_cc}, 83, {{"AGGX"_cc, 30}}},
      {{"AGGX"_cc}, 82, {{"AGGX"_cc, 55}}},
      {{"AAJX"_cc}, 85, {{"AAJX"_cc, 35}}},
      {{"AOKX"_cc}, 90, {{"AOKX"_cc, 75}}},
      {{"AHGX"_cc}, 97, {{"AHGX"_cc, 45}}},
  }};
  return rows;
}

// Must equal the icon of the row without mana tests for AKGX and ALBX, since IsRowEnabled finds
// its special case by it.
constexpr int kBlessIcon = 30;
constexpr FourCc kBlessResearch = "PBLE"_cc;
constexpr FourCc kBrewResearch = "PDRU"_cc;
constexpr FourCc kSacrificeResearch = "PSAC"_cc;
constexpr FourCc kFrenzyResearch = "PFAN"_cc;
constexpr FourCc kMergeResearch = "PWSP"_cc;
constexpr FourCc kElfWorker = "AEBX"_cc;
constexpr FourCc kMergedElfWorker = "AEAX"_cc;
constexpr int kBrewGoldEach = 10;
constexpr int kSacrificeCrystalEach = 5;

// Either code will do, so a selection that mixes the two can still be transformed together.
bool IsMinotaurFrenzyCode(FourCc code) { return code == "AMIX"_cc || code == "AMNX"_cc; }
bool IsBarbarianFrenzyCode(FourCc code) { return code == "ABIX"_cc || code == "ABGX"_cc; }

// What one pass over the selection finds out. The facts that must hold for everyone start true and
// are cleared by the first exception; those that need a single unit start false.
struct SelectionFacts {
  int count = 0;
  bool named = false;
  bool ranged = false;
  bool sameType = true;
  bool allSacrificeable = true;
  bool allBrewable = true;
  bool transformable = false;
};

SelectionFacts ReadSelection(Race race) {
  SelectionFacts facts;
  FourCc first{};
  bool anyBlocked = false;
  bool minotaurCodes = true;
  bool barbarianCodes = true;
  for (LogicObjectBase& object : SelectedObjects()) {
    const FourCc code = object.GetObjectCode();
    // The first object sets the type that the others are compared with.
    if (facts.count++ == 0) first = code;
    facts.sameType = facts.sameType && code == first;
    minotaurCodes = minotaurCodes && IsMinotaurFrenzyCode(code);
    barbarianCodes = barbarianCodes && IsBarbarianFrenzyCode(code);
    const UnitLogicObject* unit = AsUnit(&object);
    if (!unit) {
      // Anything that is not a unit rules out both for the whole selection, and has none of the
      // facts read below.
      facts.allSacrificeable = facts.allBrewable = false;
      continue;
    }
    facts.named = facts.named || !unit->record.name.IsEmpty();
    facts.ranged = facts.ranged || GetUnitConversionValues(*unit).has_value();
    facts.allSacrificeable = facts.allSacrificeable && IsSacrificeCandidate(*unit);
    facts.allBrewable = facts.allBrewable && IsUnitBrewable(*unit);
    anyBlocked = anyBlocked || IsUnitTransformBlocked(*unit);
  }
  // One blocked unit is enough to withhold the transformation from all. Otherwise every code must
  // belong to the local side's race: AMIX with AMNX passes for minotaurs, AMIX with ABIX for
  // nobody.
  facts.transformable = !anyBlocked && ((race == Race::kMinotaur && minotaurCodes) ||
                                        (race == Race::kBarbarian && barbarianCodes));
  return facts;
}

// Hands out the slots from left to right. Whatever comes after the last free slot is dropped
// without notice, so the order of the calls to Add is the order of importance.
class AbilityFiller {
 public:
  explicit AbilityFiller(std::span<CommandSlot, kAbilitySlotCount> slots) : slots_(slots) {}

  void Add(CommandIcon icon, SlotAction action, bool enabled) {
    if (used_ < kAbilitySlotCount) slots_[used_++] = {icon, enabled, action};
  }
  void Add(int icon, SlotAction action, bool enabled) {
    Add(static_cast<CommandIcon>(icon), action, enabled);
  }
  int Used() const { return used_; }

 private:
  std::span<CommandSlot, kAbilitySlotCount> slots_;
  int used_ = 0;
};

int CostOf(FourCc target, FourCc source, Resource resource) {
  const std::optional<ObjectCost> cost = ComputeObjectCost(target, GetLocalPlayer(), source);
  // A type without a known cost counts as free, so the stock never stands in its way.
  return cost ? cost->amounts[resource] : 0;
}

bool Holds(FourCc research) { return HasResearch(GetLocalPlayer(), research); }

void AddBrewing(AbilityFiller& filler, const SelectionFacts& facts, Race race) {
  // The research or the race makes the button appear, but only the research and enough gold enable
  // it. A dwarf side without the research sees it greyed out. Seven units need 70 gold.
  if ((Holds(kBrewResearch) || race == Race::kDwarf) && facts.allBrewable) {
    filler.Add(
        CommandIcon::kBrew, [](int) { BrewForSelection(); },
        Holds(kBrewResearch) &&
            GetSideSlot(GetLocalPlayer()).stock.gold >= facts.count * kBrewGoldEach);
  }
}

void AddSacrifice(AbilityFiller& filler, const SelectionFacts& facts, Race race) {
  // Follows the same pattern as brewing, with crystal: eight units need 40.
  if ((Holds(kSacrificeResearch) || race == Race::kDarkElf) && facts.allSacrificeable) {
    filler.Add(CommandIcon::kSacrifice, SacrificeSelection,
               Holds(kSacrificeResearch) && GetSideSlot(GetLocalPlayer()).stock.crystal >=
                                                facts.count * kSacrificeCrystalEach);
  }
}

void FillMixedGroup(AbilityFiller& filler, const SelectionFacts& facts, Race race) {
  if (facts.ranged) filler.Add(CommandIcon::kConvert, ReplanHeroOrder, true);
  AddBrewing(filler, facts, race);
  AddSacrifice(filler, facts, race);
  if (facts.transformable)
    filler.Add(CommandIcon::kTransform, TransformSelection, Holds(kFrenzyResearch));
  // Turning takes two slots, so the pair is offered only when both fit; with two slots already
  // used, just one half of it would show.
  if (filler.Used() <= 1) {
    filler.Add(
        CommandIcon::kTurnRight, [](int) { TurnFormationRight(); }, true);
    filler.Add(
        CommandIcon::kTurnLeft, [](int) { TurnFormationLeft(); }, true);
  }
}

// The undead line grows step by step, each step behind its building's requirement.
void AddUndeadUpgrades(AbilityFiller& filler, FourCc head, int count) {
  const PlayerId player = GetLocalPlayer();
  const ResourceAmounts& stock = GetSideSlot(player).stock;
  auto add = [&](CommandIcon icon, SlotAction action, FourCc target, FourCc requirement,
                 Resource resource) {
    // The whole selection is paid for at once: five units at 20 each need 100 in stock. Only the
    // one resource named by the caller is compared.
    const bool affordable = stock[resource] >= count * CostOf(target, head, resource);
    filler.Add(icon, action, MeetsRequirement(player, requirement) && affordable);
  };
  if (head == "AUIX"_cc) {
    add(
        CommandIcon::kUpgradeToAUJX, [](int) { UpgradeToAUJX(); }, "AUJX"_cc, "BPDM"_cc,
        Resource::kMetal);
    add(
        CommandIcon::kUpgradeToAUKX, [](int) { UpgradeToAUKX(); }, "AUKX"_cc, "BPBA"_cc,
        Resource::kCrystal);
  } else if (head == "AUKX"_cc) {
    add(
        CommandIcon::kUpgradeToAUXX, [](int) { UpgradeToAUXX(); }, "AUXX"_cc, "BPAS"_cc,
        Resource::kCrystal);
  } else if (head == "AUJX"_cc) {
    add(
        CommandIcon::kUpgradeToAULX, [](int) { UpgradeToAULX(); }, "AULX"_cc, "BPCG"_cc,
        Resource::kMetal);
    add(
        CommandIcon::kUpgradeToAUMX, [](int) { UpgradeToAUMX(); }, "AUMX"_cc, "BPBL"_cc,
        Resource::kCrystal);
  } else if (head == "AULX"_cc) {
    // This step needs four requirements together, so it cannot go through the helper above, which
    // takes one.
    const bool met =
        std::ranges::all_of(std::array{"BPBL"_cc, "BPCG"_cc, "BPAS"_cc, "BPBA"_cc},
                            [&](FourCc code) { return MeetsRequirement(player, code); });
    const bool affordable = stock.metal >= count * CostOf("AUAX"_cc, head, Resource::kMetal);
    filler.Add(
        CommandIcon::kUpgradeToAUAX, [](int) { UpgradeToAUAX(); }, met && affordable);
  }
}

bool IsRowEnabled(const AbilityRow& row) {
  // An AKGX needs only the mana, while an ALBX needs the research as well. The general test cannot
  // express a research that binds just one of the types.
  if (row.icon == kBlessIcon) {
    return SelectionHasManaForCode("AKGX"_cc, 35) ||
           (SelectionHasManaForCode("ALBX"_cc, 35) && Holds(kBlessResearch));
  }
  if (row.research && !Holds(row.research)) return false;
  // An empty first test means that the row asks for no mana, so a row with tests must fill them
  // from the front.
  if (!row.mana[0].code) return true;
  // One unit that passes is enough, even if the rest of the selection is out of mana.
  return std::ranges::any_of(row.mana, [](const ManaTest& test) {
    return test.code && SelectionHasManaForCode(test.code, test.mana);
  });
}

void AddTypeRows(AbilityFiller& filler, FourCc head, Race race) {
  for (const AbilityRow& row : AbilityRows()) {
    // An empty head would match the unused places in the row's list, so it is turned away first.
    if (!head || std::ranges::find(row.heads, head) == std::end(row.heads)) continue;
    if (row.race != Race::kNone && row.race != race) continue;
    filler.Add(row.icon, row.action, IsRowEnabled(row));
  }
}

void FillOneKind(AbilityFiller& filler, const SelectionFacts& facts, Race race) {
  // Null when nothing heads the selection or its head is not a unit, hence the tests of it below.
  UnitLogicObject* unit = AsUnit(SelectionHead());
  const FourCc head = SelectionHead() ? SelectionHead()->GetObjectCode() : FourCc{};
  if (facts.ranged) filler.Add(CommandIcon::kConvert, ReplanHeroOrder, true);
  if (facts.count == 1 && unit && unit->IsHero()) {
    // The button is shown for any lone hero, but greyed out when there is no spell list to open.
    filler.Add(CommandIcon::kSpellBook, OpenSpellBook, FillSpellBookList(*unit).has_value());
  }
  // Building is offered to a lone builder only; a group goes without these buttons.
  if (facts.count == 1 && unit && GetUnitBuildRate(*unit) >= 1) {
    const bool canBuild = GetTechLevelLimit() > 0;
    filler.Add(CommandIcon::kBuild, OpenBuildMenuPage1, canBuild);
    if (!unit->IsHero() && head != "AWJX"_cc && head != "AWKX"_cc) {
      // The defences page has something to offer unless the rules forbid both towers and walls;
      // forbidding one leaves it enabled.
      const bool nothingToDefend =
          HasBattleRule(BattleRule::kNoTowers) && HasBattleRule(BattleRule::kNoWalls);
      filler.Add(CommandIcon::kBuildDefences, OpenBuildMenuPage2, canBuild && !nothingToDefend);
    }
  }
  // A single unit with a name withholds the upgrades from the whole selection.
  if (race == Race::kUndead && !facts.named) AddUndeadUpgrades(filler, head, facts.count);
  AddTypeRows(filler, head, race);
  AddBrewing(filler, facts, race);
  const bool frenzyHead =
      (IsMinotaurFrenzyCode(head) && (Holds(kFrenzyResearch) || race == Race::kMinotaur)) ||
      (IsBarbarianFrenzyCode(head) && (Holds(kFrenzyResearch) || race == Race::kBarbarian));
  if (facts.transformable && frenzyHead) {
    filler.Add(CommandIcon::kTransform, TransformSelection, Holds(kFrenzyResearch));
  }
  AddSacrifice(filler, facts, race);
  if (IsMergeArrangement()) {
    // The price of one merged worker, not multiplied by the number selected, unlike brewing and
    // sacrifice.
    const int price = CostOf(kMergedElfWorker, kElfWorker, Resource::kCrystal);
    filler.Add(CommandIcon::kMerge, MergeSelectedUnits,
               Holds(kMergeResearch) && GetSideSlot(GetLocalPlayer()).stock.crystal >= price);
  }
}

}  // namespace

bool IsUnitBrewable(const UnitLogicObject& unit) { return unit.transformation.capable; }

bool IsUnitTransformBlocked(const UnitLogicObject& unit) { return unit.attachedEffect.active; }

bool SelectionHasManaForCode(FourCc code, int mana) {
  if (!HasObjectManager()) return false;
  for (UnitLogicObject& unit : SelectedUnits()) {
    // The same unit must have both the code and the mana. One of the right type and another with
    // enough mana do not add up.
    if (unit.GetObjectCode() == code && UnitHasMana(unit, mana)) return true;
  }
  return false;
}

int FillAbilitySlots(PanelMode mode, std::span<CommandSlot, kAbilitySlotCount> slots) {
  // Comes before the early return, so that an empty selection leaves blank slots and not the
  // buttons of the last one.
  std::ranges::fill(slots, CommandSlot{});
  if (!HasObjectManager() || CountSelectedObjects() == 0) return 0;
  const Race race = GetSideRace(GetLocalPlayer());
  const SelectionFacts facts = ReadSelection(race);
  AbilityFiller filler(slots);
  // A group of one type is handled like a single unit; the count tests in FillOneKind keep out
  // what only a lone unit may do.
  if (mode == PanelMode::kGroup && !facts.sameType) {
    FillMixedGroup(filler, facts, race);
  } else {
    FillOneKind(filler, facts, race);
  }
  // Tells the caller how many slots are filled, counted from the first; the rest are blank.
  return filler.Used();
}

}  // namespace kv
