/*
 * Gathers processor, memory and system facts into one record. A probe that fails leaves its fields
 * at their defaults, and without the cpuid instruction the processor part is skipped.
 */
#include "platform/machine.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define KV_HAS_CPUID 1
#endif

namespace kv {
namespace {

#ifdef KV_HAS_CPUID
// The steady clock counts nanoseconds, so a few milliseconds give the speed to four digits.
double MeasureProcessorMhz() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::uint64_t startCycles = __builtin_ia32_rdtsc();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::uint64_t cycles = __builtin_ia32_rdtsc() - startCycles;
  // The sleep may last longer than asked, so the real elapsed time is the divisor. Cycles per
  // microsecond are megahertz: 15,000,000 cycles in 5,000 microseconds give 3000.
  const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
  return static_cast<double>(cycles) / elapsed.count();
}

void ProbeProcessor(MachineFacts& facts) {
  constexpr std::uint32_t kExtended = 0x80000000;
  for (const std::uint32_t leaf :
       {0u, 1u, 2u, kExtended + 1, kExtended + 2, kExtended + 3, kExtended + 4}) {
    ProcessorRegisters answer{};
    // A leaf that the processor doesn't support gets no entry, rather than one of zeros.
    if (__get_cpuid(leaf, &answer[0], &answer[1], &answer[2], &answer[3])) {
      facts.processorLeaves[leaf] = answer;
    }
  }
  facts.processorMhz = MeasureProcessorMhz();
}
#else
void ProbeProcessor(MachineFacts&) {}
#endif

}  // namespace

MachineFacts ProbeMachine() {
  MachineFacts facts;
  ProbeProcessor(facts);
  if (struct sysinfo memory{}; sysinfo(&memory) == 0) {
    // The counts are in units of this size. Widening it to 64 bits first keeps the product from
    // overflowing where long has 32 bits.
    const std::uint64_t unit = memory.mem_unit;
    facts.totalMemory = memory.totalram * unit;
    facts.freeMemory = memory.freeram * unit;
    facts.totalSwap = memory.totalswap * unit;
    facts.freeSwap = memory.freeswap * unit;
  }
  if (utsname system{}; uname(&system) == 0) {
    facts.systemName = std::string(system.sysname) + " " + system.release;
  }
  return facts;
}

}  // namespace kv
