/*
 * Checks when MessageCoalescer holds small messages back and when it sends them, alone or as a
 * bundle. A bundle is the id 1000 in two bytes, a count byte, and then each message behind a byte
 * with its length. The fixture's callback records what would leave, and the tests compare those
 * records with Bundle and Alone. Time is passed in by the tests, so none of them waits.
 */
#include "net/session/send_coalescer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

using ::testing::ElementsAre;

struct Sent {
  PeerId to;
  std::size_t size;
  Delivery delivery;
  bool bundle;
  bool operator==(const Sent&) const = default;
};

class CoalescerTest : public testing::Test {
 protected:
  // The first byte repeats the size, which lets a test find the message inside a bundle. The size
  // must be at least 1.
  void Add(std::size_t size, PeerId to = kEveryPeer, Delivery delivery = Delivery::kGuaranteed,
           bool inGame = true) {
    Bytes message(size, 0);
    message[0] = static_cast<std::uint8_t>(size);
    coalescer.CoalesceNetMessage(to, message, delivery, inGame);
  }
  // The fill counts the whole bundle, with its three leading bytes and one length byte for each
  // message.
  Sent Bundle(std::size_t fill, PeerId to = kEveryPeer, Delivery delivery = Delivery::kGuaranteed) {
    return {to, fill, delivery, true};
  }
  Sent Alone(std::size_t size, PeerId to = kEveryPeer, Delivery delivery = Delivery::kGuaranteed) {
    return {to, size, delivery, false};
  }

  std::vector<Sent> sent;
  std::vector<Bytes> bytes;
  MessageCoalescer coalescer{[this](PeerId to, ByteSpan message, Delivery delivery) {
    // The other bytes that Add writes are zero, so its messages cannot pass for the id 1000, whose
    // second byte is 3.
    const bool bundle =
        message.size() >= 2 && message[0] == (1000 & 0xFF) && message[1] == (1000 >> 8);
    sent.push_back({to, message.size(), delivery, bundle});
    bytes.emplace_back(message.begin(), message.end());
  }};
};

TEST_F(CoalescerTest, GathersSmallMessagesIntoABundleThatTheirReceiverCanSplit) {
  Add(7);
  Add(5);
  Add(9);
  EXPECT_TRUE(sent.empty());
  coalescer.FlushMessageBundle();
  // Three leading bytes, then 7, 5 and 9 bytes with a length byte each: 27 in all, with the
  // lengths at 3, 11 and 17.
  ASSERT_THAT(sent, ElementsAre(Bundle(3 + 8 + 6 + 10)));
  const Bytes& bundle = bytes.front();
  EXPECT_EQ(bundle[2], 3) << "count";
  EXPECT_EQ(bundle[3], 7);
  EXPECT_EQ(bundle[3 + 8], 5);
  EXPECT_EQ(bundle[3 + 8 + 6], 9);
}

TEST_F(CoalescerTest, SizeLimits) {
  Add(10);
  Add(254);
  Add(255);
  EXPECT_THAT(sent, ElementsAre(Bundle(3 + 11 + 255), Alone(255)))
      << "254 bytes share a bundle, 255 go alone, after what came before";

  sent.clear();
  Add(150);
  Add(150);
  coalescer.FlushBundleIfDue();
  // 3 + 151 + 151 = 305.
  EXPECT_THAT(sent, ElementsAre(Bundle(305))) << "flushed at 300 bytes or more";
  sent.clear();
  Add(150);
  Add(150);
  Add(150);
  EXPECT_THAT(sent, ElementsAre(Bundle(305))) << "a third would reach 320";

  sent.clear();
  // The third message of 150 bytes still waits here. It is sent and its record dropped, so that
  // the next bundle starts empty.
  coalescer.FlushMessageBundle();
  sent.clear();
  Add(10);
  Add(254);
  Add(50);
  // 3 + 11 + 255 + 51 = 320 exactly. One more byte of message needs two in the bundle, so it
  // pushes the full one out.
  EXPECT_TRUE(sent.empty()) << "the bundle's last message may end on its 320th byte";
  Add(1);
  EXPECT_THAT(sent, ElementsAre(Bundle(320)));
}

TEST_F(CoalescerTest, AnotherTargetOrDeliveryOrAnUrgentMessageFlushesFirst) {
  constexpr PeerId kOne{7};
  Add(10);
  Add(10, kOne);
  Add(10, kOne, Delivery::kBestEffort);
  Add(10, kOne, Delivery::kUrgent);
  // A message that leaves by itself still travels as a bundle, 3 + 1 + 10 = 14 bytes; only the
  // urgent one goes bare.
  EXPECT_THAT(sent,
              ElementsAre(Bundle(14), Bundle(14, kOne), Bundle(14, kOne, Delivery::kBestEffort),
                          Alone(10, kOne, Delivery::kUrgent)));
}

TEST_F(CoalescerTest, OutsideAGameEveryMessageGoesAlone) {
  Add(2, kEveryPeer, Delivery::kGuaranteed, false);
  EXPECT_THAT(sent, ElementsAre(Alone(2)));
}

TEST_F(CoalescerTest, AWaitingBundleLeavesWithTheFirstPumpMoreThan200MsAfterTheLastFlush) {
  coalescer.ResetMessageCoalescer(1000);
  Add(10);
  // 1200 is exactly 200 ms after the reset, which is not yet enough; 1201 is.
  coalescer.NoteCoalescerTime(1200);
  coalescer.FlushBundleIfDue();
  EXPECT_TRUE(sent.empty());
  coalescer.NoteCoalescerTime(1201);
  coalescer.FlushBundleIfDue();
  EXPECT_THAT(sent, ElementsAre(Bundle(14)));
}

}  // namespace
}  // namespace kv
