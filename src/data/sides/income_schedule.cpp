/*
 * Splits an income into 16 instalments, 250 game milliseconds apart, and tells how much has come
 * due or is still unpaid.
 */
#include "data/sides/income_schedule.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int kInstalments = 16;
constexpr int kInstalmentInterval = kIncomePeriod / kInstalments;

}  // namespace

ResourceAmounts IncomeSchedule::TakeDue(int now) {
  // With paid_ as the lower bound, an earlier clock cannot take instalments back.
  const int due = std::clamp((now - start_) / kInstalmentInterval, paid_, kInstalments);
  const ResourceAmounts amounts = UnpaidUpTo(due);
  paid_ = due;
  return amounts;
}

ResourceAmounts IncomeSchedule::Unpaid() const { return UnpaidUpTo(kInstalments); }

ResourceAmounts IncomeSchedule::UnpaidUpTo(int instalments) const {
  ResourceAmounts amounts;
  for (const Resource resource : kAllResources) {
    // Each payout is the difference of two rounded running sums, so no remainder is lost: a total
    // of 20 gives sums of 1, 2, 3 and 5, hence payments of 1, 1, 1 and 2.
    const auto sumOfFirst = [&](int count) { return count * total_[resource] / kInstalments; };
    amounts[resource] = ToResourceAmount(sumOfFirst(instalments) - sumOfFirst(paid_));
  }
  return amounts;
}

}  // namespace kv
