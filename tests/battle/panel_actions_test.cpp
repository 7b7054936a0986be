/*
 * Presses the command panel's buttons as a player on the second machine would, and checks what
 * follows. An action reads the selection and the side's stock and then sends a request, which a
 * fake network peer records for the test to read back. The tooltip tests build on the same
 * fixture, add a small text file and check the words, costs and box shown for a button or a panel
 * area. The units, the selection and the stock are shared state, so a test places and selects its
 * units before it presses anything.
 */
#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battle/panel/order_requests.h"
#include "battle/panel/panel_tooltips.h"
#include "battle/panel/slot_actions.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "data/object_cost.h"
#include "data/object_removal.h"
#include "data/research/research.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/creation.h"
#include "net/messages/sides.h"
#include "net/messages/status_effects.h"
#include "net/messages/transformations.h"
#include "net/unit_arrival.h"
#include "sprites/object_grid.h"
#include "sprites/sprite_bank.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_types.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Both upgrades start from kRaised: UpgradeToAUJX makes a kWarrior for 80 metal, and UpgradeToAUKX
// makes a kRunner for 70 crystal.
constexpr FourCc kRaised = "AUIX"_cc;
constexpr FourCc kWarrior = "AUJX"_cc;
constexpr FourCc kRunner = "AUKX"_cc;

// The first steps of the undead line, played from the second machine.
class PanelActions : public testing::Test {
 public:
  // The members world, types and network are already built when this body runs, so types can be
  // added and components created in it.
  PanelActions() {
    types.AddArmy(MakeArmyType(kRaised));
    types.AddArmy(MakeArmyType(kWarrior));
    types.AddArmy(MakeArmyType(kRunner));
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[0].team = 1;
    lineUp.sides[1].team = 2;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    Component<SpriteBank>::Create(1'000'000);
    Component<ObjectGrid>::Create(64);
  }
  ~PanelActions() override {
    // The units are gathered first and removed afterwards, so that the walk over UnitsOf never
    // runs on a list that is changing. Only the units of the local side are found here; a test
    // that places one for another side removes it itself.
    std::vector<UnitLogicObject*> placed;
    for (UnitLogicObject& unit : UnitsOf(Side())) placed.push_back(&unit);
    for (UnitLogicObject* unit : placed) RemoveObjectPair(unit, &unit->GetDisplayObject());
    // The units go first, while the grid, the display pools and the sprite bank still exist. The
    // members are destroyed only after this body.
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
    Component<SpriteBank>::Destroy();
  }

  // Each unit takes the next row of column 10, so no two share a cell. The rows are not reused
  // within a test: the group upgrade places 21 + 21 + 4 = 46 units, in rows 2 to 47.
  UnitLogicObject& PlaceUnit(FourCc code) {
    UnitRecord record;
    record.maxHitPoints = record.hitPoints = 100;
    record.size = 1;
    UnitLogicObject* unit = PlaceNewUnit(
        {.id = kAllocateId, .owner = Side(), .code = code, .record = record}, {10, nextRow++});
    EXPECT_NE(unit, nullptr);
    return *unit;
  }
  void SelectMany(FourCc code, int count) {
    for (int i = 0; i < count; ++i) TheObjectManager().AddToSelection(PlaceUnit(code));
  }
  // Replaces the whole stock. A resource that is not named falls back to its default and does not
  // keep its former amount.
  static void SetStock(const ResourceAmounts& stock) { EditSideSlot(Side()).stock = stock; }
  FakePeer& Sent() { return network.Peer(); }
  static PlayerId Side() { return GetLocalPlayer(); }

  BareWorld world;
  TestTypes types;
  FakeNetwork network{kSecondMachine};
  int nextRow = 2;
};

TEST_F(PanelActions, AnUpgradeAsksTheHostForThePriceOfTheNewType) {
  const std::optional<ObjectCost> price = ComputeObjectCost(kWarrior, Side(), kRaised);
  ASSERT_TRUE(price);
  ASSERT_EQ(price->amounts, (ResourceAmounts{.metal = 80}));
  UnitLogicObject& unit = PlaceUnit(kRaised);
  TheObjectManager().AddToSelection(unit);

  // One metal short is enough to refuse, however much there is of the rest. With exactly 80 metal,
  // and no other resource given, the request goes out.
  SetStock({.gold = 500, .metal = 79, .crystal = 500, .stone = 500});
  UpgradeToAUJX();
  EXPECT_TRUE(Sent().Sent<TransformMessage>().empty()) << "short of metal";

  SetStock({.metal = 80});
  UpgradeToAUJX();
  const std::vector<TransformMessage> sent = Sent().Sent<TransformMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].oldUnit, unit.GetObjectId());
  // The asking machine names no id for the new unit.
  EXPECT_EQ(sent[0].newUnit, kNoObject);
  EXPECT_EQ(sent[0].owner, Side());
  EXPECT_TRUE(sent[0].withSound);
  EXPECT_EQ(sent[0].newCode, kWarrior);
  EXPECT_EQ(sent[0].cost, price->amounts);
  EXPECT_EQ(Sent().sent.back().to, kHostMachine);
}

TEST_F(PanelActions, AGroupUpgradeTakesWhatTheStockCoversInBatchesOfSixteen) {
  struct Case {
    int selected;
    int affordable;
    std::vector<int> batches;
  };
  for (const Case& test : {Case{20, 20, {16, 4}}, Case{20, 7, {7}}, Case{3, 0, {}}}) {
    SCOPED_TRACE(testing::Message() << test.selected << " selected, " << test.affordable);
    // Selection and sent messages would otherwise pile up from case to case. The units placed for
    // earlier cases stay on the map, unselected.
    DeselectAll();
    Sent().sent.clear();
    TheObjectManager().AddToSelection(PlaceUnit(kWarrior));  // Not what a runner grows from.
    SelectMany(kRaised, test.selected);
    // The stock is always one crystal short of a further unit. For 7 it is 70 * 7 + 69 = 559,
    // which pays for seven and leaves 69; for 0 it is 69, and nothing may be sent.
    SetStock({.crystal = static_cast<std::int16_t>(70 * test.affordable + 69)});
    UpgradeToAUKX();

    std::vector<int> batches;
    ResourceAmounts charged;
    for (const GroupTransformMessage& message : Sent().Sent<GroupTransformMessage>()) {
      batches.push_back(message.count);
      // The cost is added up over the batches, so 16 and 4 units must together be charged 20 * 70
      // = 1400, with neither a unit left out nor one paid twice.
      charged += message.cost;
      EXPECT_EQ(message.newCode, kRunner);
      for (int i = 0; i < message.count; ++i) {
        EXPECT_EQ(FindObjectById(message.entries[i].oldUnit)->GetObjectCode(), kRaised);
      }
    }
    EXPECT_EQ(batches, test.batches);
    const auto taken = static_cast<std::int16_t>(test.batches.empty() ? 0 : test.affordable);
    EXPECT_EQ(charged, (ResourceAmounts{.crystal = static_cast<std::int16_t>(70 * taken)}));
  }
}

TEST_F(PanelActions, APurchaseNeedsALiveUnitAndTheStock) {
  UnitLogicObject& unit = PlaceUnit(kRaised);
  SetStock({.gold = 100, .metal = 100});
  // No unit has this id, and 30 gold is within the stock, so the missing unit is the reason for
  // the refusal. In the next call the unit exists and 101 gold is one too many.
  SendUnitPurchaseRequest(Side(), ObjectId{999}, kWarrior, {.gold = 30});
  SendUnitPurchaseRequest(Side(), unit.GetObjectId(), kWarrior, {.gold = 101});
  EXPECT_TRUE(Sent().Sent<TransformMessage>().empty());
  // The price passed in is only held against the stock. The message carries the price worked out
  // for the type, 80 metal, and not this one gold.
  SendUnitPurchaseRequest(Side(), unit.GetObjectId(), kWarrior, {.gold = 1});
  const std::vector<TransformMessage> sent = Sent().Sent<TransformMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cost, (ResourceAmounts{.metal = 80})) << "the real price is sent";
}

// A request has room for 24 victims: the rest of the selection is spared and costs nothing.
TEST_F(PanelActions, ASacrificeTakesTheFirstTwentyFourOnceInThreeSeconds) {
  SelectMany(kRaised, 30);
  SacrificeSelection();
  // Payment and spell travel as two separate messages, and both have to count the same 24 victims:
  // 24 * 5 = 120 crystal.
  const std::vector<SpendResourcesMessage> paid = Sent().Sent<SpendResourcesMessage>();
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].amounts, (ResourceAmounts{.crystal = 24 * 5}));
  const std::vector<SpellCastRequest> sent = Sent().Sent<SpellCastRequest>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].targetCount, 24);
  EXPECT_EQ(sent[0].kind, SpellRequestKind::kSacrifice);
  EXPECT_EQ(sent[0].objectCode, "AADE"_cc);

  // The refused press at 2900 must not start the wait again. The next one comes only 200 later, at
  // 3100 after the first, and is accepted.
  world.PassRealTime(2900);
  SacrificeSelection();
  EXPECT_EQ(Sent().Sent<SpellCastRequest>().size(), 1u) << "too soon";
  world.PassRealTime(200);
  SacrificeSelection();
  EXPECT_EQ(Sent().Sent<SpellCastRequest>().size(), 2u);
}

// Another side's units in the selection are neither offered up nor paid for.
TEST_F(PanelActions, ASacrificeOffersUpOnlyTheSidesOwn) {
  // The test above makes its last press at 2900 + 200 = 3100, and three more seconds make 6100,
  // which 6500 exceeds.
  world.PassRealTime(6500);  // Past any press that an earlier test left on the button.
  UnitRecord record;
  record.maxHitPoints = record.hitPoints = 100;
  record.size = 1;
  // PlaceUnit places units for the local side only, so this one is built by hand.
  UnitLogicObject* theirs = PlaceNewUnit(
      {.id = kAllocateId, .owner = Side() + 1, .code = kRaised, .record = record}, {30, 30});
  ASSERT_NE(theirs, nullptr);
  TheObjectManager().AddToSelection(*theirs);
  SacrificeSelection();
  EXPECT_TRUE(Sent().Sent<SpellCastRequest>().empty()) << "nothing of our own is selected";
  EXPECT_TRUE(Sent().Sent<SpendResourcesMessage>().empty());

  // No time passes between the two presses, so a press that found nothing to offer must not have
  // started the wait.
  UnitLogicObject& ours = PlaceUnit(kRaised);
  TheObjectManager().AddToSelection(ours);
  SacrificeSelection();
  const std::vector<SpellCastRequest> sent = Sent().Sent<SpellCastRequest>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].targetCount, 1);
  EXPECT_EQ(sent[0].targets[0].id, ours.GetObjectId());
  const std::vector<SpendResourcesMessage> paid = Sent().Sent<SpendResourcesMessage>();
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].amounts, (ResourceAmounts{.crystal = 5}));
  // The fixture's destructor walks only the local side and would leave this unit behind.
  RemoveObjectPair(theirs, &theirs->GetDisplayObject());
}

TEST_F(PanelActions, BrewingNeedsTenGoldForEachDrinker) {
  GrantResearch(Side(), "PDRU"_cc);
  for (int i = 0; i < 3; ++i) {
    UnitLogicObject& dwarf = PlaceUnit(kRaised);
    // This flag, not the type of the unit, makes it a drinker. The warrior below does not get it.
    dwarf.transformation.capable = true;
    TheObjectManager().AddToSelection(dwarf);
  }
  TheObjectManager().AddToSelection(PlaceUnit(kWarrior));  // Cannot drink, and is left out.
  // Three drinkers cost 3 * 10 = 30 gold. At 29 nobody drinks, whereas a group upgrade goes ahead
  // with as many units as the stock covers.
  SetStock({.gold = 29});
  BrewForSelection();
  EXPECT_TRUE(Sent().Sent<MorphEffectListMessage>().empty());
  SetStock({.gold = 30});
  BrewForSelection();
  const std::vector<MorphEffectListMessage> sent = Sent().Sent<MorphEffectListMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::ranges::distance(sent[0].units.begin(), sent[0].units.end()), 3);
}

TEST_F(PanelActions, TurningTheFormationStepsRoundTheCompass) {
  UnitLogicObject& unit = PlaceUnit(kRaised);
  TheObjectManager().AddToSelection(unit);
  ASSERT_EQ(unit.formationFacing, FormationFacing::kUp);
  TurnFormationLeft();
  // Turning left goes back one step, and from the first facing it wraps round to the last. The two
  // turns to the right then come back to kUp and go on to kUpLeft.
  EXPECT_EQ(unit.formationFacing, FormationFacing::kUpRight) << "left of the first is the last";
  TurnFormationRight();
  TurnFormationRight();
  EXPECT_EQ(unit.formationFacing, FormationFacing::kUpLeft);
}

// The tooltips read their words from the language folder.
class PanelTooltips : public PanelActions {
 public:
  PanelTooltips() : display(world.Home()) {
    // The number in brackets is the key by which a tooltip finds its text, so the expected words
    // in the tests below must match these entries. The file has to be written before LoadGameTexts
    // reads it.
    world.Home().Write("English\\GAME.TXT",
                       "1200\n[0001] Stop\n[0106] Raise to a grave runner\n"
                       "[0111] You lack the price.\n[0149] Reinforce\n[0150] Thicker walls.\n"
                       "[0151] As strong as it gets.\n[0155] No more.\n"
                       "[0161] Firebolt\n[0162] Hurls a bolt.\n"
                       "[0025] Level %d%s\n[0026] Next level at %d\n[0027] The highest.\n"
                       "[0033] Your hero has fallen.\n[0211] Tribute\n[0021] Production\n"
                       "[0022] Click to cancel.\n[0372] Awed\n[0373] Cannot shoot.\n"
                       "[0378] Diseased\n[0379] Weaker.\n[0123] Sacrifice\n"
                       "[0124] %d chances in a hundred\n[0125] Learn it first.\n"
                       "[0063] Levy\n[0103] Calls up %d.\n[0894] Plague\n[0896] Stronger.\n"
                       "[0899] Learn it first.\n");
    ChooseLanguage("");
    EXPECT_TRUE(LoadGameTexts());
    // The help level outlives the fixture, so the destructor sets it to kBrief again.
    SetHelpLevel(HelpLevel::kFull);
  }
  ~PanelTooltips() override {
    FreeGameTexts();
    SetHelpLevel(HelpLevel::kBrief);
  }

  // Starts from a fresh tooltip on each call, so no words are carried over from another button.
  // Icons are given by number and cast to CommandIcon.
  static PanelTooltipText Describe(int icon, bool enabled = true) {
    PanelTooltipText tooltip;
    EXPECT_TRUE(DescribeBuildButton(static_cast<CommandIcon>(icon), tooltip, enabled)) << icon;
    return tooltip;
  }

  TestArchives archives;
  TestDisplay display;
};

TEST_F(PanelTooltips, AButtonShowsItsNameAndItsCostsInTheOrderOfTheCounters) {
  SelectMany(kRaised, 3);
  const PanelTooltipText upgrade = Describe(44, false);
  EXPECT_EQ(upgrade.title, "Raise to a grave runner");
  // This button has no description, so the reason why it is disabled moves up to the first line.
  EXPECT_EQ(upgrade.line1, "You lack the price.");
  // The price is for the whole selection, 3 * 70 = 210 crystal. Resources that cost nothing get no
  // figure.
  EXPECT_EQ(GetTooltipFigures(upgrade), (std::vector<TooltipFigure>{{Resource::kCrystal, 3 * 70}}));

  PanelTooltipText mixed = Describe(1);
  EXPECT_EQ(mixed.title, "Stop");
  EXPECT_TRUE(GetTooltipFigures(mixed).empty());
  mixed.cost = {.gold = 1, .metal = 2, .crystal = 3, .stone = 4};
  mixed.mana = 5;
  // Stone comes before crystal here, although the amounts are declared the other way round. Mana
  // is no resource, so its figure has an empty optional and stands last.
  EXPECT_EQ(GetTooltipFigures(mixed), (std::vector<TooltipFigure>{{Resource::kGold, 1},
                                                                  {Resource::kMetal, 2},
                                                                  {Resource::kStone, 4},
                                                                  {Resource::kCrystal, 3},
                                                                  {std::nullopt, 5}}));
}

TEST_F(PanelTooltips, TheHelpLevelDecidesHowMuchIsSaid) {
  PanelTooltipText tooltip;
  SetHelpLevel(HelpLevel::kNone);
  EXPECT_FALSE(DescribeBuildButton(CommandIcon::kStop, tooltip, true));
  EXPECT_FALSE(DescribeLeftAreaTooltip(tooltip));

  SetHelpLevel(HelpLevel::kBrief);
  // The brief level keeps the name and the mana cost and drops only the description.
  const PanelTooltipText brief = Describe(57);
  EXPECT_EQ(brief.title, "Firebolt");
  EXPECT_EQ(brief.line1, "");
  EXPECT_EQ(brief.mana, 40);
  EXPECT_FALSE(DescribeRightAreaTooltip(tooltip));

  SetHelpLevel(HelpLevel::kFull);
  EXPECT_EQ(Describe(57).line1, "Hurls a bolt.");
  // An icon without a tooltip is refused even at the full level.
  EXPECT_FALSE(DescribeBuildButton(static_cast<CommandIcon>(11), tooltip, true));
}

TEST_F(PanelTooltips, ASacrificeCountsTheSelection) {
  SelectMany(kRaised, 3);
  const PanelTooltipText offered = Describe(26, false);
  EXPECT_EQ(offered.title, "Sacrifice");
  // Three victims give 12, or 4 for each, and cost 3 * 5 = 15 crystal, the same rate that the
  // request charges.
  EXPECT_EQ(offered.line1, "12 chances in a hundred");
  EXPECT_EQ(offered.line2, "Learn it first.");
  EXPECT_EQ(offered.cost, (ResourceAmounts{.crystal = 15}));
}

TEST_F(PanelTooltips, ACallUpCountsTheRoomLeftUpToTen) {
  // The room is the limit less the size: 23 - 20 = 3 calls up three, 45 - 20 = 25 is cut to ten,
  // and 18 - 20 = -2 counts as none. The price follows the number called, so it is 75, 250 and 0
  // gold.
  for (auto [room, called] : {std::pair{3, 3}, {25, 10}, {-2, 0}}) {
    SetArmyStrength(Side(), {.size = 20, .limit = 20 + room});
    const PanelTooltipText levy = Describe(20);
    EXPECT_EQ(levy.line1, "Calls up " + std::to_string(called) + ".");
    EXPECT_EQ(levy.cost, (ResourceAmounts{.gold = static_cast<std::int16_t>(25 * called)}));
  }
}

// The keep's plague names the strength that its research has reached.
TEST_F(PanelTooltips, ThePlagueSaysHowFarItsResearchHasCome) {
  const PanelTooltipText unlearnt = Describe(95, false);
  EXPECT_EQ(unlearnt.title, "Plague");
  EXPECT_EQ(unlearnt.line2, "Learn it first.");
  EXPECT_EQ(unlearnt.cost, (ResourceAmounts{.crystal = 500}));

  GrantResearch(Side(), "PFA1"_cc);
  // The grant is made under one code and the level is read under another. Level 2 is what selects
  // the text checked below.
  ASSERT_EQ(GetPlayerResearchLevel(Side(), "PFAX"_cc), 2);
  const PanelTooltipText learnt = Describe(95);
  EXPECT_EQ(learnt.line1, "Stronger.");
  EXPECT_EQ(learnt.line2, "");
  // Research is not part of the fixture, so it is cleared for the tests that follow.
  ResetResearch();
}

TEST_F(PanelTooltips, ADisabledButtonSaysWhyOnTheNextFreeLine) {
  const PanelTooltipText enabled = Describe(9);
  EXPECT_EQ(enabled.line1, "Thicker walls.");
  EXPECT_EQ(enabled.line2, "");
  EXPECT_EQ(enabled.cost, (ResourceAmounts{.crystal = 40}));
  // The description already fills the first line, so the reason goes to the second.
  EXPECT_EQ(Describe(9, false).line2, "As strong as it gets.");
}

TEST_F(PanelTooltips, TheBoxStaysClearOfThePanelSidesAndTheScreenEdge) {
  // With neither title nor lines, the two figures alone are enough to get a box.
  PanelTooltipText figuresOnly;
  figuresOnly.cost.gold = 5;
  figuresOnly.mana = 3;
  PanelTooltipBox box;
  ASSERT_TRUE(LayoutPanelTooltip(figuresOnly, {0, 700}, {800, 600}, box));
  EXPECT_EQ(box.area.width, 10 + 2 * 68 + 4);
  EXPECT_EQ(box.area.height, 17 + 4);
  // On the small screen the box is pushed to 153 although the cursor is at the left edge. On the
  // large one below it may begin at 4.
  EXPECT_EQ(box.area.x, 153);

  ASSERT_TRUE(LayoutPanelTooltip(figuresOnly, {40, 900}, {1280, 1024}, box));
  EXPECT_EQ(box.area.x, 4);

  ASSERT_TRUE(LayoutPanelTooltip(figuresOnly, {600, 1010}, {1280, 1024}, box));
  // The box is 21 high, so below the cursor it would reach 1010 + 21 = 1031, past the 1024 of the
  // screen. Above it, the box begins at 989.
  EXPECT_EQ(box.area.y, 1010 - box.area.height) << "above the cursor near the bottom";

  // A tooltip with no words and no costs gets no box.
  EXPECT_FALSE(LayoutPanelTooltip({}, {600, 500}, {800, 600}, box));
}

TEST_F(PanelTooltips, TheAreasSayWhatTheirSpotsMean) {
  UnitLogicObject& unit = PlaceUnit(kRaised);
  TheObjectManager().AddToSelection(unit);
  // One tooltip serves the whole test, so each call is also expected to replace the words left by
  // the call before it.
  PanelTooltipText tooltip;
  struct Case {
    int level;
    std::string line1;
    std::string line2;
  };
  // Levels are stored from zero and shown from one, so a stored 19 is level 20, the highest, which
  // has no next threshold to name.
  for (const Case& c :
       {Case{0, "Level 1", "Next level at 5"}, Case{2, "Level 3", "Next level at 20"},
        Case{18, "Level 19", "Next level at 1500"}, Case{19, "Level 20", "The highest."}}) {
    unit.record.level = c.level;
    ASSERT_TRUE(DescribeInfoAreaTooltip(32, 3, tooltip));
    // The text has a second placeholder behind the level, so only the beginning of the line is
    // compared.
    EXPECT_TRUE(tooltip.line1.starts_with(c.line1)) << tooltip.line1;
    EXPECT_EQ(tooltip.line2, c.line2);
  }

  // The first state that has a picture names itself.
  unit.ailments.diseased = true;
  ASSERT_TRUE(DescribeInfoAreaTooltip(32, 6, tooltip));
  EXPECT_EQ(tooltip.title, "Diseased");
  // The disease is still set when awe is added, so this shows that awe comes before it in the
  // order of the states.
  unit.record.conditions.Set(UnitCondition::kAwe);
  ASSERT_TRUE(DescribeInfoAreaTooltip(32, 6, tooltip));
  EXPECT_EQ(tooltip.title, "Awed");
  EXPECT_EQ(tooltip.line1, "Cannot shoot.");

  ASSERT_TRUE(DescribeInfoAreaTooltip(40, 0, tooltip));
  EXPECT_EQ(tooltip.title, "Tribute");
  ASSERT_TRUE(DescribeInfoAreaTooltip(36, 2, tooltip));
  EXPECT_EQ(tooltip.line2, "Click to cancel.");
  EXPECT_FALSE(DescribeInfoAreaTooltip(33, 0, tooltip)) << "the combat page has none";

  // Having no hero is a case with its own text, not a refusal.
  EXPECT_TRUE(DescribeHeroAreaTooltip(0, 0, tooltip)) << "without a hero";
  EXPECT_EQ(tooltip.title, "Your hero has fallen.");

  SetHelpLevel(HelpLevel::kBrief);
  // At the brief level the area still has a tooltip and only loses its first line. At kNone the
  // calls below return false.
  ASSERT_TRUE(DescribeInfoAreaTooltip(36, 0, tooltip));
  EXPECT_EQ(tooltip.line1, "") << "the full help level only";
  SetHelpLevel(HelpLevel::kNone);
  EXPECT_FALSE(DescribeInfoAreaTooltip(40, 0, tooltip));
  EXPECT_FALSE(DescribeHeroAreaTooltip(0, 0, tooltip));
}

}  // namespace
}  // namespace kv
