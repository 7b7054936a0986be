// Facts about the machine that the game runs on.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace kv {

using ProcessorRegisters = std::array<std::uint32_t, 4>;

struct MachineFacts {
  // The answers of the processor's identification instruction, by leaf. Empty when it has none.
  std::map<std::uint32_t, ProcessorRegisters> processorLeaves;
  double processorMhz = 0;  // 0 when it cannot be measured.
  std::uint64_t totalMemory = 0;
  std::uint64_t freeMemory = 0;
  std::uint64_t totalSwap = 0;
  std::uint64_t freeSwap = 0;
  std::string systemName;
};

MachineFacts ProbeMachine();

}  // namespace kv
