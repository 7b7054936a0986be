// What the repair panel offers for a building: its two prices and times.
#pragma once

#include <array>

#include "core/enums.h"
#include "data/resources.h"

namespace kv {

class BuildingLogicObject;

enum class RepairOption { kSlow, kFast };

struct RepairTerms {
  struct Offer {
    ResourceAmounts cost;
    int seconds = 0;
  };
  // What a building without a known type, or without hit points to measure, is offered.
  EnumArray<RepairOption, Offer, 2> offers{
      {{{{.gold = 1000, .metal = 1000, .crystal = 1000, .stone = 1000}, 120},
        {{.gold = 2000, .metal = 2000, .crystal = 2000, .stone = 2000}, 60}}}};
  bool computed = false;  // From the building's own type and damage.

  Offer& operator[](RepairOption option) { return offers[option]; }
  const Offer& operator[](RepairOption option) const { return offers[option]; }
};

RepairTerms ComputeRepairCosts(const BuildingLogicObject& building);
int GetRepairSecondsLeft(const BuildingLogicObject& building);

}  // namespace kv
