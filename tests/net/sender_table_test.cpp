// Every message that changes a battle, as the third machine of three receives it: from a machine
// that does not run the side or the object that it names, it is refused before its handler runs,
// changes nothing and is counted against that machine; from the machine that runs them, it runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/enums.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "data/sides/side_resources.h"
#include "heroes/spells/spell_cast.h"
#include "net/creation.h"
#include "net/dispatch.h"
#include "net/message_routes.h"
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
#include "platform/files.h"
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
// The side that most claims name, since its machine is neither the host nor this one.
constexpr PlayerId kSecondsSide = 1;
constexpr PlayerId kComputerSide = 3;
// Linked, but seated at no place of the game.
constexpr PeerId kUnseatedMachine{13};

// Filled by Remember, which is a plain function without state of its own, so the list has to live
// outside the fixture. Runs empties it around each message.
std::vector<MessageId> handled;
void Remember(MessageId id, ByteSpan, PeerId) { handled.push_back(id); }

// One message as it arrives: the id and the record in bytes, and the machine that the link names
// as its sender.
struct Delivery {
  Bytes bytes;
  PeerId sender;
};

// The same act, claimed by a machine that may not make it and by the one that may.
struct Claim {
  // Starts with the message's number and is printed when a check on the claim fails.
  std::string what;
  Delivery wrong;
  Delivery right;
};

// ReceiveSessionMessage reads the id from the front, so claims need the framed form and not the
// bare record that WriteRecord gives.
template <GameMessage Message>
Bytes Framed(const Message& message) {
  const auto framed = FrameMessage(message);
  return Bytes(framed.begin(), framed.end());
}

// For acts that belong to the machine running the side. The message must name the second machine's
// side, unit or building; the wrong sender is the host, which shows that hosting gives no right
// over another player's side.
template <GameMessage Message>
Claim BySide(std::string what, const Message& message) {
  return {std::move(what), {Framed(message), kHostMachine}, {Framed(message), kSecondMachine}};
}

// What any machine that plays a side may say, and one that plays none may not.
template <GameMessage Message>
Claim ByPlayer(std::string what, const Message& message) {
  return {std::move(what), {Framed(message), kUnseatedMachine}, {Framed(message), kSecondMachine}};
}

// The reverse of BySide: the host may send it, and the second machine, though it plays a side, may
// not.
template <GameMessage Message>
Claim ByHost(std::string what, const Message& message) {
  return {std::move(what), {Framed(message), kSecondMachine}, {Framed(message), kHostMachine}};
}

// For messages that need no chosen fields: the id followed by the given number of zero bytes. Both
// senders deliver the same bytes, so the sender alone decides. The payload must have the length
// that the message's route expects, for the host's copy has to reach its handler.
Claim ByHost(std::int16_t id, std::size_t payload) {
  ByteWriter writer;
  writer.Write(MessageId{id});
  writer.Append(Bytes(payload, 0));
  const Bytes zeros = writer.Written();
  return {std::to_string(id), {zeros, kSecondMachine}, {zeros, kHostMachine}};
}

class SenderTable : public UnitWorld {
 protected:
  // The base and the members come first, so the network, units and buildings already stand here.
  // The line-up must name the computer's side, or claims about side 3 would not be the host's to
  // make.
  SenderTable() {
    BattleLineUp lineUp{.localPlayer = 2};
    for (PlayerId side = 0; side <= kComputerSide; ++side) lineUp.sides[side].present = true;
    lineUp.computerLed[kComputerSide] = true;
    SetBattleLineUp(lineUp);
    SetBattleInputMode(BattleInputMode::kPlaying);
    SetBattleMapSize(kUnitWorldSize);
    // From here on each message that reaches its handler is noted in the list that Runs reads.
    WatchHandledMessages(Remember);
    // Refusals and claimed steps are kept outside the fixture; left over from another test, they
    // would upset the exact counts and the pace checked below.
    ForgetRefusedMessages();
    ForgetStepClaims();
    // A known stock for the claims that give or spend, and the starting sum for the gold checks
    // further down.
    EditSideSlot(kSecondsSide).stock = {500, 500, 500, 500};
  }
  ~SenderTable() override {
    // The watcher is a global hook; taken off here, it records nothing from tests outside this
    // fixture.
    WatchHandledMessages(nullptr);
    SetBattleInputMode(BattleInputMode::kHeld);
    SetBattleLineUp({});
    ForgetRefusedMessages();
    ClearCreationQueues();  // What the host numbered here, for the tests that follow.
  }

  // What a message could change here: who leads each side and whether it is out, its stocks, and
  // each object's owner, place, hit points and, for a unit, the step or blow that it plays next.
  static std::string WorldAsSeen() {
    // Written as text so that one comparison covers everything and a failure prints both worlds.
    std::ostringstream seen;
    // Goes over every side, as a refused message might have touched one that it did not name.
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      const ResourceAmounts& stock = GetSideSlot(side).stock;
      seen << IsComputerPlayer(side) << IsSideOut(side) << ' ' << stock.gold << ' ' << stock.metal
           << ' ' << stock.stone << ' ' << stock.crystal;
      for (const LogicObjectBase& object : ObjectsOf(side)) {
        const Cell cell = object.GetObjectCell();
        seen << " [" << ToIndex(object.GetObjectId()) << ' ' << object.GetObjectOwner() << ' '
             << cell.x << ',' << cell.y << ' ' << object.GetHitPoints();
        // AsUnit gives null for a building, which has no such actions. The next action matters
        // because an accepted step first waits there: the unit's cell alone would not yet show it.
        if (const UnitLogicObject* unit = AsUnit(&object)) {
          seen << ' ' << ToIndex(unit->actions.current.kind) << ToIndex(unit->actions.next.kind);
        }
        seen << ']';
      }
      seen << '\n';
    }
    return seen.str();
  }

  // Delivers the message as the link would and tells whether its own handler ran. The id is read
  // from the bytes first, because handling one message may run others and only the one with this
  // id counts. A message too short to hold an id counts as not run.
  static bool Runs(const Delivery& delivery) {
    MessageId id{};
    if (!ByteReader(delivery.bytes).Read(id)) return false;
    handled.clear();
    ReceiveSessionMessage(delivery.bytes, delivery.sender);
    // Taking the list out by exchange leaves it empty for the next delivery.
    const std::vector<MessageId> ran = std::exchange(handled, {});
    return std::ranges::find(ran, id) != ran.end();
  }

  // Builds the pairs from the fixture's objects as they stand at the call. The tests loop over one
  // finished list, so its cells and ids date from before the first message was delivered.
  std::vector<Claim> AllClaims() const {
    const ObjectId unit = secondsUnit.GetObjectId();
    const ObjectId building = secondsBuilding.GetObjectId();
    const ObjectId hostsId = hostsUnit.GetObjectId();
    const ObjectId hostsBuildingId = hostsBuilding.GetObjectId();
    const Cell at = secondsUnit.GetObjectCell();
    // Each side has its own block of object ids, kObjectIdsPerPlayer long. An offset of 700 into
    // the block gives an id for something that the message is to create; the host's side is 0, so
    // its id is 700 itself.
    const ObjectId inSecondsRange{kSecondsSide * kObjectIdsPerPlayer + 700};
    const ObjectId inHostsRange{kHostsSide * kObjectIdsPerPlayer + 700};

    // Most entries change only the sender. Those for 10, 250 and 260, and the one for 291 with too
    // large an amount, keep the sender and change the content, because there the content decides.
    // The right halves are later delivered one after another into the same world, so an entry must
    // still be acceptable after those before it; keep that in mind when adding or moving one.
    std::vector<Claim> claims{
        ByHost("1", PlayerDroppedMessage{.position = 1}),
        {"10, for another machine",
         {Framed(PlayerOrderRequest{.asker = kHostMachine}), kSecondMachine},
         {Framed(PlayerOrderRequest{.asker = kSecondMachine}), kSecondMachine}},
        {"250, an id from another side's range",
         {Framed(CreateUnitMessage{
              .id = inHostsRange, .owner = kSecondsSide, .code = kFootman, .cell = {20, 20}}),
          kSecondMachine},
         {Framed(CreateUnitMessage{
              .id = inSecondsRange, .owner = kSecondsSide, .code = kFootman, .cell = {20, 20}}),
          kSecondMachine}},
        BySide("251", GrantResearchMessage{.player = kSecondsSide}),
        ByHost("253, numbered",
               UnitCreationRequest{.id = inSecondsRange, .owner = kSecondsSide, .code = kFootman}),
        ByHost("271, numbered",
               BuildingCreationRequest{
                   .id = inSecondsRange, .owner = kSecondsSide, .code = "BHBA"_cc}),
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
        {"291, an amount that nobody can give",
         {Framed(TributeMessage{.amount = 30000, .receiver = kHostsSide}), kSecondMachine},
         {Framed(TributeMessage{.amount = 500, .receiver = kHostsSide}), kSecondMachine}},
        BySide("300", PlayerHeroRecordMessage{.side = kSecondsSide}),
        BySide("310",
               UnitStepMessage{.owner = kSecondsSide, .unit = unit, .cell = at + Cell{1, 1}}),
        BySide("311", AttackStartMessage{.attacker = unit,
                                         .target = hostsNearUnit.GetObjectId(),
                                         .attackerOwner = kSecondsSide,
                                         .targetOwner = kHostsSide,
                                         .attackerCell = at,
                                         .targetCell = hostsNearUnit.GetObjectCell()}),
        ByHost("323", BuildingOwnerMessage{.building = hostsBuildingId, .newOwner = kSecondsSide}),
        ByHost("403", PutItemMessage{.container = hostsId}),
        ByPlayer("405", ChestEmptyMessage{.chest = ObjectId{900}}),
        ByPlayer("406", ChestInUseMessage{.inUse = true, .chest = ObjectId{900}}),
        ByPlayer("407", ChestCountMessage{.chest = ObjectId{900}, .count = 1}),
        BySide("408", DropItemsMessage{.player = kSecondsSide, .cell = at}),
        ByPlayer("460", TriggerFlagActionMessage{}),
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
      // These lists are filled by calls, so they cannot be written inside the initializer above.
      // The host names its own unit in both.
      MorphEffectListMessage morph;
      morph.units.Add(hostsId, kHostsSide);
      claims.push_back(ByHost("514", morph));
      StunListMessage stun;
      stun.units.Add(hostsId, kHostsSide);
      claims.push_back(ByHost("516", stun));
      // The count must agree with the entries filled in: one here, in place 0.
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
      // The pair holds the id and the payload's length without the id: 254 travels as 2 + 162
      // bytes.
      claims.push_back(ByHost(id, payload));
    }
    // This one is built from its type, as it carries the name of a text and not just zeros.
    claims.push_back(ByHost("459", TextBoxMessage{.textName = "Welcome"}));
    return claims;
  }

  FakeNetwork network{kThirdMachine};
  // The places matter for blows and steps. The host's first unit stands 18 columns and 22 rows
  // from the second machine's, far out of reach, while its other unit stands on the very next
  // cell.
  UnitLogicObject& hostsUnit = *Create({30, 30}, kHostsSide);
  UnitLogicObject& secondsUnit = *Create({12, 8}, kSecondsSide);
  UnitLogicObject& hostsNearUnit = *Create({13, 8}, kHostsSide);
  BuildingLogicObject& hostsBuilding = world.Add<BuildingLogicObject>({40, 40, 2, 2}, kHostsSide);
  BuildingLogicObject& secondsBuilding =
      world.Add<BuildingLogicObject>({44, 40, 2, 2}, kSecondsSide);
};

TEST_F(SenderTable, AClaimFromAMachineThatDoesNotRunWhatItNamesChangesNothingAndIsCounted) {
  for (const Claim& claim : AllClaims()) {
    const std::string before = WorldAsSeen();
    // Read anew for each claim, since refusals add up over the whole list and are kept for each
    // machine apart.
    const int refused = GetRefusedMessageCount(claim.wrong.sender);
    EXPECT_FALSE(Runs(claim.wrong)) << claim.what;
    EXPECT_EQ(WorldAsSeen(), before) << claim.what;
    // Exactly one more: a message that was dropped without being counted would fail here, and so
    // would one counted twice.
    EXPECT_EQ(GetRefusedMessageCount(claim.wrong.sender), refused + 1) << claim.what;
  }
}

// So that a new message cannot be left out of the two tests above. The set-up's messages are the
// set-up's tests' to check, and the new host's announcement the departures'.
TEST_F(SenderTable, EveryMessageOfTheBattleIsClaimedBothWays) {
  // An object query may come from any machine, so it has no wrong sender to test.
  constexpr std::array kOpenToAll{MessageId::kObjectQuery};
  constexpr std::array kElsewhere{MessageId::kPlayerOrderList, MessageId::kNewHost};
  std::vector<MessageId> claimed;
  for (const Claim& claim : AllClaims()) {
    MessageId id{};
    // The id is taken from the right half; both halves of a claim are built from the same kind of
    // message.
    ASSERT_TRUE(ByteReader(claim.right.bytes).Read(id)) << claim.what;
    claimed.push_back(id);
  }
  // Starts from the table of routes and not from the claims, so a route added without a claim
  // fails here and its number is printed. Ids from 3000 to 3999 are the set-up's and are passed
  // over.
  for (const MessageRoute& route : AllMessageRoutes()) {
    const int id = ToIndex(route.id);
    if ((id >= 3000 && id < 4000) || std::ranges::find(kOpenToAll, route.id) != kOpenToAll.end() ||
        std::ranges::find(kElsewhere, route.id) != kElsewhere.end()) {
      continue;
    }
    EXPECT_NE(std::ranges::find(claimed, route.id), claimed.end()) << "message " << id;
  }
}

TEST_F(SenderTable, TheSameClaimFromTheMachineThatRunsWhatItNamesRuns) {
  for (const Claim& claim : AllClaims()) EXPECT_TRUE(Runs(claim.right)) << claim.what;
  // Zero for both machines also shows that no right claim left a refusal behind on its way to the
  // handler.
  EXPECT_EQ(GetRefusedMessageCount(kHostMachine), 0);
  EXPECT_EQ(GetRefusedMessageCount(kSecondMachine), 0);
}

// The three acts of a third machine against the second one's side.
TEST_F(SenderTable, NoMachineSpendsAnothersGoldKillsItsUnitOrMovesItAcrossTheMap) {
  const ObjectId unit = secondsUnit.GetObjectId();
  ReceiveSessionMessage(
      Framed(SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 500}}), kHostMachine);
  // All 500 are still there, so not even a part was taken.
  EXPECT_EQ(GetSideSlot(kSecondsSide).stock.gold, 500);
  // Sent by the unit's own machine, and still refused: this is message 600, which only the host
  // may send.
  ReceiveSessionMessage(Framed(KillOrCaptureMessage{.object = unit}), kSecondMachine);
  EXPECT_TRUE(secondsUnit.IsObjectAlive());
  ReceiveSessionMessage(
      Framed(UnitStepMessage{.owner = kSecondsSide, .unit = unit, .cell = {28, 28}}), kHostMachine);
  // Gives a step that had wrongly been accepted the time to play; without it the unit would stand
  // at its old cell either way.
  Walk(secondsUnit);
  EXPECT_EQ(secondsUnit.GetObjectCell(), (Cell{12, 8}));

  // The same order from the side's own machine takes the whole 500, so the refusal above was due
  // to the sender and not to the sum.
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
  // The unit stands at 12,8, so this would be a leap of 16 columns and 20 rows. The right machine
  // sends it, which leaves the distance as the reason for the refusal.
  EXPECT_FALSE(step({28, 28}));
  EXPECT_EQ(GetRefusedMessageCount(kSecondMachine), 1);
  // One column and one row on: a diagonal neighbour counts as one step.
  EXPECT_TRUE(step({13, 9}));
  Walk(secondsUnit);
  EXPECT_EQ(secondsUnit.GetObjectCell(), (Cell{13, 9}));
  // No Walk follows, so the unit still stands at 13,9 when the next step comes. 15,10 is two
  // columns from there but next to 14,9: each step is measured from the last one accepted.
  EXPECT_TRUE(step({14, 9}));
  EXPECT_TRUE(step({15, 10})) << "from the step before, which it has not yet played here";
}

// However many steps a machine sends at once, a unit walks no faster than its pace, give or take
// those that a slow link held up on the way.
TEST_F(SenderTable, StepsComeNoFasterThanTheUnitsPace) {
  const ObjectId unit = secondsUnit.GetObjectId();
  int x = secondsUnit.GetObjectCell().x;
  // Each call names the next cell along row 9, starting with 13,9, so that every step leads to a
  // neighbour and only the pace can stop it.
  const auto step = [&] {
    return Runs({Framed(UnitStepMessage{.owner = kSecondsSide, .unit = unit, .cell = {++x, 9}}),
                 kSecondMachine});
  };
  // Counts the steps accepted before the first refusal. The bound of 100 ends the loop even if no
  // refusal comes.
  int taken = 0;
  while (taken < 100 && step()) ++taken;
  // No game time passes between these steps, so the range measures the allowance for steps that
  // arrive in a bunch: at least 10, but fewer than 50.
  EXPECT_GE(taken, 10) << "a link that held up steps for a few seconds";
  EXPECT_LT(taken, 50);
  EXPECT_EQ(GetRefusedMessageCount(kSecondMachine), 1);
  // A report of where the unit rests takes no time.
  EXPECT_TRUE(Runs({Framed(UnitStepMessage{.owner = kSecondsSide, .unit = unit, .cell = {x, 9}}),
                    kSecondMachine}));

  // Two seconds of waiting earn the unit new steps, which the second loop then uses up.
  world.PassRealTime(2000);
  int later = 0;
  while (later < 100 && step()) ++later;
  EXPECT_GE(later, 3);
  // At most one step for each 100 ms that passed, 20 here, so waiting does not bring back the
  // whole first allowance and more.
  EXPECT_LE(later, 2000 / 100);
}

// A blow starts where the attacker stands, against a target within its reach.
TEST_F(SenderTable, ABlowComesFromWhereTheAttackerStandsAndReachesItsTarget) {
  // Sends a blow by the second machine's unit. The target's true owner and cell are filled in, so
  // only the choice of target and the claimed starting cell can be at fault.
  const auto attack = [&](const UnitLogicObject& target, Cell from) {
    return Runs({Framed(AttackStartMessage{.attacker = secondsUnit.GetObjectId(),
                                           .target = target.GetObjectId(),
                                           .attackerOwner = kSecondsSide,
                                           .targetOwner = kHostsSide,
                                           .attackerCell = from,
                                           .targetCell = target.GetObjectCell()}),
                 kSecondMachine});
  };
  const Cell at = secondsUnit.GetObjectCell();
  EXPECT_TRUE(attack(hostsNearUnit, at));
  // A claimed start may differ a little from the cell known here, because the step that leads
  // there may still be on its way. One row off passes; four rows off, below, does not.
  EXPECT_TRUE(attack(hostsNearUnit, at + Cell{0, 1})) << "a step on, which has not come yet";
  EXPECT_FALSE(attack(hostsUnit, at)) << "across the map";
  EXPECT_FALSE(attack(hostsNearUnit, at + Cell{0, 4})) << "from where it does not stand";
  // One refusal for the target out of reach and one for the false starting cell; the two accepted
  // blows add none.
  EXPECT_EQ(GetRefusedMessageCount(kSecondMachine), 2);
}

// A machine that keeps making claims that it may not make is treated as one that has left: its
// side goes to the computer, and nothing more that it sends is heard.
TEST_F(SenderTable, AMachineThatKeepsSendingRefusedMessagesIsLetGo) {
  // The log needs a real file here, as the test reads it back at the end.
  TheMultiplayerLog() = LogFile("Multiplayer.log");
  TheNetSession().MarkGameInProgress();
  // Runs from 0 up to and including kRefusalLimit, so one message more than the limit is sent. The
  // second machine may not kill any object, whichever id it names.
  for (int id = 0; id <= kRefusalLimit; ++id) {
    ReceiveSessionMessage(Framed(KillOrCaptureMessage{.object = ObjectId{id}}), kSecondMachine);
  }
  // An empty position means that the machine has no seat any more; the host's position 0 would
  // still count as a value.
  EXPECT_FALSE(TheNetSession().GetPositionOf(kSecondMachine));
  EXPECT_TRUE(IsComputerPlayer(kSecondsSide));
  EXPECT_TRUE(hostsUnit.IsObjectAlive());
  // The machine could spend this side's gold before it was let go. Now the order does not reach
  // its handler, and the stock below stays whole.
  EXPECT_FALSE(Runs({Framed(SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 1}}),
                     kSecondMachine}));
  EXPECT_EQ(GetSideSlot(kSecondsSide).stock.gold, 500);

  // Each refusal is logged, up to a limit, and so is the end.
  const std::string log = *ReadTextFile(JoinPath(GetUserFolder(), "Multiplayer.log"));
  // 600 is the number of KillOrCaptureMessage and 11 that of the second machine.
  EXPECT_THAT(log, testing::HasSubstr("Refused message 600 from machine 11: it may not send it"));
  EXPECT_THAT(log, testing::HasSubstr("Machine 11 keeps sending refused messages"));
  // Bounds the whole log, so a flood of refused messages cannot fill it with a line for each.
  EXPECT_LT(std::ranges::count(log, '\n'), 40);
  // Puts an empty log back in place of the file, so later tests do not write to it.
  TheMultiplayerLog() = {};
}

// Another machine takes the host's place only when the link says that it has gone.
TEST_F(SenderTable, TheHostIsNotLetGoForItsRefusals) {
  TheNetSession().MarkGameInProgress();
  // The same number of refusals that cost the second machine its place in the test above.
  for (int i = 0; i <= kRefusalLimit; ++i) {
    ReceiveSessionMessage(
        Framed(SpendResourcesMessage{.side = kSecondsSide, .amounts = {.gold = 1}}), kHostMachine);
  }
  // The host's refusals are counted like any other's; what differs is that passing the limit has
  // no consequence.
  EXPECT_EQ(GetRefusedMessageCount(kHostMachine), kRefusalLimit + 1);
  // The host still holds position 0, and its side has not gone to the computer.
  EXPECT_EQ(TheNetSession().GetPositionOf(kHostMachine), 0);
  EXPECT_FALSE(IsComputerPlayer(kHostsSide));
}

}  // namespace
}  // namespace kv
