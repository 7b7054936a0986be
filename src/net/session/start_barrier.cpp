#include "net/session/start_barrier.h"

#include <array>

namespace kv {
namespace {

struct StagesReached {
  bool loaded = false;
  bool retinue = false;
  bool go = false;
};

struct StartBarrier {
  std::array<StagesReached, kSideCount> sides{};
  bool waitScreenOpen = false;
};

StartBarrier barrier;

}  // namespace

void ResetStartBarrier() { barrier.sides = {}; }

bool IsWaitScreenOpen() { return barrier.waitScreenOpen; }

}  // namespace kv
