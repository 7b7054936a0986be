// Floating texts rise 25 pixels over their life and fade out during the last second and a half.
// One that would start on top of another moments after it waits a little and starts lower, and
// one that comes while its unit's last text is still rising starts below that.

#include "world/objects/floating_text.h"

#include <cstdlib>

#include "battleview/map_view.h"
#include "core/component.h"
#include "core/game_clock.h"
#include "display/display_system.h"
#include "display/fonts/font_system.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"

namespace kv {
namespace {

constexpr int kFadeTime = 1500;  // Also the life of a text that is given no extra time.
constexpr int kRise = 25;
constexpr int kLastFade = 15;
constexpr int kAboveUnit = 40;
constexpr int kStackTime = 300;
constexpr int kStackHeight = 40;
constexpr int kStackedDelay = 250;
constexpr int kStackedDrop = 30;
constexpr Size kTextArea{150, 40};

// One font for each kind of text: plain, then friendly, hostile, spells and levels.
constexpr FontId kPlainFont{37};
constexpr FontId kFriendlyFont{38};
constexpr FontId kHostileFont{39};
constexpr FontId kSpellFont{40};
constexpr FontId kLevelFont{41};

struct LastText {
  int time = 0;
  Point position;
  bool any = false;
};
LastText lastText;

FontId FontFor(FloatingTextKind kind) {
  switch (kind) {
    case FloatingTextKind::kFriendly: return kFriendlyFont;
    case FloatingTextKind::kHostile: return kHostileFont;
    case FloatingTextKind::kSpell: return kSpellFont;
    case FloatingTextKind::kLevel: return kLevelFont;
    case FloatingTextKind::kPlain: break;
  }
  return kPlainFont;
}

}  // namespace

void ResetFloatingTextStacking() { lastText = {}; }

FloatingText::~FloatingText() {
  if (HasObjectGrid()) TheObjectGrid().RemoveFloatingTextFromGrid(*this);
}

void FloatingText::ShowFloatingText(std::string_view text, FloatingTextKind kind, int extraTime) {
  SetFloatingText(text, kind, GetGameClock(), extraTime);
}

void FloatingText::SetFloatingText(std::string_view text, FloatingTextKind kind, int startTime,
                                   int extraTime) {
  active_ = true;
  text_ = text;  // Cut to what the record holds.
  font_ = FontFor(kind);
  const Point anchor = owner_->GetUnitDrawPoint();
  position_ = {anchor.x, anchor.y - kAboveUnit};
  fade_ = 0;
  if (lastText.any && std::abs(startTime - lastText.time) < kStackTime &&
      std::abs(position_.y - lastText.position.y) < kStackHeight) {
    position_.y = lastText.position.y + kStackedDrop;
    startTime += kStackedDelay;
  }
  startY_ = position_.y;
  startTime_ = startTime;
  endTime_ = startTime + extraTime + kFadeTime;
  lastText = {.time = startTime, .position = position_, .any = true};
  if (HasObjectGrid()) TheObjectGrid().AddFloatingTextToGrid(*this);
}

void FloatingText::StartBelow(const FloatingText& other) {
  if (!other.active_ || std::abs(position_.y - other.position_.y) >= kStackHeight) return;
  position_.y = other.position_.y + kStackedDrop;
  startY_ = position_.y;
}

void FloatingText::UpdateFloatingText(int now) {
  if (now < startTime_) return;
  if (now >= endTime_) {
    InvalidateFloatingTextArea();
    active_ = false;
    if (HasObjectGrid()) TheObjectGrid().RemoveFloatingTextFromGrid(*this);
    return;
  }
  const int life = endTime_ - startTime_;
  position_.y = startY_ - (now - startTime_) * kRise / life;
  if (now >= endTime_ - kFadeTime) fade_ = (now - endTime_ + kFadeTime) * kLastFade / kFadeTime;
  InvalidateFloatingTextArea();
}

void FloatingText::InvalidateFloatingTextArea() const {
  if (!HasMapView() || GetGameClock() < startTime_) return;
  TheMapView().InvalidateWorldRect(
      Rect::At({position_.x - kTextArea.width / 2, position_.y}, kTextArea));
}

void FloatingText::DrawFloatingText(std::optional<Rect> clip) const {
  if (!HasMapView() || GetGameClock() < startTime_) return;
  const MapView& view = TheMapView();
  if (fade_ > 0) TheFonts().SelectFontBlitter(fade_);
  TheDisplay().SetDrawClipRect(clip.value_or(view.GetViewRect()));
  (void)TheDisplay().DrawTextCentred(font_, position_ - view.GetViewOriginPixels(), text_);
  if (fade_ > 0) TheFonts().SelectFontBlitter(0);
}

}  // namespace kv
