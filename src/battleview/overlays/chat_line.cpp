/*
 * Builds the player's chat line key by key, sends it to the chosen sides and shows what arrives
 * from others. The text being typed lives in one buffer, which is copied to the main banner after
 * each accepted key. Sending closes that banner and, if there is something to say, empties the
 * buffer and passes the message to the network. Received messages go to the sender's own line
 * instead and leave the buffer alone.
 */
#include "battleview/overlays/chat_line.h"

#include <algorithm>
#include <string_view>

#include "battle/battle_state.h"
#include "battleview/overlays/banners.h"
#include "display/display_system.h"
#include "net/messages/session.h"
#include "net/send.h"

namespace kv {
namespace {

constexpr FontId kChatFont{6};
constexpr std::size_t kMaxTyped = 78;
// The kLower banner starts its text 30 pixels in, so a line narrower than this ends within the
// block's 480.
constexpr int kMaxTypedWidth = 420;  // Pixels, in the chat font.
constexpr int kReceivedDuration = 15;
constexpr std::size_t kMaxShown = 79;
constexpr int kBackspace = 8;

// Printable ASCII, and the accented letters of Latin-1 that the chat font has.
bool IsChatLetter(int character) {
  static constexpr std::string_view kAccented =
      "\xC4\xD6\xDC\xDF\xE0\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF1\xF4\xF6\xF9\xFB\xFC";
  if (character >= 32 && character <= 126) return true;
  // The range is checked before the cast, or 489 would narrow to the accepted letter 0xE9.
  return character > 126 && character < 256 &&
         kAccented.find(static_cast<char>(character)) != std::string_view::npos;
}

int LocalColour() { return GetSideSlot(GetLocalPlayer()).colour; }

}  // namespace

void ChatLine::TypeChatCharacter(int character) {
  if (character == kOpenChat) {
    banners_.ShowOverlayMessage(BannerKind::kLower, kUntilCleared, LocalColour());
    banners_.SetOverlayMessageText(typed_);
    return;
  }
  if (character == kBackspace) {
    if (typed_.empty()) return;
    typed_.pop_back();
    banners_.SetOverlayMessageText(typed_);
    return;
  }
  if (!IsChatLetter(character) || typed_.size() >= kMaxTyped) return;
  typed_.push_back(static_cast<char>(character));
  // The width is measured with the new letter in place; a refused letter is taken out again and
  // the banner stays as it was.
  if (TheDisplay().MeasureTextWidth(kChatFont, typed_) >= kMaxTypedWidth) {
    typed_.pop_back();
    return;
  }
  banners_.ShowOverlayMessage(BannerKind::kLower, kUntilCleared, LocalColour());
  banners_.SetOverlayMessageText(typed_);
}

void ChatLine::SendChatMessage(ChatAudience audience) {
  banners_.ClearOverlayMessage();
  ChatMessage message;
  message.recipients.fill(true);
  message.text = typed_;
  // A line with nothing to say stays in the buffer.
  if (typed_.empty() || typed_ == " ") return;
  typed_.clear();
  const PlayerId local = GetLocalPlayer();
  message.sender = local;
  if (audience != ChatAudience::kAll) {
    if (audience != ChatAudience::kAllies && audience != ChatAudience::kEnemies) return;
    const bool toAllies = audience == ChatAudience::kAllies;
    for (PlayerId slot = 0; slot < kSideCount; ++slot) {
      const bool human = IsSidePresent(slot) && !IsComputerPlayer(slot);
      message.recipients[slot] = human && AreAllied(local, slot) == toAllies;
    }
    // The sender stays a recipient whichever audience was chosen, as the loop may have left that
    // slot out.
    message.recipients[local] = true;
  }
  SendGameMessage(message);
}

// Only a side can speak, on its own line; the neutral player has none.
void ChatLine::ShowReceivedChatMessage(const ChatMessage& message) {
  const PlayerId local = GetLocalPlayer();
  if (!IsSide(message.sender) || !IsPlayer(local) || !message.recipients[local]) return;
  std::string line(GetPlayerName(message.sender));
  line += ": ";
  line += message.text.View();
  // A ten-letter name and the separator leave 67 characters for the text.
  line.resize(std::min(line.size(), kMaxShown));
  banners_.SetOverlayMessageText(line, message.sender);
  banners_.ShowOverlayMessage(BannerKind::kLower, kReceivedDuration,
                              GetSideSlot(message.sender).colour, message.sender);
}

}  // namespace kv
