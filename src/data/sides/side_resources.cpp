/*
 * Pays income into the players' stocks, takes spending out and collects both for the statistics.
 * TickSideIncome drives the periods: other sides get a period's income at once, while the local
 * side's goes into an IncomeSchedule that later ticks pay out. Gains and spending both pass
 * through ChangeStock, which applies the limits, redraws the local counters and reports what
 * really changed. Reports are gathered per player, and their timer is looked at when a further
 * change arrives.
 */
#include "data/sides/side_resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/game_mode.h"
#include "data/sides/income_schedule.h"
#include "net/authority.h"
#include "net/handlers/buildings.h"
#include "net/handlers/sides.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "platform/platform.h"
#include "scenario/statistics.h"
#include "world/events/pictures.h"
#include "world/objects/player_totals.h"

namespace kv {
namespace {

constexpr int kIncomeStepsPerPeriod = 2;
constexpr int kReportInterval = 5000;  // In real milliseconds.

constexpr ResourceAmounts OfEach(std::int16_t amount) { return {amount, amount, amount, amount}; }

constexpr std::array<std::int16_t, kResourceLevelCount> kStartingAmounts{20, 100, 300, 600, 1000};
constexpr ResourceAmounts kUnlistedStartingStock{100, 50, 50, 50};

struct SideCaps {
  ResourceAmounts amounts = OfEach(1000);
};

struct Economy {
  PerPlayer<SideCaps> caps;
  std::optional<int> nextIncomeTime;
  std::optional<IncomeSchedule> localIncome;
};

struct PendingReport {
  std::optional<ResourceAmounts> gained;
  std::optional<ResourceAmounts> spent;
};

Economy economy;
PerPlayer<PendingReport> pendingReports;
std::optional<std::uint32_t> nextReportTime;

void ChangeStock(PlayerId player, const ResourceAmounts& amounts, bool gained) {
  if (!IsBattlePlaying() || !IsPlayer(player)) return;
  ResourceAmounts& stock = EditSideSlot(player).stock;
  const ResourceAmounts& caps = GetSideResourceCaps(player);
  ResourceAmounts change;
  for (const Resource resource : kResourcesInCounterOrder) {
    if (amounts[resource] == 0) continue;
    const int before = stock[resource];
    const int after = gained ? std::min<int>(before + amounts[resource], caps[resource])
                             : before - amounts[resource];
    stock[resource] = ToResourceAmount(std::max(after, 0));
    // Records what really moved, as a positive amount for spending too: a stock of 30 asked for 50
    // falls to 0 and reports 30.
    change[resource] = ToResourceAmount((stock[resource] - before) * (gained ? 1 : -1));
    if (IsLocalPlayer(player)) RedrawResourceCounter(resource);
  }
  // Limited to players run on this machine, so that a change which several machines make is not
  // reported by each of them.
  if (IsPlayerRunHere(player)) ReportResourceDelta(player, change, gained);
}

// Pays the other sides at once. The local side's income is returned, if it is still in play.
std::optional<ResourceAmounts> RunIncomePeriod() {
  const bool networked = GetGameMode() == GameMode::kMultiplayer;
  std::optional<ResourceAmounts> localIncome;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsSideInPlay(side)) continue;
    // Goes out before this period's income reaches the stock.
    if (networked && IsPlayerRunHere(side)) SendPlayerResourcesMessage(side);
    const PlayerIncome income =
        SumPlayerIncome(side, /*drawOnDeposits=*/true, kIncomeStepsPerPeriod);
    // The new caps must be in place before the income is added, as ChangeStock limits the gain by
    // them.
    economy.caps[side].amounts = income.caps;
    if (IsLocalPlayer(side)) {
      localIncome = income.amounts;
    } else {
      AddSideResources(side, income.amounts);
    }
  }
  // Waits until the loop is done, since summing each side's income draws on the deposits.
  if (networked) BroadcastMineDeposits();
  return localIncome;
}

void ScheduleLocalIncome(ResourceAmounts income, int now) {
  // Ticks are uneven, so a period may begin just before the last one's final instalment is due.
  if (economy.localIncome) income += economy.localIncome->Unpaid();

  const ResourceAmounts& stock = GetSideSlot(GetLocalPlayer()).stock;
  const ResourceAmounts& caps = GetSideResourceCaps(GetLocalPlayer());
  // Cuts the income to the room there is now: a stock of 990 under a cap of 1000 takes 10 out of
  // 25. Spending later in the period does not bring the rest back.
  for (const Resource resource : kAllResources) {
    const int room = caps[resource] - stock[resource];
    if (income[resource] > room) income[resource] = ToResourceAmount(std::max(room, 0));
  }
  economy.localIncome.emplace(income, now);
}

// A handler may change a stock in its turn, so the reports are taken out before the first is sent.
void SendPendingReports() {
  const auto reports = std::exchange(pendingReports, {});
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    const auto& [gained, spent] = reports[player];
    if (gained) SendGameMessage(ResourceStatsMessage{*gained, player, true});
    if (spent) SendGameMessage(ResourceStatsMessage{*spent, player, false});
  }
}

}  // namespace

// With no next income time set, the first tick that follows in a running battle pays a period at
// once. Pending reports are kept apart and are not cleared here.
void ResetSideResourceState() { economy = {}; }

void SetSideStartingResources(PlayerId player) {
  if (!IsPlayer(player)) return;
  const int level = GetSideSlot(player).resourceLevel;
  const bool listed = level >= 0 && level < kResourceLevelCount;
  const ResourceAmounts stock = listed ? OfEach(kStartingAmounts[level]) : kUnlistedStartingStock;
  // Written directly, since ChangeStock does nothing unless the battle is playing.
  EditSideSlot(player).stock = stock;
  for (const Resource resource : kAllResources) {
    AddPlayerStatistic(player, resource, /*received=*/true, stock[resource]);
  }
}

const ResourceAmounts& GetSideResourceCaps(PlayerId player) { return economy.caps[player].amounts; }

void TickSideIncome(int now) {
  if (!IsBattlePlaying()) return;
  if (economy.localIncome) AddSideResources(GetLocalPlayer(), economy.localIncome->TakeDue(now));

  std::optional<ResourceAmounts> earned;
  // Catches up after a late tick: with the next period at 4000 and now at 9000, it runs two and
  // leaves 12000. Their income is added up and scheduled once, because a new schedule replaces the
  // old one.
  while (!economy.nextIncomeTime || *economy.nextIncomeTime < now) {
    economy.nextIncomeTime = economy.nextIncomeTime.value_or(now) + kIncomePeriod;
    if (const auto income = RunIncomePeriod())
      earned = earned.value_or(ResourceAmounts{}) += *income;
  }
  if (earned) ScheduleLocalIncome(*earned, now);
}

void AddSideResources(PlayerId player, const ResourceAmounts& amounts) {
  ChangeStock(player, amounts, /*gained=*/true);
}

void SpendSideResources(PlayerId player, const ResourceAmounts& amounts) {
  ChangeStock(player, amounts, /*gained=*/false);
}

// The amounts not named stay 0, and ChangeStock skips those.
void SpendSideGold(PlayerId player, int amount) {
  SpendSideResources(player, {.gold = ToResourceAmount(amount)});
}

void SpendSideMetal(PlayerId player, int amount) {
  SpendSideResources(player, {.metal = ToResourceAmount(amount)});
}

void SpendSideCrystal(PlayerId player, int amount) {
  SpendSideResources(player, {.crystal = ToResourceAmount(amount)});
}

void SpendSideStone(PlayerId player, int amount) {
  SpendSideResources(player, {.stone = ToResourceAmount(amount)});
}

void ReportResourceDelta(PlayerId player, const ResourceAmounts& change, bool gained) {
  if (!IsPlayer(player)) return;
  auto& pending = gained ? pendingReports[player].gained : pendingReports[player].spent;
  if (!pending) pending.emplace();
  *pending += change;

  const std::uint32_t now = ThePlatform().Milliseconds();
  // The signed difference keeps the test right when the unsigned millisecond counter wraps round.
  const bool due = nextReportTime && static_cast<std::int32_t>(now - *nextReportTime) >= 0;
  // The first change merely starts the timer. When it is due, the next time is set before sending,
  // so a handler that reports a change in its turn does not set off a second round.
  if (due || !nextReportTime) nextReportTime = now + kReportInterval;
  if (due) SendPendingReports();
}

// Without the old timer, the next change starts a fresh wait of five seconds.
void ResetResourceDeltaReports(bool keepTimer) {
  pendingReports = {};
  if (!keepTimer) nextReportTime.reset();
}

}  // namespace kv
