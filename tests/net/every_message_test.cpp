// Every message id of a battle, sent through the receive routine as another machine would send it:
// whole, it reaches its handler; cut short or grown past the largest message, it never does.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/enums.h"
#include "heroes/spells/spell_cast.h"
#include "net/dispatch.h"
#include "net/framed_messages.h"
#include "net/message_routes.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/session/net_session.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// The ids that a battle knows, with the payload size that their senders use. The set-up protocol
// (3000 to 3046) has tests of its own.
struct KnownId {
  std::int16_t id;
  std::size_t payload;
};
constexpr KnownId kBattleIds[] = {
    {1, 12},    {5, 36},    {8, 0},     {10, 4},   {250, 62},  {251, 16},  {252, 12},  {253, 157},
    {254, 162}, {260, 19},  {261, 4},   {270, 25}, {271, 156}, {272, 26},  {273, 14},  {274, 20},
    {275, 161}, {276, 4},   {280, 28},  {290, 90}, {291, 6},   {300, 339}, {310, 5},   {311, 16},
    {312, 15},  {320, 5},   {322, 10},  {323, 10}, {401, 32},  {403, 36},  {404, 11},  {405, 7},
    {406, 5},   {407, 6},   {408, 10},  {409, 2},  {450, 3},   {451, 10},  {452, 2},   {453, 6},
    {454, 10},  {455, 7},   {456, 3},   {457, 1},  {458, 3},   {459, 45},  {460, 8},   {461, 11},
    {462, 14},  {463, 7},   {464, 6},   {500, 19}, {501, 19},  {502, 109}, {503, 349}, {504, 3},
    {505, 36},  {506, 8},   {507, 3},   {508, 12}, {509, 10},  {510, 10},  {511, 2},   {512, 2},
    {513, 1},   {514, 194}, {516, 195}, {517, 8},  {518, 30},  {519, 6},   {520, 33},  {521, 10},
    {522, 4},   {523, 13},  {524, 6},   {525, 4},  {526, 200}, {527, 14},  {528, 7},   {529, 4},
    {530, 9},   {531, 17},  {532, 200}, {533, 81}, {540, 2},   {541, 2},   {542, 7},   {543, 7},
    {544, 15},  {545, 7},   {546, 4},   {547, 7},  {548, 7},   {598, 12},  {599, 24},  {600, 8},
    {601, 4},   {602, 6},   {700, 32},  {4000, 4}, {4001, 4},  {5000, 4},  {5001, 44}, {5002, 4},
};

// Ids that the game knows and ignores: sent to a machine that joins a running game, or retired.
constexpr std::int16_t kIgnoredIds[] = {3, 400, 402};

std::vector<MessageId> handled;

void Remember(MessageId id, ByteSpan, PeerId) { handled.push_back(id); }

Bytes Message(std::int16_t id, std::size_t payloadSize) {
  ByteWriter writer;
  writer.Write(MessageId{id});
  writer.Append(Bytes(payloadSize, 0));
  return writer.Written();
}

// All zeros, but for the messages that name a spell, a text or a gift, which zeros do not.
Bytes WholeMessage(const KnownId& known) {
  switch (MessageId{known.id}) {
    case MessageId::kSpellCastOrder: return FramedBytes(SpellCastOrder{.spell = SpellId::kCure});
    case MessageId::kTextBox: return FramedBytes(TextBoxMessage{.textName = "Welcome"});
    case MessageId::kTribute: return FramedBytes(TributeMessage{.amount = kTributeAmounts[0]});
    default: return Message(known.id, known.payload);
  }
}

Bytes Bundled(const Bytes& message) {
  ByteWriter writer;
  writer.Write(MessageId::kBundle);
  writer.Write(std::uint8_t{1});
  writer.Write(static_cast<std::uint8_t>(message.size()));
  writer.Append(message);
  return writer.Written();
}

class EveryMessage : public UnitWorld {
 protected:
  EveryMessage() {
    TheNetSession().InitNetSession();
    SetBattleInputMode(BattleInputMode::kPlaying);
    SetBattleMapSize(kUnitWorldSize);
    WatchHandledMessages(Remember);
  }
  ~EveryMessage() override {
    WatchHandledMessages(nullptr);
    SetBattleInputMode(BattleInputMode::kHeld);
  }

  // Whether the id's handler ran while these bytes were received. A handler may send messages of
  // its own, which run inside it.
  static bool Reaches(const Bytes& bytes, MessageId id) {
    handled.clear();
    ReceiveSessionMessage(bytes, TheNetSession().GetLocalPlayerId());
    const std::vector<MessageId> ran = std::exchange(handled, {});
    return std::ranges::find(ran, id) != ran.end();
  }
};

TEST_F(EveryMessage, EachIdHasARouteForItsWholePayload) {
  for (const KnownId& known : kBattleIds) {
    const MessageRoute* route = FindMessageRoute(MessageId{known.id});
    ASSERT_NE(route, nullptr) << known.id;
    EXPECT_EQ(route->payloadSize, known.payload) << known.id;
  }
  for (const std::int16_t id : kIgnoredIds) EXPECT_EQ(FindMessageRoute(MessageId{id}), nullptr);
}

TEST_F(EveryMessage, AWholeMessageReachesItsHandlerAndACutOrOversizedOneDoesNot) {
  for (const KnownId& known : kBattleIds) {
    const MessageId id{known.id};
    const Bytes whole = WholeMessage(known);
    EXPECT_TRUE(Reaches(whole, id)) << known.id << " alone";
    if (whole.size() < 256) {
      EXPECT_TRUE(Reaches(Bundled(whole), id)) << known.id << " bundled";
    }
    if (known.payload > 0) {
      const Bytes cut(whole.begin(), whole.end() - 1);
      EXPECT_FALSE(Reaches(cut, id)) << known.id << " cut";
      if (cut.size() < 256) {
        EXPECT_FALSE(Reaches(Bundled(cut), id)) << known.id << " cut, bundled";
      }
    }
    EXPECT_FALSE(Reaches(Message(known.id, kMaxMessageSize - 1), id)) << known.id << " oversized";
  }
  for (const std::int16_t id : kIgnoredIds) {
    handled.clear();
    ReceiveSessionMessage(Message(id, 40), TheNetSession().GetLocalPlayerId());
    EXPECT_TRUE(handled.empty()) << id;
  }
}

}  // namespace
}  // namespace kv
