// The local side's income comes in instalments, so that its counters climb smoothly.
#pragma once

#include "data/resources.h"

namespace kv {

inline constexpr int kIncomePeriod = 4000;  // In game milliseconds.

// Spreads an amount over the period that begins at `start`. The instalments add up to it exactly.
class IncomeSchedule {
 public:
  IncomeSchedule(const ResourceAmounts& total, int start) : total_(total), start_(start) {}

  // What has fallen due since the last call.
  ResourceAmounts TakeDue(int now);
  ResourceAmounts Unpaid() const;

 private:
  ResourceAmounts UnpaidUpTo(int instalments) const;

  ResourceAmounts total_;
  int start_;
  int paid_ = 0;
};

}  // namespace kv
