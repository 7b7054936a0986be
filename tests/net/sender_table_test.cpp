// Every message that changes a battle, as the third machine of three receives it: from a machine
// that does not run the side or the object that it names, it is refused before its handler runs,
// changes nothing and is counted against that machine; from the machine that runs them, it runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/enums.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/spell_cast.h"
#include "net/dispatch.h"
#include "net/messages/buildings.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/messages/garrisons.h"
#include "net/messages/hero_row.h"
#include "net/messages/items.h"
#include "net/messages/session.h"
#include "net/messages/setup.h"
#include "net/messages/sides.h"
#include "net/messages/status_effects.h"
#include "net/messages/transformations.h"
#include "net/messages/triggers.h"
#include "net/refusals.h"
#include "net/send.h"
#include "net/sender_checks.h"
#include "net/session/net_session.h"
#include "scenario/side_slot.h"
#include "support/fake_peer.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/unit_world.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Side 0 plays on the host, side 1 on the second machine and side 2 here, on the third; side 3 is
// the host's computer player.
constexpr PlayerId kHostsSide = 0;
constexpr PlayerId kSecondsSide = 1;
constexpr PlayerId kComputerSide = 3;

std::vector<MessageId> handled;
void Remember(MessageId id, ByteSpan, PeerId) { handled.push_back(id); }

struct Delivery {
  Bytes bytes;
  PeerId sender;
};

// The same act, claimed by a machine that may not make it and by the one that may.
struct Claim {
  std::string what;
  Delivery wrong;
  Delivery right;
};

template <GameMessage Message>
Bytes Framed(const Message& message) {
  const auto framed = FrameMessage(message);
  return Bytes(framed.begin(), framed.end());
}

template <GameMessage Message>
Claim BySide(std::string what, const Message& message) {
  return {std::move(what), {Framed(message), kHostMachine}, {Framed(message), kSecondMachine}};
}

template <GameMessage Message>
Claim ByHost(std::string what, const Message& message) {
  return {std::move(what), {Framed(message), kSecondMachine}, {Framed(message), kHostMachine}};
}

Claim ByHost(std::int16_t id, std::size_t payload) {
  ByteWriter writer;
  writer.Write(MessageId{id});
  writer.Append(Bytes(payload, 0));
  const Bytes zeros = writer.Written();
  return {std::to_string(id), {zeros, kSecondMachine}, {zeros, kHostMachine}};
}

class SenderTable : public UnitWorld {
 protected:
  SenderTable() {
    BattleLineUp lineUp{.localPlayer = 2};
    for (PlayerId side = 0; side <= kComputerSide; ++side) lineUp.sides[side].present = true;
    lineUp.computerLed[kComputerSide] = true;
    SetBattleLineUp(lineUp);
    SetBattleInputMode(BattleInputMode::kPlaying);
    SetBattleMapSize(kUnitWorldSize);
    WatchHandledMessages(Remember);
    ForgetRefusedMessages();
    ForgetStepClaims();
    EditSideSlot(kSecondsSide).stock = {500, 500, 500, 500};
  }
  ~SenderTable() override {
    WatchHandledMessages(nullptr);
    SetBattleInputMode(BattleInputMode::kHeld);
    SetBattleLineUp({});
    ForgetRefusedMessages();
  }

  // What a message could change here: the stocks, and each object's owner, place and hit points.
  static std::string WorldAsSeen() {
    std::ostringstream seen;
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      const ResourceAmounts& stock = GetSideSlot(side).stock;
      seen << stock.gold << ' ' << stock.metal << ' ' << stock.stone << ' ' << stock.crystal;
      for (const LogicObjectBase& object : ObjectsOf(side)) {
        const Cell cell = object.GetObjectCell();
        seen << " [" << ToIndex(object.GetObjectId()) << ' ' << object.GetObjectOwner() << ' '
             << cell.x << ',' << cell.y << ' ' << object.GetHitPoints() << ']';
      }
      seen << '\n';
    }
    return seen.str();
  }

  static bool Runs(const Delivery& delivery) {
    MessageId id{};
    if (!ByteReader(delivery.bytes).Read(id)) return false;
    handled.clear();
    ReceiveSessionMessage(delivery.bytes, delivery.sender);
    const std::vector<MessageId> ran = std::exchange(handled, {});
    return std::ranges::find(ran, id) != ran.end();
  }

  std::vector<Claim> AllClaims() const {
    const ObjectId unit = secondsUnit.GetObjectId();
    const ObjectId building = secondsBuilding.GetObjectId();
    const ObjectId hostsId = hostsUnit.GetObjectId();
    const ObjectId hostsBuildingId = hostsBuilding.GetObjectId();
    const Cell at = secondsUnit.GetObjectCell();
    const ObjectId inSecondsRange{kSecondsSide * kObjectIdsPerPlayer + 700};
    const ObjectId inHostsRange{kHostsSide * kObjectIdsPerPlayer + 700};

    std::vector<Claim> claims{
        {"250, an id from another side's range",
         {Framed(CreateUnitMessage{
              .id = inHostsRange, .owner = kSecondsSide, .code = kFootman, .cell = {20, 20}}),
          kSecondMachine},
         {Framed(CreateUnitMessage{
              .id = inSecondsRange, .owner = kSecondsSide, .code = kFootman, .cell = {20, 20}}),
          kSecondMachine}},
        BySide("251", GrantResearchMessage{.player = kSecondsSide}),
        BySide("252", BuildingUpgradeMessage{.building = building, .owner = kSecondsSide}),
        BySide("255", SpecialUnitChoiceMessage{.side = kSecondsSide}),
        {"260, for a side that the sender does not play",
         {Framed(BuildingTransferMessage{.newOwner = kHostsSide}), kSecondMachine},
         {Framed(BuildingTransferMessage{.newOwner = kSecondsSide}), kSecondMachine}},
        BySide("261", StrikeMessage{.unit = unit, .cell = at}),
        BySide("270", ConstructionSiteMessage{.owner = kSecondsSide, .worker = unit, .cell = at}),
        ByHost("272", BuildingWorkMessage{.building = hostsBuildingId}),
        BySide("274", RepairBuildingMessage{.building = building, .payer = kSecondsSide}),
        BySide("276", ManBuildingMessage{.unit = unit, .owner = kSecondsSide}),
        BySide("280", SpellCastOrder{.spell = SpellId::kCure, .player = kSecondsSide}),
        BySide("290", ChatMessage{.text = "Hold the ford", .sender = kSecondsSide}),
        {"291, a gift to the giver's own side",
         {Framed(TributeMessage{.amount = 100, .receiver = kSecondsSide}), kSecondMachine},
         {Framed(TributeMessage{.amount = 100, .receiver = kSecondsSide}), kHostMachine}},
        BySide("300", PlayerHeroRecordMessage{.side = kSecondsSide}),
        BySide("310",
               UnitStepMessage{.owner = kSecondsSide, .unit = unit, .cell = at + Cell{1, 1}}),
        BySide("311", AttackStartMessage{.attacker = unit,
                                         .target = hostsId,
                                         .attackerOwner = kSecondsSide,
                                         .targetOwner = kHostsSide,
                                         .attackerCell = at,
                                         .targetCell = hostsUnit.GetObjectCell()}),
        ByHost("323", BuildingOwnerMessage{.building = hostsBuildingId, .newOwner = kSecondsSide}),
        ByHost("403", PutItemMessage{.container = hostsId}),
        BySide("408", DropItemsMessage{.player = kSecondsSide, .cell = at}),
        ByHost("450", SideEndMessage{.side = kComputerSide, .won = false}),
        BySide("500", TransformMessage{.oldUnit = unit, .owner = kSecondsSide, .cell = at}),
        BySide("501", ReplaceUnitMessage{.oldUnit = unit, .owner = kSecondsSide, .cell = at}),
        BySide("503", SpellCastRequest{.caster = unit, .casterOwner = kSecondsSide}),
        ByHost("504", ClearSpellEffectsMessage{.unit = hostsId, .owner = kHostsSide}),
        ByHost("506", HitPointsMessage{.unit = hostsId, .owner = kHostsSide, .hitPoints = 5}),
        ByHost("507", RemoveRequest{.object = hostsId, .owner = kHostsSide}),
        BySide("509", GainResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 100}}),
        BySide("510", SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 100}}),
        BySide("512", BattleReadyMessage{.position = 1}),
        ByHost("517", UnitManaMessage{.unit = hostsId, .owner = kHostsSide}),
        ByHost("518", ConditionMessage{.unit = hostsId, .owner = kHostsSide}),
        BySide("519", EmbarkMessage{.unit = unit, .unitOwner = kSecondsSide}),
        BySide("520", DisembarkRequest{.carrier = unit, .carrierOwner = kSecondsSide, .cell = at}),
        BySide("522", GarrisonMessage{.unit = unit, .owner = kSecondsSide, .building = building}),
        ByHost("523", UngarrisonRequest{.building = hostsBuildingId, .owner = kHostsSide}),
        BySide("530", PlayerResourcesMessage{.side = kSecondsSide}),
        BySide("531", MineDepositsMessage{.sender = kSecondsSide}),
        BySide("540", ResignMessage{.side = kSecondsSide}),
        BySide("541", BuildingThreatMessage{.building = building}),
        BySide("598", ResourceStatsMessage{.side = kSecondsSide}),
        ByHost("599", PlayerNameMessage{.side = kComputerSide}),
        BySide("700", PlayerSummaryMessage{.side = kSecondsSide}),
        BySide("4000", LoadProgressMessage{.player = kSecondsSide}),
        BySide("4001", LoadDoneMessage{.player = kSecondsSide}),
        BySide("5000", StartStage1Message{.side = kSecondsSide}),
        BySide("5001", StartStage2Message{.side = kSecondsSide}),
        BySide("5002", StartStage3Message{.side = kSecondsSide}),
    };
    {
      MorphEffectListMessage morph;
      morph.units.Add(hostsId, kHostsSide);
      claims.push_back(ByHost("514", morph));
      StunListMessage stun;
      stun.units.Add(hostsId, kHostsSide);
      claims.push_back(ByHost("516", stun));
      GroupTransformMessage group{.owner = kSecondsSide, .count = 1};
      group.entries[0] = {.oldUnit = unit, .cell = at};
      claims.push_back(BySide("502", group));
    }
    // What only the host may say, whatever it names.
    for (const auto& [id, payload] : {std::pair<std::int16_t, std::size_t>{254, 162},
                                      {273, 14},
                                      {275, 161},
                                      {312, 15},
                                      {322, 10},
                                      {401, 32},
                                      {404, 11},
                                      {409, 2},
                                      {451, 10},
                                      {452, 2},
                                      {453, 6},
                                      {454, 10},
                                      {455, 7},
                                      {456, 3},
                                      {457, 1},
                                      {458, 3},
                                      {461, 11},
                                      {462, 14},
                                      {463, 7},
                                      {464, 6},
                                      {505, 36},
                                      {508, 12},
                                      {511, 2},
                                      {513, 1},
                                      {521, 10},
                                      {524, 6},
                                      {525, 4},
                                      {526, 200},
                                      {527, 14},
                                      {528, 7},
                                      {529, 4},
                                      {532, 200},
                                      {533, 81},
                                      {542, 7},
                                      {543, 7},
                                      {544, 15},
                                      {545, 7},
                                      {546, 4},
                                      {547, 7},
                                      {548, 7},
                                      {600, 8},
                                      {601, 4},
                                      {602, 6}}) {
      claims.push_back(ByHost(id, payload));
    }
    claims.push_back(ByHost("459", TextBoxMessage{.textName = "Welcome"}));
    return claims;
  }

  FakeNetwork network{kThirdMachine};
  UnitLogicObject& hostsUnit = *Create({30, 30}, kHostsSide);
  UnitLogicObject& secondsUnit = *Create({12, 8}, kSecondsSide);
  BuildingLogicObject& hostsBuilding = world.Add<BuildingLogicObject>({40, 40, 2, 2}, kHostsSide);
  BuildingLogicObject& secondsBuilding =
      world.Add<BuildingLogicObject>({44, 40, 2, 2}, kSecondsSide);
};

TEST_F(SenderTable, AClaimFromAMachineThatDoesNotRunWhatItNamesChangesNothingAndIsCounted) {
  for (const Claim& claim : AllClaims()) {
    const std::string before = WorldAsSeen();
    const int refused = GetRefusedMessageCount(claim.wrong.sender);
    EXPECT_FALSE(Runs(claim.wrong)) << claim.what;
    EXPECT_EQ(WorldAsSeen(), before) << claim.what;
    EXPECT_EQ(GetRefusedMessageCount(claim.wrong.sender), refused + 1) << claim.what;
  }
}

TEST_F(SenderTable, TheSameClaimFromTheMachineThatRunsWhatItNamesRuns) {
  for (const Claim& claim : AllClaims()) EXPECT_TRUE(Runs(claim.right)) << claim.what;
  EXPECT_EQ(GetRefusedMessageCount(kHostMachine), 0);
  EXPECT_EQ(GetRefusedMessageCount(kSecondMachine), 0);
}

// The three acts of a third machine against the second one's side.
TEST_F(SenderTable, NoMachineSpendsAnothersGoldKillsItsUnitOrMovesItAcrossTheMap) {
  const ObjectId unit = secondsUnit.GetObjectId();
  ReceiveSessionMessage(
      Framed(SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 500}}), kHostMachine);
  EXPECT_EQ(GetSideSlot(kSecondsSide).stock.gold, 500);
  ReceiveSessionMessage(Framed(KillOrCaptureMessage{.object = unit}), kSecondMachine);
  EXPECT_TRUE(secondsUnit.IsObjectAlive());
  ReceiveSessionMessage(
      Framed(UnitStepMessage{.owner = kSecondsSide, .unit = unit, .cell = {28, 28}}), kHostMachine);
  Walk(secondsUnit);
  EXPECT_EQ(secondsUnit.GetObjectCell(), (Cell{12, 8}));

  ReceiveSessionMessage(
      Framed(SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 500}}),
      kSecondMachine);
  EXPECT_EQ(GetSideSlot(kSecondsSide).stock.gold, 0);
}

// Even its own machine moves a unit one cell at a time; a jump costs a refusal.
TEST_F(SenderTable, AStepLeadsToANeighbouringCell) {
  const ObjectId unit = secondsUnit.GetObjectId();
  const auto step = [&](Cell cell) {
    return Runs(
        {Framed(UnitStepMessage{.owner = kSecondsSide, .speed = 31, .unit = unit, .cell = cell}),
         kSecondMachine});
  };
  EXPECT_FALSE(step({28, 28}));
  EXPECT_EQ(GetRefusedMessageCount(kSecondMachine), 1);
  EXPECT_TRUE(step({13, 9}));
  Walk(secondsUnit);
  EXPECT_EQ(secondsUnit.GetObjectCell(), (Cell{13, 9}));
  EXPECT_TRUE(step({14, 9}));
  EXPECT_TRUE(step({15, 10})) << "from the step before, which it has not yet played here";
}

// A machine that keeps making claims that it may not make is treated as one that has left: its
// side goes to the computer, and nothing more that it sends is heard.
TEST_F(SenderTable, AMachineThatKeepsSendingRefusedMessagesIsLetGo) {
  TheNetSession().MarkGameInProgress();
  for (int id = 0; id <= kRefusalLimit; ++id) {
    ReceiveSessionMessage(Framed(KillOrCaptureMessage{.object = ObjectId{id}}), kSecondMachine);
  }
  EXPECT_FALSE(TheNetSession().GetPositionOf(kSecondMachine));
  EXPECT_TRUE(IsComputerPlayer(kSecondsSide));
  EXPECT_TRUE(hostsUnit.IsObjectAlive());
  EXPECT_FALSE(Runs({Framed(SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 1}}),
                     kSecondMachine}));
  EXPECT_EQ(GetSideSlot(kSecondsSide).stock.gold, 500);
}

}  // namespace
}  // namespace kv
