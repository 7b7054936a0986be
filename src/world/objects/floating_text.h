// A short label that rises from a unit and fades: a critical hit, a healing, a level gained.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/content_ids.h"
#include "core/fixed_text.h"
#include "core/geometry.h"

namespace kv {

class MapObjectBase;

// Chooses the font.
enum class FloatingTextKind : std::int16_t { kPlain, kFriendly, kHostile, kSpell, kLevel };

// What the rules and the spells add to a text's life, in milliseconds.
inline constexpr int kFloatingTextExtraTime = 1000;

// A new battle's first text stacks below none of the last battle's.
void ResetFloatingTextStacking();

// The object grid lists, updates and draws those that are active.
class FloatingText {
 public:
  explicit FloatingText(const MapObjectBase& owner) : owner_(&owner) {}
  FloatingText(const FloatingText&) = delete;
  FloatingText& operator=(const FloatingText&) = delete;
  ~FloatingText();

  bool IsActive() const { return active_; }
  int GetStartTime() const { return startTime_; }
  std::string_view GetText() const { return text_; }
  Point GetTextPosition() const { return position_; }  // In world pixels.
  int GetFade() const { return fade_; }

  // Times are game time.
  void ShowFloatingText(std::string_view text, FloatingTextKind kind, int extraTime);
  void SetFloatingText(std::string_view text, FloatingTextKind kind, int startTime, int extraTime);
  void UpdateFloatingText(int now);  // Leaves the grid's list when its time is over.
  // Starts lower when another text of the same unit still shows where this one would begin.
  void StartBelow(const FloatingText& other);

  void InvalidateFloatingTextArea() const;
  void DrawFloatingText(std::optional<Rect> clip) const;

 private:
  const MapObjectBase* owner_;
  bool active_ = false;
  FixedText<35> text_;
  FontId font_{};
  int startTime_ = 0;
  int endTime_ = 0;
  Point position_;  // In world pixels.
  int startY_ = 0;
  int fade_ = 0;  // 0 is opaque, 15 gone.
};

}  // namespace kv
