// The four resources, and amounts of them: stocks, caps, costs, income and rewards.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/enums.h"
#include "core/stored_record.h"

namespace kv {

// In the order in which files store them.
enum class Resource : std::int32_t { kGold, kMetal, kCrystal, kStone };

inline constexpr int kResourceCount = 4;
inline constexpr auto kAllResources = AllOf<Resource, kResourceCount>();

// The counters on screen, and the messages that carry a stock, put stone before crystal.
inline constexpr std::array kResourcesInCounterOrder{Resource::kGold, Resource::kMetal,
                                                     Resource::kStone, Resource::kCrystal};

// Amounts are 16 bits wide. One that does not fit stops at the limit.
constexpr std::int16_t ToResourceAmount(int amount) {
  return static_cast<std::int16_t>(std::clamp(amount, INT16_MIN, INT16_MAX));
}

struct ResourceAmounts {
  static constexpr std::size_t kStoredSize = 8;

  std::int16_t gold = 0;
  std::int16_t metal = 0;
  std::int16_t crystal = 0;
  std::int16_t stone = 0;

  constexpr std::int16_t& operator[](Resource resource) { return this->*FieldOf(resource); }
  constexpr std::int16_t operator[](Resource resource) const { return this->*FieldOf(resource); }

  // Whether there is at least the price of every resource.
  constexpr bool Covers(const ResourceAmounts& price) const {
    return gold >= price.gold && metal >= price.metal && crystal >= price.crystal &&
           stone >= price.stone;
  }

  constexpr ResourceAmounts& operator+=(const ResourceAmounts& more) {
    for (const Resource resource : kAllResources) {
      (*this)[resource] = ToResourceAmount((*this)[resource] + more[resource]);
    }
    return *this;
  }

  constexpr bool operator==(const ResourceAmounts&) const = default;
  constexpr void Fields(auto& io) { io(gold, metal, crystal, stone); }

 private:
  static constexpr std::int16_t ResourceAmounts::*FieldOf(Resource resource) {
    constexpr std::array kFields{&ResourceAmounts::gold, &ResourceAmounts::metal,
                                 &ResourceAmounts::crystal, &ResourceAmounts::stone};
    return kFields[static_cast<std::size_t>(resource)];
  }
};
static_assert(HasStoredSize<ResourceAmounts>());

// For field lists: the amounts in the counters' order, each as a `Stored`.
template <class Stored = std::int16_t>
struct InCounterOrder {
  ResourceAmounts& amounts;

  constexpr void Fields(auto& io) const {
    for (const Resource resource : kResourcesInCounterOrder) io(As<Stored>(amounts[resource]));
  }
};

}  // namespace kv
