/*
 * Pins how battle messages are packed into bytes and which field values they accept. The packing
 * tests compare a message's bytes with a literal list, through Stored for the bare record or
 * FrameMessage for the record behind its two-byte id. The rule tests ask IsValid about messages
 * that leave the fields not under test at their defaults. Nothing is sent, so no network or battle
 * is set up.
 */
#include <gtest/gtest.h>

#include "heroes/spells/spell_cast.h"
#include "net/messages/buildings.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/messages/garrisons.h"
#include "net/messages/items.h"
#include "net/messages/sides.h"
#include "net/messages/transformations.h"
#include "net/messages/triggers.h"
#include "net/send.h"

namespace kv {
namespace {

// The stored bytes, after checking that reading and writing them again changes nothing.
template <class Message>
Bytes Stored(const Message& message) {
  // Comparing bytes and not messages lets a clamped amount through: 5000 comes back smaller, yet
  // writes the same bytes again.
  const auto bytes = WriteRecord(message);
  Message copy;
  EXPECT_TRUE(ReadRecord(bytes, copy));
  EXPECT_EQ(WriteRecord(copy), bytes);
  return {bytes.begin(), bytes.end()};
}

TEST(Payloads, AStepTravelsInSevenBytes) {
  const UnitStepMessage step{.owner = 5, .speed = 9, .unit = ObjectId{0x1234}, .cell = {200, 7}};
  // The id 310 is 0x0136, low byte first. Owner 5 takes the lowest three bits of the next byte and
  // speed 9 follows: 5 + (9 << 3) = 0x4D.
  EXPECT_EQ(FrameMessage(step), (std::array<std::uint8_t, 7>{0x36, 1, 0x4D, 0x34, 0x12, 200, 7}));
}

TEST(Payloads, BitFieldsFillTheirWordsFromTheLowestBitAndAmountsSaturate) {
  const AttackStartMessage attack{.attacker = ObjectId{1},
                                  .target = ObjectId{2},
                                  .attackerOwner = 3,
                                  .targetOwner = 6,
                                  .attackerCell = {10, 11},
                                  .targetCell = {12, 255},
                                  .facing = Direction::kNorthWest,
                                  .damage = 5000,
                                  .damageType = DamageType::kFlaming,
                                  .range = 1,
                                  .attackSpeed = 2,
                                  .roll = 100,
                                  .counter = 256,
                                  .hitKind = HitKind::kDeathBlow,
                                  .hitValue = 255};
  // Read low byte first, the opening four bytes are 0x30008001: attacker 1, target 2 << 14 and
  // attacker's owner 3 << 28.
  EXPECT_EQ(Stored(attack), (Bytes{0x01, 0x80, 0x00, 0x30, 0xFF, 0x03, 0x90, 0x05, 10, 11, 12, 255,
                                   0xE4, 0x1F, 0xC1, 0xBD}));
  // The second pair is 0xFFF2: owner 2 at the bottom and twelve set bits above, so 9000 is stored
  // as 4095.
  EXPECT_EQ(Stored(HitPointsMessage{.unit = ObjectId{1}, .owner = 2, .hitPoints = 9000}),
            (Bytes{1, 0, 0xF2, 0xFF, 0, 0, 0, 0}));
  // Building 13999 << 18 gives 0xDABC0000; owner 2 << 14 and unit 1 give the 0x8001 below it.
  EXPECT_EQ(Stored(GarrisonMessage{.unit = ObjectId{1}, .owner = 2, .building = ObjectId{13999}}),
            (Bytes{0x01, 0x80, 0xBC, 0xDA}));
}

TEST(Payloads, StocksPutStoneBeforeCrystalAndCostsDoNot) {
  // Four different amounts make any swap visible. The round trip in Stored would miss one made
  // alike in reading and writing; the literal bytes do not.
  const ResourceAmounts amounts{.gold = 1, .metal = 2, .crystal = 3, .stone = 4};
  EXPECT_EQ(Stored(PlayerResourcesMessage{0, amounts}), (Bytes{0, 1, 0, 2, 0, 4, 0, 3, 0}));
  EXPECT_EQ(Stored(SpendResourcesMessage{0, amounts}), (Bytes{0, 0, 1, 0, 2, 0, 4, 0, 3, 0}));
  EXPECT_EQ(Stored(AddResourcesMessage{0, amounts}), (Bytes{0, 0, 1, 0, 2, 0, 3, 0, 4, 0}));
}

TEST(Payloads, CountsAndIndexesStopAtTheirTables) {
  EXPECT_TRUE((BuildingTransferMessage{.buildings = {.count = 8}}.IsValid()));
  EXPECT_FALSE((BuildingTransferMessage{.buildings = {.count = 9}}.IsValid()));
  EXPECT_FALSE((UngarrisonRequest{.units = {.count = 5}}.IsValid()));
  EXPECT_FALSE((DisembarkRequest{.units = {.count = -1}}.IsValid()));
  EXPECT_FALSE((GroupTransformMessage{.count = 17}.IsValid()));
  EXPECT_FALSE((UnitStepMessage{.owner = 7}.IsValid()));
  EXPECT_FALSE((CreateUnitMessage{.id = ObjectId{kObjectIdCount}}.IsValid()));
  EXPECT_FALSE((UnitCreationRequest{.record = {.owner = 7}}.IsValid()));
  EXPECT_TRUE((PutItemMessage{.slot = 10}.IsValid()));
  // Slot 10 passes outside a chest, but with intoChest even slot 4 is too high.
  EXPECT_FALSE((PutItemMessage{.slot = 4, .container = ObjectId{1}, .intoChest = true}.IsValid()));
  EXPECT_FALSE((PutItemMessage{.heroRow = 7, .writeHeroRow = true}.IsValid()));
  EXPECT_FALSE((EmptySlotMessage{.slot = 11}.IsValid()));
  EXPECT_FALSE((TriggerFlagActionMessage{.trigger = 128}.IsValid()));
  EXPECT_FALSE((TextBoxMessage{.reportsClosing = true, .textName = "Intro"}.IsValid()));
}

TEST(Payloads, ASpellRequestIsCheckedByItsKind) {
  using enum SpellRequestKind;
  const auto isValid = [](SpellRequestKind kind, std::int16_t value) {
    return SpellCastRequest{.caster = ObjectId{1}, .kind = kind, .values = {value}}.IsValid();
  };
  // The first pair spells out its type, which the bare braces after it take on.
  for (const auto& [kind, limit] : {std::pair{kSummon, 24}, {kMeteors, 10}, {kMorph, 20}}) {
    EXPECT_TRUE(isValid(kind, limit));
    EXPECT_FALSE(isValid(kind, limit + 1));
    EXPECT_FALSE(isValid(kind, -1));
  }
  // 500 lies far above the three limits, so a heal's value is not held to such a table.
  EXPECT_TRUE(isValid(kHeal, 500));
  EXPECT_FALSE((SpellCastRequest{.targetCount = 25}.IsValid()));
  EXPECT_FALSE((SpellCastRequest{.recordCount = 4}.IsValid()));
}

TEST(Payloads, ATextsNameCannotLeadOutOfItsFolder) {
  EXPECT_TRUE((TextBoxMessage{.textName = "Tutorial1_Intro"}.IsValid()));
  for (const char* name : {"../x", "..\\x", "a/b", "c:x", ".."}) {
    EXPECT_FALSE((TextBoxMessage{.textName = name}.IsValid())) << name;
  }
}

}  // namespace
}  // namespace kv
