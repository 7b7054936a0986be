// Steps, attacks and hits arrive many times a second from every machine, so their way through the
// door and into their handlers takes nothing from the heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "net/dispatch.h"
#include "net/message_stamp.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "world/unit_world.h"
#include "world/units/unit.h"

namespace kv {
namespace {

bool countingAllocations = false;
int allocations = 0;

}  // namespace
}  // namespace kv

// The test binary's own heap entries, which count while a message is being dispatched. Every
// unaligned form is replaced, so that each block goes back the way it came, whichever form the
// library chose to take it with.
namespace {

void* CountedBlock(std::size_t size) noexcept {
  if (kv::countingAllocations) ++kv::allocations;
  return std::malloc(size == 0 ? 1 : size);
}

void* CountedBlockOrAbort(std::size_t size) {
  void* block = CountedBlock(size);
  if (block == nullptr) std::abort();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return CountedBlockOrAbort(size); }
void* operator new[](std::size_t size) { return CountedBlockOrAbort(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedBlock(size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace kv {
namespace {

int AllocationsOfDispatch(const Bytes& message) {
  allocations = 0;
  countingAllocations = true;
  DispatchGameMessage(message, kHostPeer);
  countingAllocations = false;
  return allocations;
}

// Side 1 is another machine's, so its unit's messages are played here as they come.
class MessageAllocations : public UnitWorld {
 protected:
  MessageAllocations() {
    TheNetSession().InitNetSession();
    SetBattleInputMode(BattleInputMode::kPlaying);
  }
  ~MessageAllocations() override { SetBattleInputMode(BattleInputMode::kHeld); }
};

template <GameMessage Message>
Bytes Framed(const Message& message) {
  const auto framed = FrameMessage(message);
  return Bytes(framed.begin(), framed.end());
}

TEST_F(MessageAllocations, AStepAnAttackAndAHitTakeNothingFromTheHeap) {
  UnitLogicObject* walker = Create({10, 10}, 1);
  UnitLogicObject* victim = Create({20, 10}, 0);
  ASSERT_TRUE(walker && victim);
  SetBattleMode(true);
  SetComputerPlayer(1, false);

  struct Case {
    std::string name;
    Bytes message;
  };
  auto step = [&](Cell cell) {
    return Framed(
        UnitStepMessage{.owner = 1, .speed = 31, .unit = walker->GetObjectId(), .cell = cell});
  };
  auto attack = [&] {
    return Framed(AttackStartMessage{.attacker = walker->GetObjectId(),
                                     .target = victim->GetObjectId(),
                                     .attackerOwner = 1,
                                     .targetOwner = 0,
                                     .attackerCell = walker->GetObjectCell(),
                                     .targetCell = victim->GetObjectCell(),
                                     .damage = 2,
                                     .damageType = DamageType::kPiercing,
                                     .range = 8,
                                     .attackSpeed = 20,
                                     .roll = 50});
  };
  // A blow that the victim survives, which its behaviour remembers for a while.
  std::uint32_t stamp = 0;
  auto hit = [&] {
    return Framed(HitMessage{.target = victim->GetObjectId(),
                             .targetOwner = 0,
                             .attackerOwner = 1,
                             .attacker = walker->GetObjectId(),
                             .hitPoints = victim->GetHitPoints(),
                             .damage = 1,
                             .stamp = MessageStamp{++stamp}});
  };
  // The first of each kind may set up what lasts for the whole program.
  DispatchGameMessage(step({11, 10}), kHostPeer);
  DispatchGameMessage(attack(), kHostPeer);
  DispatchGameMessage(hit(), kHostPeer);
  ASSERT_TRUE(GetUnitAiProfileStore().WasRecentlyHit(victim->GetObjectId()));

  const std::vector<Case> cases{
      {"a step while another plays", step({12, 10})},
      {"an attack while a step plays", attack()},
      {"a hit", hit()},
      {"another hit on the same unit", hit()},
      {"a step of an unknown unit",
       Framed(UnitStepMessage{.owner = 1, .speed = 31, .unit = ObjectId{1999}, .cell = {5, 5}})},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(AllocationsOfDispatch(test.message), 0) << test.name;
  }
}

}  // namespace
}  // namespace kv
