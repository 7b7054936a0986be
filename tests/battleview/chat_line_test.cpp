/*
 * Feeds the chat line of a battle with typed character codes and received messages, and checks
 * what comes out at either end. Typed text is read back from the line itself and from the banners
 * that show it; sent text is read from the fake network's peer. A received message ends up on the
 * banner line of the side that sent it. The line-up of sides is global battle state, set by the
 * fixture before each test and cleared after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/overlays/banners.h"
#include "battleview/overlays/chat_line.h"
#include "display/display_system.h"
#include "net/messages/session.h"
#include "support/fake_peer.h"
#include "support/test_display.h"

namespace kv {
namespace {

constexpr SurfaceId kGlyphSheet{900};
constexpr FontId kChatFont{6};

// Font 6 and those before it: every letter 8 pixels wide, but "i" only 2.
TestDisplaySetup ChatDisplay() {
  BitmapFontDefinition font{.surface = kGlyphSheet, .baseline = 6, .spaceWidth = 8, .spacing = 0};
  font.glyphs.fill({.source = {0, 0, 4, 6}, .ascent = 6, .advance = 8});
  font.glyphs['i'] = {.source = {0, 0, 1, 6}, .ascent = 6, .advance = 2};
  return {.surfaces = {{kGlyphSheet, {4, 6}}}, .bitmapFonts = std::vector(7, font)};
}

class ChatLineTest : public testing::Test {
 protected:
  ChatLineTest() {
    SetBattleLineUp({});
    for (PlayerId side = 0; side < 4; ++side) EditSideSlot(side).present = true;
    SetPlayerName(2, "Orsolya of the Fens");  // 19 letters.
  }
  ~ChatLineTest() override { SetBattleLineUp({}); }

  void Type(std::string_view text) {
    // Without the cast, a letter above 127 would arrive as a negative code where char is signed.
    for (const char letter : text) chat_.TypeChatCharacter(static_cast<unsigned char>(letter));
  }
  std::vector<ChatMessage> Sent() { return network_.Peer().Sent<ChatMessage>(); }

  DisplayBench bench_{ChatDisplay()};
  FakeNetwork network_{kHostMachine};
  Banners banners_{800};
  // Must stay below banners_, which it is given when built: members are built in the order they
  // are declared.
  ChatLine chat_{banners_};
};

TEST_F(ChatLineTest, TypingStopsAtTheWidthOrTheLengthOfTheLine) {
  chat_.TypeChatCharacter(ChatLine::kOpenChat);
  EXPECT_TRUE(banners_.IsOverlayMessageShown());
  // 52 letters of 8 pixels make 416, and a 53rd would make 424, past the 420 allowed.
  Type(std::string(100, 'W'));
  const std::string wide = chat_.GetChatText();
  EXPECT_LT(wide.size(), 78u);
  EXPECT_LT(TheDisplay().MeasureTextWidth(kChatFont, wide), 420);
  EXPECT_GE(TheDisplay().MeasureTextWidth(kChatFont, wide + "W"), 420);
  EXPECT_EQ(banners_.GetOverlayMessageText(), wide);

  // Code 8 deletes the last letter. The three extra ones try it on an empty line.
  for (std::size_t n = 0; n < wide.size() + 3; ++n) chat_.TypeChatCharacter(8);
  EXPECT_EQ(chat_.GetChatText(), "");
  // 78 narrow letters are only 156 pixels wide, so here the length is what stops the typing.
  Type(std::string(100, 'i'));
  EXPECT_EQ(chat_.GetChatText(), std::string(78, 'i'));
}

TEST_F(ChatLineTest, OnlyLettersOfTheChatAreTaken) {
  // Only 65, 196, 252 and 126 are kept. 300 and -4 must not be cut to a byte first: they would
  // become 44, a comma, and 252, which is taken.
  for (const int code : {65, 27, 127, 196, 200, 252, 255, 9, 300, -4, 126}) {
    chat_.TypeChatCharacter(code);
  }
  EXPECT_EQ(chat_.GetChatText(), "A\xC4\xFC~");
  chat_.TypeChatCharacter(8);
  EXPECT_EQ(banners_.GetOverlayMessageText(), "A\xC4\xFC");
}

TEST_F(ChatLineTest, ASingleSpaceIsNotSentAndStaysForNextTime) {
  chat_.TypeChatCharacter(ChatLine::kOpenChat);
  Type(" ");
  chat_.SendChatMessage(ChatAudience::kAll);
  EXPECT_FALSE(banners_.IsOverlayMessageShown());
  EXPECT_TRUE(Sent().empty());
  chat_.TypeChatCharacter(ChatLine::kOpenChat);
  EXPECT_EQ(banners_.GetOverlayMessageText(), " ");
}

TEST_F(ChatLineTest, AudienceChoosesTheRecipients) {
  // Side 0 is ours; side 1 a human ally, side 2 a computer ally, side 3 a human enemy.
  for (PlayerId side : {0, 1, 2}) EditSideSlot(side).team = 1;
  EditSideSlot(3).team = 2;
  SetComputerPlayer(2, true);
  RebuildRelationsTable();
  // Slot 0, our own, and slot 6, which is no side, are set for each audience. The computer ally in
  // slot 2 is reached by kAll but left out of kAllies.
  const struct {
    ChatAudience audience;
    PerPlayer<bool> recipients;
  } cases[] = {
      {ChatAudience::kAll, {true, true, true, true, true, true, true}},
      {ChatAudience::kAllies, {true, true, false, false, false, false, true}},
      {ChatAudience::kEnemies, {true, false, false, true, false, false, true}},
  };
  for (const auto& c : cases) {
    Type("Hold the bridge");
    chat_.SendChatMessage(c.audience);
    EXPECT_EQ(chat_.GetChatText(), "");
    ASSERT_FALSE(Sent().empty());
    const ChatMessage sent = Sent().back();
    EXPECT_EQ(sent.text.View(), "Hold the bridge");
    EXPECT_EQ(sent.sender, 0);
    EXPECT_EQ(sent.recipients, c.recipients) << static_cast<int>(c.audience);
  }
  Type("Lost");
  // With any other audience nothing is sent, so the count stays at the loop's three, yet the text
  // is cleared.
  chat_.SendChatMessage(static_cast<ChatAudience>(3));
  EXPECT_EQ(Sent().size(), 3u);
  EXPECT_EQ(chat_.GetChatText(), "");
}

TEST_F(ChatLineTest, ReceivedLineGoesOnTheSendersLineCutTo79) {
  ChatMessage message;
  message.sender = 2;
  message.recipients.fill(true);
  message.text = std::string(78, 'x');
  chat_.ShowReceivedChatMessage(message);
  EXPECT_TRUE(banners_.IsOverlayMessageShown(2));
  EXPECT_FALSE(banners_.IsOverlayMessageShown());
  // The name, colon and space take 21 of the 79 letters, which leaves 58 of the 78 sent.
  EXPECT_EQ(banners_.GetOverlayMessageText(2), "Orsolya of the Fens: " + std::string(79 - 21, 'x'));
}

TEST_F(ChatLineTest, ReceivedLineIsDroppedWhenNotForUsOrFromNoSide) {
  ChatMessage message;
  message.text = "Psst";
  message.recipients.fill(true);
  message.recipients[0] = false;
  message.sender = 1;
  chat_.ShowReceivedChatMessage(message);
  message.recipients[0] = true;
  message.sender = 6;
  chat_.ShowReceivedChatMessage(message);
  EXPECT_FALSE(banners_.IsOverlayMessageShown());
  for (PlayerId side = 0; side < kSideCount; ++side) {
    EXPECT_FALSE(banners_.IsOverlayMessageShown(side)) << side;
  }
}

}  // namespace
}  // namespace kv
