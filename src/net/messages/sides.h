// Messages about a whole side: its resources, its hero, its score and its fate.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/fixed_text.h"
#include "data/resources.h"
#include "heroes/player_hero_row.h"
#include "net/messages/wire_fields.h"
#include "scenario/side_slot.h"

namespace kv {

template <MessageId Id>
struct ResourceChangeMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 10;

  PlayerId side = 0;
  ResourceAmounts amounts;

  bool IsValid() const { return IsPlayer(side); }
  constexpr void Fields(auto& io) { io(wire::Short(side), InCounterOrder<>{amounts}); }
};
using GainResourcesMessage = ResourceChangeMessage<MessageId::kGainResources>;
using SpendResourcesMessage = ResourceChangeMessage<MessageId::kSpendResources>;
static_assert(HasStoredSize<GainResourcesMessage>());

// A gift, which only the receiver's machine adds to a stock.
// The amounts that a side may give another at once: the tribute panel offers no others.
inline constexpr std::array kTributeAmounts{50, 100, 200, 300, 400, 500};

struct TributeMessage {
  static constexpr MessageId kId = MessageId::kTribute;
  static constexpr std::size_t kStoredSize = 6;

  int counter = 0;  // Which resource: an index into kResourcesInCounterOrder.
  int amount = 0;
  PlayerId receiver = 0;

  bool IsValid() const {
    return counter >= 0 && counter < kResourceCount && IsPlayer(receiver) &&
           std::ranges::find(kTributeAmounts, amount) != kTributeAmounts.end();
  }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(counter), Short(amount), Short(receiver));
  }
};
static_assert(HasStoredSize<TributeMessage>());

// A side's whole stock, repeated by the machine that runs it.
struct PlayerResourcesMessage {
  static constexpr MessageId kId = MessageId::kPlayerResources;
  static constexpr std::size_t kStoredSize = 9;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  PlayerId side = 0;
  ResourceAmounts stock;

  bool IsValid() const { return IsPlayer(side); }
  constexpr void Fields(auto& io) { io(wire::Byte(side), InCounterOrder<>{stock}); }
};
static_assert(HasStoredSize<PlayerResourcesMessage>());

// What a side has gained or spent in the last few seconds, for the statistics.
struct ResourceStatsMessage {
  static constexpr MessageId kId = MessageId::kResourceStats;
  static constexpr std::size_t kStoredSize = 12;

  ResourceAmounts amounts;
  PlayerId side = 0;
  bool gained = false;

  bool IsValid() const { return IsPlayer(side); }
  constexpr void Fields(auto& io) { io(amounts, wire::Short(side), gained, Padding<1>()); }
};
static_assert(HasStoredSize<ResourceStatsMessage>());

// The scores and the countdown as the host sees them.
struct PlayerStatsMessage {
  static constexpr MessageId kId = MessageId::kPlayerStats;
  static constexpr std::size_t kStoredSize = 81;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  using PerSide = std::array<std::int16_t, kSideCount>;

  PerSide unitsKilled{};
  PerSide buildingsRazed{};
  PerSide dragonsKilled{};
  PerSide titansKilled{};
  PerSide heroesKilled{};
  PerSide spellsCast{};
  bool countdownRunning = false;
  int countdownLimit = 0;  // In milliseconds.
  int countdownElapsed = 0;

  constexpr void Fields(auto& io) {
    io(unitsKilled, buildingsRazed, dragonsKilled, titansKilled, heroesKilled, spellsCast);
    io(At<72>(), countdownRunning, countdownLimit, countdownElapsed);
  }
};
static_assert(HasStoredSize<PlayerStatsMessage>());

// Takes effect even while the battle loads.
struct PlayerNameMessage {
  static constexpr MessageId kId = MessageId::kPlayerName;
  static constexpr std::size_t kStoredSize = 24;

  FixedText<20> name;
  PlayerId side = 0;
  bool computerHero = false;

  bool IsValid() const { return IsPlayer(side); }
  constexpr void Fields(auto& io) { io(name, wire::Short(side), wire::Short(computerHero)); }
};
static_assert(HasStoredSize<PlayerNameMessage>());

// A hero's level, attributes and skills have changed.
struct PlayerSummaryMessage {
  static constexpr MessageId kId = MessageId::kPlayerSummary;
  static constexpr std::size_t kStoredSize = 32;

  PlayerId side = 0;
  HeroAttributes attributes{};
  std::array<int, kHeroSkillCount> skillLevels{};
  int level = 0;

  bool IsValid() const { return IsPlayer(side) && level >= 0; }
  constexpr void Fields(auto& io) {
    io(wire::Short(side), wire::Short(attributes), wire::Short(skillLevels), wire::Short(level));
  }
};
static_assert(HasStoredSize<PlayerSummaryMessage>());

struct SideEndMessage {
  static constexpr MessageId kId = MessageId::kSideEnd;
  static constexpr std::size_t kStoredSize = 3;

  PlayerId side = 0;
  bool won = false;

  // The neutral owner neither wins nor loses, and has no score box to take down.
  bool IsValid() const { return IsSide(side); }
  constexpr void Fields(auto& io) { io(wire::Short(side), won); }
};
static_assert(HasStoredSize<SideEndMessage>());

struct ResignMessage {
  static constexpr MessageId kId = MessageId::kResign;
  static constexpr std::size_t kStoredSize = 2;

  PlayerId side = 0;

  bool IsValid() const { return IsSide(side); }
  constexpr void Fields(auto& io) { io(wire::Short(side)); }
};
static_assert(HasStoredSize<ResignMessage>());

struct ComputerLevelMessage {
  static constexpr MessageId kId = MessageId::kComputerLevel;
  static constexpr std::size_t kStoredSize = 4;

  PlayerId side = 0;
  int level = 0;

  bool IsValid() const { return IsPlayer(side) && IsComputerLevel(level); }
  constexpr void Fields(auto& io) { io(wire::Short(side), wire::Short(level)); }
};
static_assert(HasStoredSize<ComputerLevelMessage>());

struct ScoreBoxMessage {
  static constexpr MessageId kId = MessageId::kScoreBox;
  static constexpr std::size_t kStoredSize = 6;

  enum class Operation : std::int16_t { kHide, kShow, kAdd, kSet };

  PlayerId side = 0;
  Operation operation = Operation::kHide;
  int value = 0;

  bool IsValid() const {
    return IsSide(side) && operation >= Operation::kHide && operation <= Operation::kSet;
  }
  constexpr void Fields(auto& io) { io(wire::Short(side), operation, wire::Short(value)); }
};
static_assert(HasStoredSize<ScoreBoxMessage>());

}  // namespace kv
