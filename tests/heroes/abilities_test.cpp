/*
 * Casts abilities, a spell and item drops from a unit in a bare world and checks the messages that
 * they send, without playing a battle. The fixture registers the types, creates the object grid
 * and sets the line-up and the army's strength. A test then places units and remains, casts, and
 * reads what the fake peer has recorded. The tests about friend and foe set teams of their own and
 * rebuild the relations table before they cast.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "heroes/item_drops.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"
#include "net/handlers/spell_effects.h"
#include "net/messages/buildings.h"
#include "net/messages/items.h"
#include "sprites/object_grid.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Something lying on the ground, as the grid lists it.
class Remains final : public MapObjectBase {
 public:
  Remains(Cell at, FourCc shownCode) : MapObjectBase(MapObjectKind::kEffect) {
    tile = at;
    code = shownCode;
  }
  void Draw(const Rect&) override {}
};

// Side 1 is played here, on the second of three machines.
class Abilities : public testing::Test {
 protected:
  // AddUnit dereferences the index that it looks up, so AHSX must be registered before the first
  // unit is made.
  Abilities() {
    for (const FourCc code : {"AHSX"_cc, "AABA"_cc, "AASX"_cc, "AHLX"_cc}) {
      types.AddArmy(MakeArmyType(code));
    }
    types.AddBuilding(MakeBuildingType("BBAR"_cc));
    Component<ObjectGrid>::Create(64);
    BattleLineUp lineUp;
    lineUp.localPlayer = 1;
    SetBattleLineUp(lineUp);
    SetArmyStrength(1, {.size = 0, .limit = 100});
  }
  ~Abilities() override {
    // The vector owns these objects and frees them only after this body, so each is unlinked while
    // it and the grid both still exist.
    for (const auto& remains : lying) TheObjectGrid().UnlinkObjectFromGridRow(*remains);
    Component<ObjectGrid>::Destroy();
    SetBattleLineUp({});
  }

  // Gives every unit the type AHSX, whoever owns it. A test whose cast must find units links them
  // into the grid itself and unlinks them again.
  UnitLogicObject& AddUnit(Cell tile, PlayerId owner = 1) {
    auto& unit = world.Add<UnitLogicObject>(CellRect{tile.x, tile.y, 1, 1}, owner);
    unit.tableIndex = *FindArmyTypeIndex("AHSX"_cc);
    unit.record.hitPoints = 30;
    world.Show(unit, tile, "AHSX"_cc);
    return unit;
  }

  // The pointer keeps the object at one address while the vector grows, which the grid's link
  // needs. The default code counts as a corpse.
  void Lay(Cell at, FourCc code = "EDTH"_cc) {
    lying.push_back(std::make_unique<Remains>(at, code));
    TheObjectGrid().InsertObjectInGridRow(*lying.back());
  }

  // Returns the casts still marked unresolved, in the order sent, then empties the peer's whole
  // record, other kinds of message included. Each call therefore sees only what was cast since the
  // last.
  std::vector<SpellCastRequest> Requests() {
    std::vector<SpellCastRequest> sent;
    std::ranges::copy_if(network.Peer().Sent<SpellCastRequest>(), std::back_inserter(sent),
                         &SpellCastRequest::unresolved);
    network.Peer().sent.clear();
    return sent;
  }

  TestTypes types;
  BareWorld world;
  FakeNetwork network{kSecondMachine};
  std::vector<std::unique_ptr<Remains>> lying;
};

TEST_F(Abilities, AHarvestCountsTheCorpsesWithinSixTiles) {
  UnitLogicObject& unit = AddUnit({30, 30});
  Lay({35, 34});             // 25 + 16 is more than 36.
  Lay({30, 30}, "EDB0"_cc);  // A wreck is no corpse.
  CastHarvestCorpsesAbility(unit, 1);
  std::vector<SpellCastRequest> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, SpellRequestKind::kHarvestCorpses);
  EXPECT_EQ(sent[0].values[0], 7);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(sent[0].values[i], 0) << i;
  EXPECT_EQ(sent[0].radius, 0);

  // Exactly six tiles away: 36 + 0 is not more than 36, so the edge counts.
  Lay({36, 30});
  CastHarvestCorpsesAbility(unit, 1);
  sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_GE(sent[0].values[1], 1);
  EXPECT_LE(sent[0].values[1], 20);

  CastSalvageRuinsAbility(unit, 1);
  sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, SpellRequestKind::kSalvageWrecks);
  const int total = sent[0].values[1] + sent[0].values[2] + sent[0].values[3] + sent[0].values[4];
  EXPECT_GE(total, 22);  // One wreck gives at least two rolls of 1 and 20 more.
}

TEST_F(Abilities, RaisingFromTheRemainsTakesNoMoreThanARequestHolds) {
  UnitLogicObject& unit = AddUnit({30, 30});
  // Fills three rows of ten, x from 20 to 29 and y from 25 to 27; i = 23 lies at {23, 27}.
  for (int i = 0; i < 30; ++i) Lay({20 + i % 10, 25 + i / 10});
  CastAbilityAhlxArea(unit);
  const std::vector<SpellCastRequest> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, SpellRequestKind::kSummonFromRemains);
  // The fixture's limit of 100 has room for all 30, so it is the request's 24 slots that cut the
  // number.
  EXPECT_EQ(sent[0].targetCount, 24);
  EXPECT_EQ(sent[0].values[0], 24);
  EXPECT_EQ(sent[0].values[3], 21);
  EXPECT_TRUE(sent[0].IsValid());
}

TEST_F(Abilities, SummonsAskForRoomAndFillOneSlotForEachCreature) {
  UnitLogicObject& unit = AddUnit({30, 30});
  // One place is free, yet the cast below asks for two creatures: it needs some room, not room for
  // all.
  SetArmyStrength(1, {.size = 9, .limit = 10});
  CastAbilityAaba(unit, 1, {12, 14});
  std::vector<SpellCastRequest> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].values[0], 2);
  EXPECT_EQ(sent[0].targetCount, 2);
  EXPECT_EQ(sent[0].targets[1].cell, (Cell{12, 14}));

  SetArmyStrength(1, {.size = 0, .limit = 10});
  CastAbilityAaba(unit, 2, {12, 14});
  CastAbilityAasx(unit, 5, {12, 14});
  // The army's limit of 10 does not cut the count: 5 asks for 5, and 40 asks for 24, the most that
  // a request holds.
  CastAbilityAasx(unit, 40, {12, 14});
  sent = Requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].values[0], 4);
  EXPECT_EQ(sent[0].values[1], 20);
  EXPECT_EQ(sent[1].targetCount, 5);
  EXPECT_EQ(sent[2].targetCount, 24);
  EXPECT_EQ(sent[2].values[0], 24);

  // With 10 of 10 no place is left, and no request is sent.
  SetArmyStrength(1, {.size = 10, .limit = 10});
  CastAbilityAhlx(unit, 1, {12, 14});
  EXPECT_TRUE(Requests().empty());
}

TEST_F(Abilities, WeakeningNamesOnlyItsStrength) {
  UnitLogicObject& unit = AddUnit({30, 30});
  CastWeakenAbility(unit, 3);
  CastAbilityLevelled(unit, 9);
  const std::vector<SpellCastRequest> sent = Requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, SpellRequestKind::kSabotage);
  EXPECT_EQ(sent[0].values[0], 6000);
  EXPECT_EQ(sent[0].radius, 0);
  EXPECT_EQ(sent[1].kind, SpellRequestKind::kMeteors);
  EXPECT_EQ(sent[1].values[0], 10);
}

TEST_F(Abilities, DiseaseTakesTheLivingKindsOfTheFoeButNoDaemon) {
  BattleLineUp lineUp;
  for (PlayerId side = 1; side < 3; ++side) lineUp.sides[side].present = true;
  lineUp.sides[1].team = 1;
  lineUp.sides[2].team = 2;
  lineUp.localPlayer = 1;
  SetBattleLineUp(lineUp);
  // Friend and foe follow from the teams, so the table is rebuilt after they change and before the
  // cast.
  RebuildRelationsTable();
  UnitLogicObject& caster = AddUnit({30, 30});
  std::vector<UnitLogicObject*> shown{&caster};
  // These units share one type; only the flag given here tells a daemon from a dwarf. All four
  // stand right beside the caster, so distance spares none of them.
  const auto add = [&](Cell tile, PlayerId owner, ArmyFlag kind) {
    UnitLogicObject& unit = AddUnit(tile, owner);
    unit.statusFlags = ArmyFlags{kind};
    shown.push_back(&unit);
    return unit.GetObjectId();
  };
  add({31, 30}, 2, ArmyFlag::kDaemon);
  const ObjectId saurian = add({29, 30}, 2, ArmyFlag::kSaurian);
  const ObjectId dwarf = add({30, 31}, 2, ArmyFlag::kDwarf);
  add({30, 29}, 1, ArmyFlag::kDwarf);  // A friend.
  for (UnitLogicObject* unit : shown)
    TheObjectGrid().InsertObjectInGridRow(unit->GetDisplayObject());

  CastDiseaseAbility(caster, 1);
  std::vector<SpellCastRequest> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  // The request leaves unresolved. Its targets are filled in here, while the units are still
  // linked into the grid.
  ResolveSpellEffectTargets(sent[0]);
  for (UnitLogicObject* unit : shown)
    TheObjectGrid().UnlinkObjectFromGridRow(unit->GetDisplayObject());
  std::vector<ObjectId> struck;
  for (int i = 0; i < sent[0].targetCount; ++i) struck.push_back(sent[0].targets[i].id);
  std::ranges::sort(struck);
  std::vector<ObjectId> expected{saurian, dwarf};
  std::ranges::sort(expected);
  EXPECT_EQ(struck, expected);
}

TEST_F(Abilities, AcquireTakesTheBuildingsOfFoesAndSparesThoseOfAllies) {
  BattleLineUp lineUp;
  for (PlayerId side = 0; side < 3; ++side) lineUp.sides[side].present = true;
  lineUp.sides[0].team = 2;
  lineUp.sides[1].team = lineUp.sides[2].team = 1;
  lineUp.localPlayer = 1;
  SetBattleLineUp(lineUp);
  RebuildRelationsTable();
  Component<MapView>::Create(Size{800, 600}, Rect{0, 0, 800, 600}, Size{64, 64});
  UnitLogicObject& caster = AddUnit({30, 30});
  // A foe's building one tile away, an ally's two tiles away and a foe's far off at {50, 50}: only
  // the first may change hands.
  std::vector<BuildingLogicObject*> buildings;
  for (const auto& [owner, tile] :
       {std::pair{PlayerId{0}, Cell{31, 30}}, std::pair{PlayerId{2}, Cell{30, 32}},
        std::pair{PlayerId{0}, Cell{50, 50}}}) {
    auto& building = world.Add<BuildingLogicObject>({}, owner);
    // The size is read before the building is added, so the ids are 0 * 2000 + 500 + 0 = 500, then
    // 4501 and 502.
    building.SetObjectId(ObjectId{static_cast<int>(owner * 2000 + 500 + std::ssize(buildings))});
    world.Show(building, tile, "BBAR"_cc);
    TheObjectGrid().InsertObjectInGridRow(building.GetDisplayObject());
    buildings.push_back(&building);
  }
  ReleaseSpell(caster, SpellId::kAcquire, 1);
  const std::vector<BuildingTransferMessage> sent = network.Peer().Sent<BuildingTransferMessage>();
  for (BuildingLogicObject* building : buildings) {
    TheObjectGrid().UnlinkObjectFromGridRow(building->GetDisplayObject());
  }
  // Taken down before the first ASSERT, which would leave the test early and keep the view for the
  // next one.
  Component<MapView>::Destroy();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].newOwner, 1);
  ASSERT_EQ(sent[0].buildings.count, 1);
  EXPECT_EQ(sent[0].buildings.ids[0], buildings[0]->GetObjectId());
  EXPECT_EQ(Requests().size(), 1u);
}

// Dropping items beside a unit.
class ItemDrops : public Abilities {
 protected:
  PlacedItemLogicObject& AddBag(Cell cell, int count) {
    auto& bag = world.Add<PlacedItemLogicObject>({}, kNeutralPlayer);
    bag.SetObjectId(ObjectId{100 + nextId++});
    bag.data.count = count;
    ThePathGrid().SetDroppedItems(cell, &bag);
    return bag;
  }

  int nextId = 0;
  const ItemSlot item{.item = 7};
};

TEST_F(ItemDrops, AnItemGoesIntoTheBagUnderTheUnitOrANewOne) {
  UnitLogicObject& unit = AddUnit({30, 30});
  PlaceItemAtUnit(unit, item);
  std::vector<CreateChestMessage> made = network.Peer().Sent<CreateChestMessage>();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].cell, (Cell{30, 30}));
  EXPECT_EQ(made[0].chest, kNoObject);
  EXPECT_EQ(made[0].requester, 1);
  EXPECT_TRUE(network.Peer().Sent<PutItemMessage>().empty());

  network.Peer().sent.clear();
  const PlacedItemLogicObject& bag = AddBag({30, 30}, 2);
  PlaceItemAtUnit(unit, item);
  const std::vector<PutItemMessage> put = network.Peer().Sent<PutItemMessage>();
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(put[0].container, bag.GetObjectId());
  // Slots count from 0: a bag of two fills 0 and 1, so the item goes to slot 2 and the count
  // becomes 3.
  EXPECT_EQ(put[0].slot, 2);
  EXPECT_EQ(put[0].chestCount, 3);
  EXPECT_EQ(put[0].item.item, 7);
  EXPECT_TRUE(network.Peer().Sent<CreateChestMessage>().empty());
}

TEST_F(ItemDrops, AFullBagSendsTheItemToTheNextNeighbourWithRoom) {
  UnitLogicObject& unit = AddUnit({30, 30});
  // Four items fill a bag. The unit's own cell and {31, 30} are both full, so a new chest is asked
  // for at {29, 30}.
  AddBag({30, 30}, 4);
  AddBag({31, 30}, 4);  // The first neighbour.
  PlaceItemAtUnit(unit, item);
  const std::vector<CreateChestMessage> made = network.Peer().Sent<CreateChestMessage>();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].cell, (Cell{29, 30}));
  EXPECT_TRUE(network.Peer().Sent<PutItemMessage>().empty());
}

}  // namespace
}  // namespace kv
