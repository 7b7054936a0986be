// The game's heap, for libraries and pools that want raw blocks, and the budgets of its caches.
// It sits on the C allocator, so that sanitizers see every block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

// Null means out of memory.
void* AllocateHeapBlock(std::size_t bytes);
void* AllocateGameMemory(std::size_t bytes);  // Compacts the heap and tries once more.
void* AllocateZeroedGameMemory(std::size_t bytes);
void* ReallocateHeapBlock(void* block, std::size_t bytes);
void FreeGameMemory(void* block);

// In bytes, each capped to what 32 signed bits hold.
struct MemoryStatusRecord {
  int loadPercent = 0;
  std::int32_t totalPhysical = 0;
  std::int32_t availablePhysical = 0;
  std::int32_t totalPageFile = 0;
  std::int32_t availablePageFile = 0;
};

MemoryStatusRecord ReadMemoryStatus();

// In bytes.
struct MemoryBudget {
  std::int32_t displayCacheInMenus = 18'000'000;
  std::int32_t displayCacheInBattle = 9'000'000;
  std::int32_t terrainCache = 0;
  std::int32_t spriteImages = 0;  // Whatever remains, but never below a working least.
};

void ComputeMemoryBudget();
const MemoryBudget& TheMemoryBudget();

}  // namespace kv
