/*
 * Writes a unit to a file and reads it back into a fresh one, to show which state survives, which
 * is dropped on purpose and which bytes make a load fail. WriteBody checks the chunk header and
 * returns the bytes of the body, leaving the shared file open just behind them. ReadBody puts such
 * bytes, changed or not, into a second file and loads a unit from there. The order queue is not
 * part of the body but a chunk that follows it, so a full round trip has to read it separately and
 * afterwards.
 */
#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "support/bare_world.h"
#include "support/full_disk.h"
#include "world/units/unit_save.h"

namespace kv {
namespace {

class UnitSave : public testing::Test {
 protected:
  // The unit's record as the file holds it: the header is read, and the body follows.
  Bytes WriteBody(const UnitLogicObject& unit) {
    // Each call runs only if the one before it succeeded. The close belongs to the chain, since a
    // failed write can also show in its result.
    EXPECT_TRUE(file.OpenBinaryFile("unit.bin", FileMode::kReplace) && unit.WriteSaveRecord(file) &&
                file.CloseBinaryFile());
    EXPECT_TRUE(file.OpenBinaryFile("unit.bin", FileMode::kRead));
    const std::optional<ChunkHeader> header = ReadChunkHeader(file);
    EXPECT_EQ(header->tag, kUnitSaveTag);
    // The length is written out as a number instead of being taken from the size constant, so a
    // change to the layout of the record fails here even if the constant changes with it.
    EXPECT_EQ(header->length, 364u);
    Bytes body(kUnitSaveRecordSize);
    EXPECT_EQ(file.ReadBinaryFile(body), body.size());
    return body;
  }

  // Reads a body, perhaps altered, from a file of its own.
  bool ReadBody(UnitLogicObject& unit, const Bytes& body) {
    // A handle and a file name of its own keep the shared file at its place behind the body, where
    // the order queue is still to be read.
    BinaryFile altered;
    EXPECT_TRUE(altered.OpenBinaryFile("body.bin", FileMode::kReplace) &&
                altered.WriteBinaryFile(body) == body.size() && altered.CloseBinaryFile() &&
                altered.OpenBinaryFile("body.bin", FileMode::kRead));
    return ReadUnitSaveRecord(unit, altered);
  }

  BareWorld world;
  BinaryFile file;
};

TEST_F(UnitSave, ARoundTripKeepsWhatItCarriesAndDropsWhatMustNotLast) {
  // The fields below get values that stand out from a new unit's, so that one which is skipped or
  // read from the wrong place shows up as a mismatch after the load.
  auto& unit = world.Add<UnitLogicObject>({5, 5, 1, 1}, 1);
  unit.SetObjectState(ObjectState::kBusy);
  unit.behaviourMode = 3;
  unit.pendingHit.hitPoints = 17;
  // The end time needs more than 16 bits: cut down to them, 90,000 would come back as 24,464.
  unit.conversion = {.running = true, .radius = 4, .end = 90'000, .start = 45'000};
  // The negative level makes sure that the sign survives the trip.
  unit.cast = {.casting = true,
               .spell = SpellId{12},
               .level = -2,
               .target = {.value = 2003, .cell = {7, 8}, .extra = 5}};
  unit.command = {.active = true, .strength = 6, .hold = 9};
  unit.mana = {.current = 40, .maximum = 75, .nextGainTime = 1234, .lastKillTime = 999};
  unit.conditionTime = 300;  // More than the byte holds.
  unit.record.conditions = UnitCondition::kAwe;
  unit.ailments = {.diseaseLevel = 3, .diseased = true, .diseaseEnd = 70'000};
  unit.statusFlags = {ArmyFlag::kOrc, ArmyFlag::kFlying};
  unit.retinue = {.member = true, .index = 4};
  unit.attachedEffect = {.active = true,
                         .kind = DisablingKind::kBlazing,
                         .strength = 8,
                         .savedProfile = 2,
                         .nextTick = 11,
                         .interval = 500,
                         .end = 6000};
  // An armour of 200 would come back as -56 if it were read as a signed byte.
  unit.spellModifier = {.active = true, .speed = 3, .armour = 200, .resistance = 7, .end = 8000};
  unit.transformation = {.capable = true, .active = true, .end = 120'000};
  unit.silence = {.start = 100, .end = 5000};
  unit.cargo = {.passengers = {ObjectId{2010}, ObjectId{2011}}, .livestockTime = 77};
  // The empty places are compared as well, so kNoObject must be kept in its position and not be
  // squeezed out.
  unit.merge.members = {ObjectId{2001}, ObjectId{2002}, kNoObject, kNoObject};
  unit.actions.current = {.kind = PendingActionKind::kAttack,
                          .attack = {.damage = 12, .damageType = DamageType::kFire, .range = 5},
                          .target = ObjectId{3},
                          .targetCell = {9, 9}};
  unit.home = {20, 21};
  unit.aiState = {.profile = 2, .lastAction = 5, .designatedTarget = ObjectId{4000}};
  unit.autoTarget = {.id = ObjectId{77}, .owner = 0, .priority = 3, .wasHit = true};
  unit.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {30, 31}});
  unit.orders.AppendOrder({.kind = OrderKind::kAttack, .targetId = ObjectId{3}});

  const Bytes body = WriteBody(unit);
  // WriteBody has to come first, as it leaves the file at the end of the body, where the queue's
  // chunk begins. The queue is then loaded into the same unit as the body.
  ASSERT_TRUE(EnterChunk(file, OrderQueue::kTag));
  UnitLogicObject loaded;
  ASSERT_TRUE(ReadBody(loaded, body));
  ASSERT_TRUE(loaded.orders.LoadOrderQueue(file));

  EXPECT_EQ(loaded.GetObjectId(), unit.GetObjectId());
  EXPECT_EQ(loaded.GetObjectState(), ObjectState::kBusy);
  EXPECT_EQ(loaded.behaviourMode, 3);
  EXPECT_EQ(loaded.pendingHit.hitPoints, 17);
  EXPECT_EQ(loaded.conversion.end, 90'000);
  EXPECT_EQ(loaded.conversion.radius, 4);
  EXPECT_EQ(loaded.cast.spell, SpellId{12});
  EXPECT_EQ(loaded.cast.level, -2);
  EXPECT_EQ(loaded.cast.target.value, 2003);
  EXPECT_EQ(loaded.cast.target.cell, (Cell{7, 8}));
  EXPECT_EQ(loaded.command.hold, 9);
  EXPECT_EQ(loaded.mana.current, 40);
  EXPECT_EQ(loaded.mana.maximum, 75);
  EXPECT_EQ(loaded.mana.lastKillTime, 999);
  // A value too large for its byte is held at the limit: 300 is stored as 255, where plain
  // truncation would have left 44.
  EXPECT_EQ(loaded.conditionTime, 255);
  EXPECT_EQ(loaded.ailments.diseaseEnd, 70'000);
  EXPECT_TRUE(loaded.ailments.diseased);
  EXPECT_EQ(loaded.statusFlags, unit.statusFlags);
  EXPECT_EQ(loaded.retinue.index, 4);
  EXPECT_EQ(loaded.attachedEffect.kind, DisablingKind::kBlazing);
  EXPECT_EQ(loaded.attachedEffect.end, 6000);
  EXPECT_EQ(loaded.spellModifier.armour, 200);
  EXPECT_TRUE(loaded.transformation.active);
  EXPECT_EQ(loaded.transformation.end, 120'000);
  EXPECT_EQ(loaded.cargo.passengers, unit.cargo.passengers);
  EXPECT_EQ(loaded.cargo.livestockTime, 77);
  EXPECT_EQ(loaded.merge.members, unit.merge.members);
  EXPECT_EQ(loaded.actions.current.attack, unit.actions.current.attack);
  EXPECT_EQ(loaded.actions.current.targetCell, (Cell{9, 9}));
  EXPECT_EQ(loaded.home, (Cell{20, 21}));
  EXPECT_EQ(loaded.aiState.designatedTarget, ObjectId{4000});
  EXPECT_EQ(loaded.aiState.lastAction, 5);
  ASSERT_EQ(loaded.orders.Count(), 2);
  EXPECT_EQ(loaded.orders.GetOrderQueueHead()->cell, (Cell{30, 31}));
  EXPECT_EQ(loaded.orders.GetOrderQueueTail()->kind, OrderKind::kAttack);

  // A silence does not outlast a load, and the reaction state is the new unit's own.
  EXPECT_EQ(loaded.silence.end, 0);
  EXPECT_EQ(loaded.autoTarget.id, kNoObject);
  EXPECT_FALSE(loaded.autoTarget.wasHit);
}

// The file has one count for both kinds of cargo. After loading, the 5 must come back as livestock
// and must not be taken for five passengers whose ids would then be read.
TEST_F(UnitSave, GatheredLivestockSharesThePassengerCount) {
  auto& herder = world.Add<UnitLogicObject>({5, 5, 1, 1}, 0);
  herder.cargo.livestock = 5;
  UnitLogicObject loaded;
  ASSERT_TRUE(ReadBody(loaded, WriteBody(herder)));
  EXPECT_EQ(loaded.cargo.livestock, 5);
  EXPECT_TRUE(loaded.cargo.passengers.empty());
}

TEST_F(UnitSave, ABodyThatCannotBeWrittenIsReported) {
  auto& unit = world.Add<UnitLogicObject>({5, 5, 1, 1}, 0);
  ASSERT_TRUE(file.OpenBinaryFile("unit.bin", FileMode::kReplace));
  {
    // WriteBody is not used here, because it expects each step to succeed. With 100 bytes of room
    // the 364 of the body cannot fit, and the write has to say so.
    const FullDisk disk(100);  // Room for the header, not for the body.
    EXPECT_FALSE(unit.WriteSaveRecord(file));
  }
  // The limit is gone by now, yet the close still reports failure, so a file that lost data
  // earlier cannot pass for complete.
  EXPECT_FALSE(file.CloseBinaryFile());
}

TEST_F(UnitSave, AWaitingUnitWaitsAgain) {
  auto& unit = world.Add<UnitLogicObject>({5, 5, 1, 1}, 0);
  // The wait is set by hand, so this unit never enters the waiting list and needs no removal. Its
  // current step is not a wait either; the loaded unit gets that step because loading starts the
  // wait anew.
  unit.wait = {.waiting = true, .counter = 4};
  const Bytes body = WriteBody(unit);
  UnitLogicObject loaded;
  ASSERT_TRUE(ReadBody(loaded, body));
  EXPECT_TRUE(loaded.wait.waiting);
  EXPECT_EQ(loaded.wait.counter, 4);
  EXPECT_EQ(loaded.currentStep.kind, OrderKind::kWait);
  // Loading has put this local unit on the manager's waiting list. It must come off before it goes
  // out of scope, or the list would keep a pointer to a destroyed object.
  TheObjectManager().RemoveWaitingUnit(loaded);
}

TEST_F(UnitSave, ReservedBytesAreIgnoredAndImpossibleValuesRefused) {
  auto& unit = world.Add<UnitLogicObject>({5, 5, 1, 1}, 0);
  unit.behaviourMode = 2;
  const Bytes body = WriteBody(unit);

  Bytes reserved = body;
  // Offsets count from the start of the body, without the header. The behaviour mode is checked
  // afterwards to show that fields among the filled bytes still read correctly.
  for (const int offset : {5, 12, 20, 108, 188, 326}) reserved[offset] = 0xA5;
  UnitLogicObject loaded;
  ASSERT_TRUE(ReadBody(loaded, reserved));
  EXPECT_EQ(loaded.behaviourMode, 2);

  struct Corruption {
    int offset;
    std::uint8_t value;
  };
  for (const Corruption& corruption : {
           Corruption{0, 0xFF},    // An id below every player's range,
           Corruption{6, 0x07},    // a state that no object can be in,
           Corruption{14, 0x09},   // a behaviour that does not exist,
           Corruption{124, 0x30},  // a kind of burning that does not exist,
           Corruption{305, 0x7F},  // a passenger far beyond the registry,
           Corruption{332, 0x09},  // the owner of a sound's target,
           Corruption{216, 0x40},  // and a pending action of no kind.
       }) {
    // Each round starts from the good body and loads into a new unit, so a refusal can be put down
    // to the one value that was changed.
    Bytes broken = body;
    broken[corruption.offset] = corruption.value;
    // The id takes four bytes, and all of them must be 0xFF to make it -1; the table sets only the
    // first.
    if (corruption.offset == 0) broken[1] = broken[2] = broken[3] = 0xFF;  // -1.
    UnitLogicObject refused;
    EXPECT_FALSE(ReadBody(refused, broken)) << "offset " << corruption.offset;
  }

  // Cut at 300 bytes, the body ends before offsets that were altered above, such as 332. A read
  // that runs short must be refused, not accepted with the rest left at defaults.
  Bytes shortBody(body.begin(), body.begin() + 300);
  UnitLogicObject truncated;
  EXPECT_FALSE(ReadBody(truncated, shortBody));
}

}  // namespace
}  // namespace kv
