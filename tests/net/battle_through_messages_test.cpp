// One small local battle, played through the game's own commands and rules, in which the kinds of
// replicated change happen for real: creation, steps, fights, construction, garrisons, a merge,
// transformations, a keep's threat, a poisoning, spells, abilities and their effects, the items
// that a fallen hero drops, triggers and the end of the battle. A local battle runs on the same
// messages as a network one, so each change must pass the dispatcher (counted by id) and have its
// effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_players.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/command_state.h"
#include "battle/input/game_command.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/order_requests.h"
#include "battle/panel/slot_actions.h"
#include "battleview/game_view_overlays.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/text/game_text.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/items/item_slot.h"
#include "data/items/item_table.h"
#include "data/object_removal.h"
#include "data/research/research.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"
#include "net/creation.h"
#include "net/dispatch.h"
#include "net/message_routes.h"
#include "net/messages/sides.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/garrison.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/objects/selection.h"
#include "world/orders/group_orders.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;

// Place tells buildings from units by the first letter of these codes: B makes a building, and
// anything else a unit.
constexpr FourCc kPeasant = "AHBX"_cc;
constexpr FourCc kManAtArms = "AHKX"_cc;
constexpr FourCc kLancer = "AHDX"_cc;
constexpr FourCc kKnightLord = "AHHX"_cc;
constexpr FourCc kGoblin = "AOSX"_cc;
constexpr FourCc kRaisedDead = "AUIX"_cc;
constexpr FourCc kGhoul = "AUJX"_cc;  // What the raised dead grow into.
constexpr FourCc kElfWorker = "AEBX"_cc;
constexpr FourCc kMergedElf = "AEAX"_cc;  // Four workers become one.
constexpr FourCc kMergeResearch = "PWSP"_cc;
constexpr FourCc kBarracks = "BPKB"_cc;
constexpr FourCc kWatchtower = "BWTC"_cc;
constexpr FourCc kEnemyKeep = "BKO0"_cc;
constexpr FourCc kChapel = "BPSS"_cc;  // Raises the fallen around it.
constexpr FourCc kRisen = "AHLX"_cc;
constexpr FourCc kGoldMine = "BRG0"_cc;
constexpr TextId kUnderAttackText{1161};

// Every message that the dispatcher handed to its handler, by id.
std::map<int, int> handled;
// Emptied only in SetUp, so a kind that went through in an earlier section still counts for the
// checks of a later one.
std::set<int> effectKinds;  // Of the spell requests that went through.
std::optional<SideEndMessage> lastSideEnd;

// Watches the dispatcher from the end of SetUp until TearDown. The count goes up before the
// payload is read, so a message that cannot be decoded is still counted, but it leaves the last
// side end and the set of spell kinds as they were.
void Count(MessageId id, ByteSpan payload, PeerId) {
  ++handled[ToIndex(id)];
  if (id == MessageId::kSideEnd) {
    SideEndMessage message;
    if (ReadRecord(payload, message)) lastSideEnd = message;
  }
  if (id != MessageId::kSpellEffect) return;
  SpellCastRequest request;
  if (ReadRecord(payload, request)) effectKinds.insert(ToIndex(request.kind));
}

class BattleThroughMessages : public testing::Test {
 protected:
  // Starts the battle in the order that it needs: hero, mode and line-up first, then the scenario,
  // then the changes to the running battle. The watcher goes in last, after the records are
  // emptied, so nothing that the start itself sends is counted and the sections can expect exact
  // numbers.
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero({.name = "Ysmeric"});
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
    lineUp.sides[kEnemy].race = Race::kOrc;
    lineUp.sides[kEnemy].colour = 1;
    lineUp.sides[kEnemy].computerLevel = 1;
    lineUp.computerLed[kEnemy] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    // The computer would fight the test's battle for it: it thinks no more, and its hero stays
    // at home, where it keeps its side in the battle.
    DeleteAiPlayerSet();
    // Orders already given would outlive the computer player that gave them, so they are dropped
    // unit by unit.
    for (UnitLogicObject& unit : UnitsOf(kEnemy)) DropUnitOrders(unit);
    EditSideSlot(kPerson).stock = {.gold = 900, .metal = 900, .crystal = 900, .stone = 900};
    // What a hero carries, rather than wears, it drops where it falls.
    carried_ = InitItemSlot(PickRandomItem({.lesser = true, .greater = true}));
    // The worn slots come first in the row, so this index is the first slot of those merely
    // carried. The last section looks for this very item in a chest.
    EditPlayerHeroRow(kEnemy).items[kWornItemSlots] = carried_;
    handled.clear();
    effectKinds.clear();
    lastSideEnd.reset();
    WatchHandledMessages(Count);
  }
  // Runs even when SetUp failed halfway, hence the check that there is a battle to delete. The
  // watcher is taken out first, so that the clearing away is not counted.
  void TearDown() override {
    WatchHandledMessages(nullptr);
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // Goes through the same creation requests as the game, so each call also adds to the counts of
  // handled messages. The short wait and the run of the creation queues mean that the new object
  // can be looked up as soon as this returns.
  void Place(FourCc code, PlayerId owner, Cell tile, bool hero = false) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      UnitRecord record = InitUnitFromType(owner, code);
      record.isHero = hero;
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), record);
    }
    game_.Pass(50);
    ProcessCreationQueues();
  }

  // Finds the living, including those stowed in a building. The result is a snapshot: units that
  // die or arrive later do not change it, so the sections call this again when they need the
  // present state.
  static std::vector<UnitLogicObject*> Units(PlayerId owner, FourCc code) {
    std::vector<UnitLogicObject*> found;
    for (UnitLogicObject& unit : UnitsOf(owner)) {
      if (unit.GetObjectCode() == code && unit.IsObjectAlive()) found.push_back(&unit);
    }
    return found;
  }
  // Passes over stowed units, unlike Units, because its result is used as a target to attack.
  static UnitLogicObject* AnyLivingUnitOf(PlayerId owner) {
    for (UnitLogicObject& unit : UnitsOf(owner)) {
      if (unit.IsObjectAlive() && !unit.IsObjectStowed()) return &unit;
    }
    return nullptr;
  }
  // Searches the whole map cell by cell, since the place where the item fell is not known
  // beforehand. A cell without a chest holds null.
  static bool AnyChestHolds(int item) {
    const PathGrid& grid = ThePathGrid();
    for (int y = 0; y < grid.GetPathGridHeight(); ++y) {
      for (int x = 0; x < grid.GetPathGridWidth(); ++x) {
        const PlacedItemLogicObject* chest = grid.GetPathCell({x, y}).droppedItems;
        if (chest != nullptr && std::ranges::any_of(chest->data.slots, [&](const ItemSlot& slot) {
              return slot.item == item;
            }))
          return true;
      }
    }
    return false;
  }
  // Returns the first match without asking whether it is finished or still stands. That is how a
  // site under construction is found, and why a second building of the same code has to be told
  // apart by its position.
  static BuildingLogicObject* Building(PlayerId owner, FourCc code) {
    for (BuildingLogicObject& building : BuildingsOf(owner)) {
      if (building.GetObjectCode() == code) return &building;
    }
    return nullptr;
  }
  // Replaces the selection: the first unit is selected plainly and the others are toggled in, so
  // the list should name each unit once. An empty list just clears the selection.
  static void Select(const std::vector<UnitLogicObject*>& units) {
    ExecuteGameCommand({.kind = CommandKind::kDeselect});
    for (std::size_t i = 0; i < units.size(); ++i) {
      ExecuteGameCommand(
          {.kind = i == 0 ? CommandKind::kSelect : CommandKind::kToggleSelect, .object = units[i]});
    }
  }
  // Tests before each second passes and once more after the last, so a limit of 2 gives three
  // looks, at 0, 1 and 2 seconds. The test may act as well as look: several callers repeat an
  // attack order in it, and so give that order about once a second.
  template <class Test>
  bool PassUntil(int seconds, Test test) {
    for (int second = 0; second < seconds; ++second) {
      if (test()) return true;
      game_.Pass(1000);
    }
    return test();
  }

  // How often the id was handled since the last look.
  int Handled(MessageId id) {
    // Looking also moves the mark: if an id stood at 3 at the last look and stands at 5 now, this
    // returns 2, and a second call straight away returns 0. An id that was never handled reads as
    // 0, because the map creates the entry.
    const int now = handled[ToIndex(id)];
    const int before = std::exchange(seen_[ToIndex(id)], now);
    return now - before;
  }
  // Marks everything so far as seen, so that the next section counts its own messages alone. The
  // totals in the map of handled messages stay, and some checks read those directly.
  void Forget() { seen_ = handled; }

  GameDriver game_;
  std::map<int, int> seen_;
  ItemSlot carried_;
};

// Plays all sections in one battle, and later ones lean on what earlier ones left: the tower takes
// the garrison, the hero of the poisoning casts the spells, and lancers and ghouls fight the last
// battle. Moving or removing a section can therefore break those after it.
TEST_F(BattleThroughMessages, EveryFamilyOfChangeTakesItsEffectThroughTheDispatcher) {
  {
    SCOPED_TRACE("creation");
    Place(kPeasant, kPerson, {14, 30});
    Place(kWatchtower, kPerson, {20, 30});
    // This machine is the host, which gives each request its id before it goes out.
    EXPECT_EQ(Handled(MessageId::kCreateUnitRequest), 1);
    EXPECT_EQ(Handled(MessageId::kCreateBuildingRequest), 1);
    ASSERT_EQ(Units(kPerson, kPeasant).size(), 1u);
    ASSERT_NE(Building(kPerson, kWatchtower), nullptr);
  }
  {
    SCOPED_TRACE("construction");
    UnitLogicObject* peasant = Units(kPerson, kPeasant).front();
    Select({peasant});
    // The command below names the peasant and the cell but no kind of building; the barracks come
    // from the mode set here, so this has to precede it.
    SetPendingCommandMode(PointerMode::kPlaceBuilding, kBarracks);
    ExecuteGameCommand({.kind = CommandKind::kPlaceBuilding, .object = peasant, .cell = {22, 36}});
    // A peasant at work is stowed in its site, so this shows that it has arrived and begun.
    ASSERT_TRUE(PassUntil(30, [&] { return peasant->IsObjectStowed(); }));
    const BuildingLogicObject* barracks = Building(kPerson, kBarracks);
    ASSERT_NE(barracks, nullptr);
    EXPECT_EQ(Handled(MessageId::kConstructionSite), 2) << "the order, and the host's site";
    // Called off the site once it stands a while (a fresh one would crumble at once), and sent
    // back to it.
    ASSERT_TRUE(PassUntil(120, [&] { return barracks->construction.percent >= 30; }));
    // The peasant is selected while it is still stowed in the site; stopping it is what brings it
    // out again.
    Select({peasant});
    StopSelectedUnits();
    game_.Pass(1000);
    EXPECT_EQ(Handled(MessageId::kBuildingWork), 1);
    EXPECT_FALSE(peasant->IsObjectStowed());
    EXPECT_EQ(barracks->construction.builder, kNoObject);
    ExecuteGameCommand({.kind = CommandKind::kResumeBuilding,
                        .object = peasant,
                        .target = Building(kPerson, kBarracks),
                        .cell = barracks->GetObjectCell()});
    ASSERT_TRUE(PassUntil(30, [&] { return peasant->IsObjectStowed(); }));
    // The earlier look already took the message of the stop, so this 1 is the return to work
    // alone.
    EXPECT_EQ(Handled(MessageId::kBuildingWork), 1);
    EXPECT_EQ(barracks->construction.builder, peasant->GetObjectId());
    ASSERT_TRUE(PassUntil(300, [&] { return !barracks->construction.active; }));
    EXPECT_EQ(Handled(MessageId::kConstructionComplete), 1);
    EXPECT_EQ(barracks->construction.percent, 100);
    // Nothing has looked at the steps before, so this covers the walk to the site as well as the
    // way back to it.
    EXPECT_GT(Handled(MessageId::kUnitStep), 0) << "the peasant walked to the site";
  }
  {
    SCOPED_TRACE("garrison and ungarrison");
    Place(kManAtArms, kPerson, {16, 26});
    BuildingLogicObject* tower = Building(kPerson, kWatchtower);
    UnitLogicObject* guard = Units(kPerson, kManAtArms).front();
    Select({guard});
    // Names no unit: the order goes to whatever is selected, which is why the guard is selected
    // first.
    ExecuteGameCommand(
        {.kind = CommandKind::kGarrison, .target = tower, .cell = tower->GetObjectCell()});
    ASSERT_TRUE(PassUntil(30, [&] { return guard->IsObjectStowed(); }));
    EXPECT_EQ(Handled(MessageId::kGarrison), 1);
    EXPECT_EQ(tower->garrison.count, 1);
    // As the tower's button asks: everyone out.
    RequestUngarrison(*tower, std::nullopt);
    game_.Pass(1000);
    // Here the request and the answer have ids of their own and count 1 each, whereas a
    // construction site or a transformation uses one id for both and counts 2.
    EXPECT_EQ(Handled(MessageId::kUngarrisonRequest), 1);
    EXPECT_EQ(Handled(MessageId::kUngarrison), 1);
    EXPECT_EQ(tower->garrison.count, 0);
    EXPECT_FALSE(guard->IsObjectStowed());
    EXPECT_LE(StepsBetween(guard->GetObjectCell(), tower->GetObjectCell()), 4);
  }
  {
    SCOPED_TRACE("transformations");
    for (const Cell tile : {Cell{44, 12}, Cell{46, 12}, Cell{48, 12}}) {
      Place(kRaisedDead, kPerson, tile);
    }
    std::vector<UnitLogicObject*> dead = Units(kPerson, kRaisedDead);
    ASSERT_EQ(dead.size(), 3u);
    // Id and cell are copied before the request, because the old unit leaves the battle and its
    // pointer must not be followed after that.
    const ObjectId single = dead[0]->GetObjectId();
    const Cell singleCell = dead[0]->GetObjectCell();
    // One alone, and then the other two together, as the upgrade button asks.
    Select({dead[0]});
    // The size of the selection decides the message: one unit goes out as a single transformation,
    // and the two below go out together as one group transformation.
    RequestUnitUpgrade(kPerson, kGhoul, {});
    game_.Pass(500);
    EXPECT_EQ(Handled(MessageId::kTransform), 2) << "the request and the host's answer";
    EXPECT_TRUE(PassUntil(2, [&] { return FindObjectById(single) == nullptr; }))
        << "the old unit leaves the battle";
    Select({dead[1], dead[2]});
    RequestUnitUpgrade(kPerson, kGhoul, {});
    game_.Pass(500);
    EXPECT_EQ(Handled(MessageId::kGroupTransform), 2);
    EXPECT_TRUE(PassUntil(2, [&] { return Units(kPerson, kRaisedDead).empty(); }));
    const std::vector<UnitLogicObject*> ghouls = Units(kPerson, kGhoul);
    ASSERT_EQ(ghouls.size(), 3u);
    // Looks for one new unit within a step of the old cell and does not ask which, since the new
    // units have ids of their own.
    EXPECT_TRUE(std::ranges::any_of(ghouls, [&](auto* ghoul) {
      return StepsBetween(ghoul->GetObjectCell(), singleCell) <= 1;
    })) << "each new unit stands where its old one stood";
  }
  {
    SCOPED_TRACE("a merge of four workers into one");
    GrantResearch(kPerson, kMergeResearch);
    for (const Cell tile : {Cell{40, 40}, Cell{41, 40}, Cell{40, 41}, Cell{41, 41}}) {
      Place(kElfWorker, kPerson, tile);
    }
    const std::vector<UnitLogicObject*> workers = Units(kPerson, kElfWorker);
    ASSERT_EQ(workers.size(), 4u);
    Select(workers);
    MergeSelectedUnits();
    ASSERT_TRUE(PassUntil(30, [&] { return !Units(kPerson, kMergedElf).empty(); }));
    // No earlier section looked at this id or called Forget, so the 8 is the total since SetUp: 4
    // workers times 2 messages. A removal request sent by any section above would upset it.
    EXPECT_EQ(Handled(MessageId::kRemoveRequest), 8) << "each of four, to the host and back";
    EXPECT_TRUE(Units(kPerson, kElfWorker).empty());
  }
  {
    SCOPED_TRACE("a fight");
    // Clears away the steps of the earlier walks, which would otherwise satisfy the check for
    // movement below by themselves.
    Forget();
    for (int row = 0; row < 3; ++row) Place(kLancer, kPerson, {20, 14 + 3 * row});
    // Sets the goblins in two staggered columns: rows 0 to 3 give the cells (27, 14), (29, 15),
    // (27, 16) and (29, 17).
    for (int row = 0; row < 4; ++row) Place(kGoblin, kEnemy, {27 + row % 2 * 2, 14 + row});
    Select(Units(kPerson, kLancer));
    ExecuteGameCommand({.kind = CommandKind::kAttackMove, .cell = {27, 16}});
    ASSERT_TRUE(PassUntil(240,
                          [&] {
                            const std::vector<UnitLogicObject*> left = Units(kEnemy, kGoblin);
                            // With every lancer fallen the selection is empty and no order is
                            // given; the wait then runs out and the message shows how many are
                            // left on both sides.
                            if (!left.empty() && CountSelectedObjects() > 0) {
                              ExecuteGameCommand(
                                  {.kind = CommandKind::kAttack, .object = left.front()});
                            }
                            return left.empty();
                          }))
        << Units(kEnemy, kGoblin).size() << " goblins left, " << Units(kPerson, kLancer).size()
        << " lancers";
    EXPECT_GT(Handled(MessageId::kUnitStep), 0);
    EXPECT_GT(Handled(MessageId::kAttackStart), 0);
    EXPECT_GT(Handled(MessageId::kHit), 0);
  }
  {
    SCOPED_TRACE("a keep that wins buildings over warns those whom it threatens");
    Place(kEnemyKeep, kEnemy, {40, 52});
    Place(kBarracks, kPerson, {48, 56});
    BuildingLogicObject* keep = Building(kEnemy, kEnemyKeep);
    ASSERT_NE(keep, nullptr);
    // This is the flag that the construction section waits on; clearing it makes the keep a
    // finished one without a builder or a wait.
    keep->construction.active = false;
    Forget();
    ASSERT_TRUE(StartKeepConversion(*keep));
    // No time is passed between the call and this check, so the warning has to go through the
    // dispatcher within the call itself.
    EXPECT_EQ(Handled(MessageId::kBuildingThreat), 1);
    EXPECT_EQ(TheGameViewOverlays().GetOverlayMessageText(), GetGameString(kUnderAttackText))
        << "the player hears of it, for the view is elsewhere";
    // Left running, the conversion could go on through the sections that follow.
    CancelKeepConversion(*keep);
  }
  {
    SCOPED_TRACE("a venomous touch, and the poison that it passes on");
    Place(kKnightLord, kPerson, {12, 22}, /*hero=*/true);
    UnitLogicObject* hero = Units(kPerson, kKnightLord).front();
    for (const Cell tile : {Cell{13, 23}, Cell{11, 23}}) Place(kManAtArms, kPerson, tile);
    std::vector<UnitLogicObject*> touched = Units(kPerson, kManAtArms);
    // The guard from the tower has the same code, so the list is cut down to those near the hero.
    // The two just placed, one column and one row away from him, remain.
    std::erase_if(touched, [&](auto* unit) {
      return StepsBetween(unit->GetObjectCell(), hero->GetObjectCell()) > 2;
    });
    ASSERT_EQ(touched.size(), 2u);
    Forget();
    // The spell is aimed at the hero's own cell, which puts both men within its reach.
    ReleaseSpell(*hero, SpellId::kVenomTouch, 3, {.cell = hero->GetObjectCell()});
    game_.Pass(200);
    EXPECT_EQ(Handled(MessageId::kSpellEffect), 2) << "the request and the host's answer";
    // The touch is for those around the hero, not for the hero itself.
    for (const UnitLogicObject* unit : touched) {
      EXPECT_TRUE(unit->spellEffects.Has(EffectKind::kVenomTouch));
    }
    EXPECT_FALSE(hero->spellEffects.Has(EffectKind::kVenomTouch));
    // Orcs shrug poison off; a man of the enemy's does not.
    Place(kManAtArms, kEnemy, {9, 27});
    const std::vector<UnitLogicObject*> foes = Units(kEnemy, kManAtArms);
    ASSERT_EQ(foes.size(), 1u);
    const ObjectId foe = foes.front()->GetObjectId();
    // Looks the foe up by its id each time, since it may die and leave the battle between two
    // looks. Null stands for dead and for gone alike.
    const auto living = [foe] {
      LogicObjectBase* object = FindObjectById(foe);
      return object != nullptr && object->IsObjectAlive() ? AsUnit(object) : nullptr;
    };
    Select(touched);
    // Ends when the foe is poisoned or when it is dead, so the assertion after it has to tell the
    // two apart.
    ASSERT_TRUE(PassUntil(60, [&] {
      UnitLogicObject* unit = living();
      if (unit == nullptr || unit->ailments.poisoned) return true;
      ExecuteGameCommand({.kind = CommandKind::kAttack, .object = unit});
      return false;
    }));
    ASSERT_NE(living(), nullptr) << "it fell before the poison took";
    EXPECT_TRUE(living()->ailments.poisoned);
    EXPECT_GT(Handled(MessageId::kCondition), 0) << "the poisoning travels to every machine";
    // Leave no one to fight the hero while it casts.
    ASSERT_TRUE(PassUntil(120, [&] {
      UnitLogicObject* unit = living();
      if (unit != nullptr) ExecuteGameCommand({.kind = CommandKind::kAttack, .object = unit});
      return unit == nullptr;
    }));
  }
  {
    SCOPED_TRACE("spells");
    UnitLogicObject* hero = Units(kPerson, kKnightLord).front();
    for (int row = 0; row < 4; ++row) Place(kGoblin, kEnemy, {16 + row, 20});
    Forget();
    for (int spell = 0; spell < kSpellCount; ++spell) {
      // A fallen or stowed hero ends the round of spells early. The kinds that were not reached
      // then show up as failures in the list below.
      if (!hero->IsObjectAlive() || hero->IsObjectStowed()) break;
      // The spells that strike every goblin in reach leave none for those that come after.
      for (int row = std::ssize(Units(kEnemy, kGoblin)); row < 4; ++row) {
        Place(kGoblin, kEnemy, {16 + row, 20});
      }
      ReleaseSpell(*hero, static_cast<SpellId>(spell), 3, {.cell = {17, 20}});
      // Time and the creation queues run after each spell, so that what it summons or destroys is
      // settled before the goblins are counted again.
      game_.Pass(200);
      ProcessCreationQueues();
    }
    // Leaves time for effects that are still on their way when the last spell has been cast.
    game_.Pass(2000);
    EXPECT_GT(Handled(MessageId::kSpellEffect), 0);
    // What the book's spells release here, in the open, with goblins near and no corpses, wrecks
    // or enemy mines about.
    using enum SpellRequestKind;
    for (const SpellRequestKind kind : {kRecordsOnly,
                                        kDrainMana,
                                        kHeal,
                                        kCure,
                                        kWeather,
                                        kRaiseDead,
                                        kSummon,
                                        kPlaceObject,
                                        kTimedBoost,
                                        kCondition,
                                        kConceal,
                                        kMissile,
                                        kExperience,
                                        kTeleport,
                                        kDamage,
                                        kHealAndCure,
                                        kSummonFromCorpses,
                                        kDisable,
                                        kBanish,
                                        kIllusions,
                                        kMutate,
                                        kMorph,
                                        kDispel,
                                        kManaRegeneration,
                                        kChangeStat,
                                        kResearch,
                                        kPlague,
                                        kRaiseUndead,
                                        kWorsenAfflictions,
                                        kCrush,
                                        kSlay,
                                        kRecordsUnderfoot}) {
      EXPECT_TRUE(effectKinds.contains(ToIndex(kind))) << "kind " << ToIndex(kind);
    }
  }
  {
    SCOPED_TRACE("abilities that feed on the fallen, and strike from afar");
    // Brings the four stocks back to a known level, whatever the earlier sections spent or gained.
    EditSideSlot(kPerson).stock = {.gold = 900, .metal = 900, .crystal = 900, .stone = 900};
    // Adds up the four resources, so that a gain shows whichever of them the bodies or the wreck
    // pay in.
    const auto stock = [] {
      const ResourceAmounts& amounts = GetSideSlot(kPerson).stock;
      return amounts.gold + amounts.metal + amounts.crystal + amounts.stone;
    };
    // Two fields of victims, one for a harvest and one for raising the fallen, and a tower to
    // leave a wreck.
    const std::vector<Cell> harvestField{{20, 46}, {22, 46}, {24, 46}};
    const std::vector<Cell> raisingField{{14, 60}, {16, 60}, {18, 60}};
    std::vector<LogicObjectBase*> victims;
    for (const Cell tile : harvestField) Place(kPeasant, kPerson, tile);
    for (const Cell tile : raisingField) Place(kPeasant, kPerson, tile);
    for (UnitLogicObject* peasant : Units(kPerson, kPeasant)) {
      // The peasant that built the barracks is still about, and its site lay at row 36. Both
      // fields begin at row 46, so the limit of 44 keeps the builder out of the sacrifice.
      if (peasant->GetObjectCell().y >= 44) victims.push_back(peasant);
    }
    ASSERT_EQ(victims.size(), 6u);
    Place(kWatchtower, kPerson, {24, 50});
    BuildingLogicObject* doomed = nullptr;
    // The first watchtower, at row 30, has the same code and Building would return that one; the
    // row tells the doomed one apart.
    for (BuildingLogicObject& building : BuildingsOf(kPerson)) {
      if (building.GetObjectCode() == kWatchtower && building.GetObjectCell().y > 44)
        doomed = &building;
    }
    ASSERT_NE(doomed, nullptr);
    // Harvests the first field and salvages the wreck. A body is listed four rows up once it has
    // half fallen, so that it is drawn under the living; the gatherer is near it either way.
    Place(kManAtArms, kPerson, {22, 45});
    UnitLogicObject* gatherer = nullptr;
    // The men of the earlier sections stand further up the map, so the row again picks out the one
    // just placed.
    for (UnitLogicObject* unit : Units(kPerson, kManAtArms)) {
      if (unit->GetObjectCell().y > 40) gatherer = unit;
    }
    ASSERT_NE(gatherer, nullptr);
    Place(kChapel, kPerson, {8, 54});
    BuildingLogicObject* chapel = Building(kPerson, kChapel);
    ASSERT_NE(chapel, nullptr);
    Forget();

    std::vector<UnitLogicObject*> selection;
    for (LogicObjectBase* victim : victims) selection.push_back(AsUnit(victim));
    Select(selection);
    SacrificeSelection();
    game_.Pass(3500);  // The button takes one press in three seconds.
    // The panel offers the sacrifice for units, but the request takes down a building as well: the
    // quickest way to a wreck.
    ExecuteGameCommand({.kind = CommandKind::kSelect, .object = doomed});
    SacrificeSelection();
    game_.Pass(3000);
    // The victims are dead here but still objects of the battle, and their bodies are what the
    // harvest and the raising below feed on.
    EXPECT_TRUE(std::ranges::none_of(victims, [](auto* victim) { return victim->IsObjectAlive(); }))
        << "the selected are sacrificed";
    EXPECT_FALSE(doomed->IsObjectAlive());

    int before = stock();
    HarvestCorpses(*gatherer);
    game_.Pass(500);
    EXPECT_GT(stock(), before) << "the bodies of the first field pay";
    // Measured afresh, so that the pay for the wreck is not hidden in what the harvest has already
    // brought.
    before = stock();
    SalvageRuins(*gatherer);
    game_.Pass(500);
    EXPECT_GT(stock(), before) << "the wreck pays";

    // The building's powers, as their buttons cast them once paid for.
    CastAbilityAhlxArea(*chapel);
    // Waits for at least three, one for each cell of the raising field; the first field has been
    // harvested by now.
    EXPECT_TRUE(PassUntil(5, [&] { return Units(kPerson, kRisen).size() >= raisingField.size(); }))
        << "one rises from each body of the second field";

    // Meteors fall on fixed places around the caster; goblins stand under two of them.
    const Cell centre = chapel->GetObjectCell();
    // With the chapel's cell at (8, 54), the two goblins are placed at (3, 59) and (9, 50).
    for (const Cell offset : {Cell{-5, 5}, Cell{1, -4}}) Place(kGoblin, kEnemy, centre + offset);
    std::vector<UnitLogicObject*> struck = Units(kEnemy, kGoblin);
    ASSERT_FALSE(struck.empty());
    // Without orders the goblins have no errand that would lead them away from where the meteors
    // fall.
    for (UnitLogicObject* goblin : struck) DropUnitOrders(*goblin);
    CastAbilityLevelled(*chapel, 1);
    EXPECT_TRUE(PassUntil(5, [&] {
      return std::ranges::any_of(
          struck, [](auto* goblin) { return goblin->GetHitPoints() < goblin->GetMaxHitPoints(); });
    })) << "a goblin under a meteor is burnt";

    // The enemy's mine loses its last deposit above one.
    Place(kGoldMine, kEnemy, {52, 40});
    for (BuildingLogicObject& building : BuildingsOf(kEnemy)) {
      if (building.GetObjectCode() == kGoldMine)
        building.record.deposits.gold = 4;  // As rich as the map's.
    }
    const auto deposits = [] {
      int sum = 0;
      for (BuildingLogicObject& building : BuildingsOf(kEnemy)) {
        // The gold mine's code, BRG0, has R as its second letter; enemy buildings without it, such
        // as the keep, are left out of the sum.
        if (building.GetObjectCode()[1] != 'R') continue;
        const ResourceAmounts& left = building.record.deposits;
        sum += left.gold + left.metal + left.crystal + left.stone;
      }
      return sum;
    };
    before = deposits();
    // The ability takes nothing from a deposit of one, so there has to be more than that to lose;
    // the gold of 4 set above sees to it.
    ASSERT_GT(before, 1);
    CastWeakenAbility(*chapel, 1);
    game_.Pass(200);
    EXPECT_LT(deposits(), before);

    using enum SpellRequestKind;
    for (const SpellRequestKind kind :
         {kSacrifice, kHarvestCorpses, kSalvageWrecks, kMeteors, kSabotage, kSummonFromRemains}) {
      EXPECT_TRUE(effectKinds.contains(ToIndex(kind))) << "kind " << ToIndex(kind);
    }
  }
  {
    SCOPED_TRACE("triggers");
    Forget();
    // Noted before the trigger is added, so that its gift of 50 can be measured.
    const int gold = GetSideSlot(kPerson).stock.gold;
    TriggerTable& table = TheTriggerTable();
    // Takes the next free record of the live table. The actions are filled in after the record is
    // marked as in use, which works because no game time passes until the wait below: the trigger
    // cannot fire half filled.
    TriggerRecord& trigger = table.records[table.count++];
    // The limit of one firing is what lets the checks below expect exactly one gift and one start
    // of rain.
    trigger = {.condition = {.kind = TriggerConditionKind::kTimerOnly, .value = 1},
               .fireLimit = 1,
               .name = FixedText<21>("Last call"),
               .inUse = true};
    const auto action = [](TriggerActionKind kind, int value, int parameter) {
      return TriggerAction{.inUse = true,
                           .targetMode = TriggerTargetMode::kOneSide,
                           .targetSide = kPerson,
                           .kind = kind,
                           .value = value,
                           .parameter = parameter};
    };
    trigger.actions[0] = action(TriggerActionKind::kGiveResources, 50, 0);
    trigger.actions[1] = action(TriggerActionKind::kStartRain, 2, 0);
    // Reads the total directly, because Handled would move its mark and leave 0 for the check that
    // expects 1 below.
    ASSERT_TRUE(PassUntil(20, [&] { return handled[ToIndex(MessageId::kStartRain)] > 0; }));
    EXPECT_EQ(Handled(MessageId::kAddResources), 1);
    EXPECT_GE(GetSideSlot(kPerson).stock.gold, gold + 50);
    EXPECT_EQ(Handled(MessageId::kStartRain), 1);
    EXPECT_TRUE(TheGameViewOverlays().IsRaining());
  }
  {
    SCOPED_TRACE("the end of the battle");
    // The pointer is kept for the whole section and read again after the hero's death, to see that
    // he did fall.
    UnitLogicObject* hero = GetHeroUnit(kEnemy);
    ASSERT_NE(hero, nullptr);
    std::vector<UnitLogicObject*> army = Units(kPerson, kLancer);
    // The ghouls from the transformations strengthen the lancers that came through the fight.
    for (UnitLogicObject* ghoul : Units(kPerson, kGhoul)) army.push_back(ghoul);
    Select(army);
    Forget();
    // The hero may have fallen already, to one of the creatures that the spells made; then what
    // is left of its side goes too.
    ASSERT_TRUE(PassUntil(300, [&] {
      // Chooses the target anew each second: the hero while he lives, then any unit of his side on
      // the map, and the mine once no such unit is left.
      if (hero->IsObjectAlive()) {
        ExecuteGameCommand({.kind = CommandKind::kAttack, .object = hero});
      } else if (UnitLogicObject* straggler = AnyLivingUnitOf(kEnemy)) {
        ExecuteGameCommand({.kind = CommandKind::kAttack, .object = straggler});
      } else if (BuildingLogicObject* mine = Building(kEnemy, kGoldMine)) {
        ExecuteGameCommand({.kind = CommandKind::kAttack, .object = mine});
      }
      return IsBattleDecided();
    }));
    EXPECT_FALSE(hero->IsObjectAlive());
    // The item that it carried lies in a chest, and its row no longer holds it.
    EXPECT_EQ(handled[ToIndex(MessageId::kDropItems)], 1);
    EXPECT_GE(handled[ToIndex(MessageId::kCreateChest)], 1);
    EXPECT_GE(handled[ToIndex(MessageId::kPutItem)], 1);
    EXPECT_EQ(handled[ToIndex(MessageId::kClearCarriedSlots)], 1);
    EXPECT_TRUE(GetPlayerHeroRow(kEnemy).items[kWornItemSlots].IsEmpty());
    // The row above no longer holds the item, and this shows that it was moved and not merely
    // lost.
    EXPECT_TRUE(AnyChestHolds(carried_.item)) << "item " << carried_.item;
    EXPECT_EQ(Handled(MessageId::kSideEnd), 1);
    ASSERT_TRUE(lastSideEnd);
    EXPECT_EQ(lastSideEnd->side, kPerson) << "the side left standing is told that it has won";
    EXPECT_TRUE(lastSideEnd->won);
    EXPECT_FALSE(IsSideOut(kPerson));
  }
}

// A conversion whose group the full table cannot hold leaves no building marked for good.
TEST_F(BattleThroughMessages, AKeepWhoseGroupTheFullTableDropsMarksNothing) {
  Place(kEnemyKeep, kPerson, {14, 40});
  BuildingLogicObject* keep = Building(kPerson, kEnemyKeep);
  ASSERT_NE(keep, nullptr);
  keep->construction.active = false;
  // Counts marks on the enemy's and on neutral buildings, since the keep belongs to the person's
  // side here.
  const auto marked = [] {
    int count = 0;
    for (const PlayerId side : {kEnemy, kNeutralPlayer}) {
      for (const BuildingLogicObject& building : BuildingsOf(side)) {
        count += building.conversionMark;
      }
    }
    return count;
  };

  // Ten groups fill the table. They name no targets, yet each still takes up a place.
  for (int entry = 0; entry < 10; ++entry) AddGroupOrder(*keep, {}, 1);
  // The start reports success even though its group found no room, so the marks are the thing to
  // check.
  ASSERT_TRUE(StartKeepConversion(*keep));
  EXPECT_EQ(marked(), 0);
  CancelKeepConversion(*keep);

  // Emptying the table is the one change between the two starts. Marks that appear now show that
  // there were buildings to mark all along, and that the zero above came from the full table.
  ClearGroupOrders();
  ASSERT_TRUE(StartKeepConversion(*keep));
  EXPECT_GT(marked(), 0);
  CancelKeepConversion(*keep);
  // Leaves no group order behind for whatever runs after this test.
  ClearGroupOrders();
}

}  // namespace
}  // namespace kv
