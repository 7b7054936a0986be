// The box in which the characters of a battle's story speak, one message at a time, while the game
// waits. It closes after the last message meant for this hero, and may then raise a trigger flag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "campaign/conversation_script.h"
#include "core/game_clock.h"
#include "display/fonts/word_wrap.h"
#include "panels/game_panel.h"

namespace kv {

class ConversationPanel final : public GamePanel {
 public:
  static constexpr Size kSmallestSize{400, 106};
  // A press counts only once the box has been up this long; keys count at once.
  static constexpr std::uint32_t kPressGuardMilliseconds = 1000;

  ConversationPanel();

  // Loads the script and shows its first message for this hero, or closes when there is none.
  void StartConversationScript(std::string_view name);
  void ShowNextConversationMessage();
  // Raises the script's flag; a held button closes the box only at its release.
  void CloseConversationPanel();

  bool IsScriptLoaded() const { return script_.has_value(); }
  int MessageIndex() const { return messageIndex_; }
  int Speaker() const { return speaker_; }
  const std::string& SpeakerName() const { return Character(speaker_).name; }
  const std::string& MessageText() const { return text_; }
  int LineCount() const;
  Point SpeakerPosition(int character) const;

  void OnClosed() override;
  bool OnMouseMove(const InterfaceEvent& event) override;
  bool OnButtonDown(const InterfaceEvent& event) override;
  bool OnButtonUp(const InterfaceEvent& event) override;
  bool OnTimer(const InterfaceEvent& event) override;
  bool OnKey(const InterfaceEvent& event) override;
  bool UpdateCursor(const InterfaceEvent& event) override;
  void Draw(Rect request) override;

 private:
  const ConversationCharacter& Character(int id) const;
  void PlaceSpeakers();

  bool closingPending_ = false;
  bool buttonHeld_ = false;
  bool closed_ = false;
  bool speedGivenBack_ = false;
  std::optional<ConversationScript> script_;
  int messageIndex_ = -1;
  int characterCount_ = 1;
  std::array<ConversationCharacter, ConversationScript::kMaxCharacters> characters_{};
  std::array<Point, ConversationScript::kMaxCharacters> positions_{};
  std::string text_;
  WrappedLines lines_{};  // The message as the box breaks it.
  int speaker_ = 0;
  GameSpeed keptSpeed_ = GameSpeed::kNormal;
  std::uint32_t openedAt_ = 0;
};

}  // namespace kv
