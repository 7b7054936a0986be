// The line of text that the player types to the others, shown in the main banner.
#pragma once

#include <string>

namespace kv {

class Banners;
struct ChatMessage;

enum class ChatAudience { kAll, kAllies, kEnemies };

class ChatLine {
 public:
  static constexpr int kOpenChat = 0;

  explicit ChatLine(Banners& banners) : banners_(banners) {}

  // A letter of Latin-1, a backspace, or kOpenChat to show the line.
  void TypeChatCharacter(int character);
  void SendChatMessage(ChatAudience audience);  // Always closes the line.
  void ShowReceivedChatMessage(const ChatMessage& message);
  const std::string& GetChatText() const { return typed_; }

 private:
  Banners& banners_;
  std::string typed_;
};

}  // namespace kv
