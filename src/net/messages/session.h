// Messages about the session itself: who is in it, and when its battle starts.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/fixed_text.h"
#include "data/types/type_tables.h"
#include "net/messages/wire_fields.h"
#include "net/peer_id.h"

namespace kv {

// No machine of ours sends this; the session learns of a loss from the transport.
struct PlayerDroppedMessage {
  static constexpr MessageId kId = MessageId::kPlayerDropped;
  static constexpr std::size_t kStoredSize = 12;

  int position = 0;

  bool IsValid() const { return IsSessionPosition(position); }
  constexpr void Fields(auto& io) { io(position, Padding<8>()); }
};
static_assert(HasStoredSize<PlayerDroppedMessage>());

// The host's only answer to a machine that joins too late.
struct GameAlreadyRunningMessage {
  static constexpr MessageId kId = MessageId::kGameAlreadyRunning;
  static constexpr std::size_t kStoredSize = 0;

  constexpr void Fields(auto&) {}
};
static_assert(HasStoredSize<GameAlreadyRunningMessage>());

struct PlayerOrderListMessage {
  static constexpr MessageId kId = MessageId::kPlayerOrderList;
  static constexpr std::size_t kStoredSize = 36;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  std::array<PeerId, kMaxSessionPlayers> peers{};  // By position.
  int count = 0;

  bool IsValid() const { return IsCountUpTo(count, kMaxSessionPlayers); }
  constexpr void Fields(auto& io) { io(peers, wire::Short(count), Padding<2>()); }
};
static_assert(HasStoredSize<PlayerOrderListMessage>());

struct PlayerOrderRequest {
  static constexpr MessageId kId = MessageId::kPlayerOrderRequest;
  static constexpr std::size_t kStoredSize = 4;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  PeerId asker = kEveryPeer;

  constexpr void Fields(auto& io) { io(asker); }
};
static_assert(HasStoredSize<PlayerOrderRequest>());

// Before the battle is under way, a change of host ends the game and needs no details.
struct HostLostMessage {
  static constexpr MessageId kId = MessageId::kNewHost;
  static constexpr std::size_t kStoredSize = 0;

  constexpr void Fields(auto&) {}
};
static_assert(HasStoredSize<HostLostMessage>());

// The same id, as it is read during a battle.
struct NewHostMessage {
  static constexpr MessageId kId = MessageId::kNewHost;
  static constexpr std::size_t kStoredSize = 4;

  int position = 0;

  bool IsValid() const { return IsSessionPosition(position); }
  constexpr void Fields(auto& io) { io(position); }
};
static_assert(HasStoredSize<NewHostMessage>());

// From the set-up screen or the campaign: every machine starts to load the battle.
struct StartGameMessage {
  static constexpr MessageId kId = MessageId::kStartGame;
  static constexpr std::size_t kStoredSize = 0;

  constexpr void Fields(auto&) {}
};
static_assert(HasStoredSize<StartGameMessage>());

// One side has reached the first or the last stage of the start barrier.
template <MessageId Id>
struct StartStageMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 4;

  PlayerId side = 0;

  bool IsValid() const { return IsSide(side); }
  constexpr void Fields(auto& io) { io(true, Padding<1>(), wire::Short(side)); }
};
using StartStage1Message = StartStageMessage<MessageId::kStartStage1>;
using StartStage3Message = StartStageMessage<MessageId::kStartStage3>;
static_assert(HasStoredSize<StartStage1Message>());

// The second stage carries the retinue that the side's hero brings.
struct StartStage2Message {
  static constexpr MessageId kId = MessageId::kStartStage2;
  static constexpr std::size_t kStoredSize = 44;

  static constexpr int kRetinueChoices = 8;

  struct Recruits {
    int armyTypeIndex = -1;  // -1: nothing in this place.
    int count = 0;

    bool IsValid() const {
      return armyTypeIndex >= -1 && armyTypeIndex < kMaxArmyTypes && count >= 0;
    }
    constexpr void Fields(auto& io) { io(wire::Short(count), wire::Short(armyTypeIndex)); }
  };

  PlayerId side = 0;
  std::array<bool, kRetinueChoices> veterans{};
  std::array<Recruits, kRetinueChoices> recruits{};

  bool IsValid() const { return IsSide(side) && std::ranges::all_of(recruits, &Recruits::IsValid); }
  constexpr void Fields(auto& io) { io(true, Padding<1>(), wire::Short(side), veterans, recruits); }
};
static_assert(HasStoredSize<StartStage2Message>());

// This machine's battle screen is up.
struct BattleReadyMessage {
  static constexpr MessageId kId = MessageId::kBattleReady;
  static constexpr std::size_t kStoredSize = 2;

  int position = 0;

  bool IsValid() const { return IsSessionPosition(position); }
  constexpr void Fields(auto& io) { io(wire::Short(position)); }
};
static_assert(HasStoredSize<BattleReadyMessage>());

// Every machine is ready, and play begins.
struct BattleStartMessage {
  static constexpr MessageId kId = MessageId::kBattleStart;
  static constexpr std::size_t kStoredSize = 1;

  constexpr void Fields(auto& io) { io(Padding<1>()); }
};
static_assert(HasStoredSize<BattleStartMessage>());

struct ChatMessage {
  static constexpr MessageId kId = MessageId::kChat;
  static constexpr std::size_t kStoredSize = 90;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  FixedText<80> text;
  PlayerId sender = 0;
  PerPlayer<bool> recipients{};

  bool IsValid() const { return IsPlayer(sender); }
  constexpr void Fields(auto& io) { io(text, wire::Short(sender), recipients, Padding<1>()); }
};
static_assert(HasStoredSize<ChatMessage>());

}  // namespace kv
