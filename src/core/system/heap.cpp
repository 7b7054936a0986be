/*
 * Wraps the C allocator and divides the machine's memory between the terrain and sprite caches.
 * ComputeMemoryBudget works from the total that ReadMemoryStatus reports and leaves its result in
 * one shared budget, which TheMemoryBudget hands out; until it has run, both of those shares are
 * zero.
 */
#include "core/system/heap.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "platform/platform.h"

namespace kv {
namespace {

constexpr std::int32_t kMebibyte = 1 << 20;
constexpr std::int32_t kFixedReserves = 4'000'000 + 15'000'000;

struct TerrainCacheBand {
  int spareMebibytes;  // The least that must be spare.
  int cacheMebibytes;
};

constexpr int kSmallestTerrainCache = 8;
// What is left for sprite sheets can come out below nothing on a small machine, and a bank with
// no room loads no sheet at all; it always gets at least this much.
constexpr std::int32_t kLeastSpriteImages = 8 * kMebibyte;
constexpr auto kTerrainCacheBands =
    std::to_array<TerrainCacheBand>({{16, 12}, {24, 14}, {32, 16}, {50, 24}, {100, 30}, {200, 40}});

MemoryBudget memoryBudget;

std::int32_t Capped(std::uint64_t bytes) {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(bytes, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void* AllocateHeapBlock(std::size_t bytes) { return std::malloc(bytes); }

void* AllocateGameMemory(std::size_t bytes) {
  if (void* const block = AllocateHeapBlock(bytes)) return block;
  // Hands free heap memory back to the system, which may make room for the second attempt.
  malloc_trim(0);
  return AllocateHeapBlock(bytes);
}

void* AllocateZeroedGameMemory(std::size_t bytes) { return std::calloc(1, bytes); }

void* ReallocateHeapBlock(void* block, std::size_t bytes) { return std::realloc(block, bytes); }

void FreeGameMemory(void* block) { std::free(block); }

MemoryStatusRecord ReadMemoryStatus() {
  const MachineFacts& machine = ThePlatform().Machine();
  const std::uint64_t used = machine.totalMemory - machine.freeMemory;
  // The divisor is at least 1, because a reported total of zero would otherwise divide by zero.
  return {static_cast<int>(used * 100 / std::max<std::uint64_t>(machine.totalMemory, 1)),
          Capped(machine.totalMemory), Capped(machine.freeMemory), Capped(machine.totalSwap),
          Capped(machine.freeSwap)};
}

void ComputeMemoryBudget() {
  // With 128 MiB, 134,217,728 less 9,000,000 and 19,000,000 leaves 106,217,728 bytes, or 101 whole
  // MiB. That reaches the band of 100, so terrain gets 30 MiB and sprites the other 74,760,448
  // bytes.
  const std::int32_t spare =
      ReadMemoryStatus().totalPhysical - memoryBudget.displayCacheInBattle - kFixedReserves;
  int cacheMebibytes = kSmallestTerrainCache;
  // The last band reached wins, so the rows must stay in ascending order; below 16 MiB the
  // smallest cache stands.
  for (const TerrainCacheBand& band : kTerrainCacheBands) {
    if (spare / kMebibyte >= band.spareMebibytes) cacheMebibytes = band.cacheMebibytes;
  }
  memoryBudget.terrainCache = cacheMebibytes * kMebibyte;
  memoryBudget.spriteImages = std::max(spare - memoryBudget.terrainCache, kLeastSpriteImages);
}

const MemoryBudget& TheMemoryBudget() { return memoryBudget; }

}  // namespace kv
