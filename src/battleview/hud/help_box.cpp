/*
 * Keeps and draws the text box for what is under the mouse. ShowEventNotice stores a trimmed
 * notice with its measured count text, RefreshEventNotice sets a deadline in real time, and
 * ExpireEventNotice or a draw past that deadline ends the text. Changes reach the screen by
 * marking the box's rectangle in dirty_, after which DrawEventNotice repaints the part inside the
 * clip. Below the full help level, both invalidating and drawing turn shown_ off, so the text
 * stays away until another notice is shown.
 */
#include "battleview/hud/help_box.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "battle/battle_world.h"
#include "battle/panel/help_level.h"
#include "battleview/dirty_region.h"
#include "battleview/hud/hud_drawing.h"
#include "battleview/map_camera.h"
#include "core/text/game_text.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr TextId kHelpCountFormat{723};
constexpr FontId kHelpFont{14};
constexpr SurfaceId kHelpIcons{393};
constexpr Size kHelpIconSize{24, 20};
constexpr int kHelpIconCount = 8;
constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxCountLength = 31;

bool IsHelpBoxLevel() { return GetHelpLevel() == HelpLevel::kFull; }

std::string Cut(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, length));
}

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

}  // namespace

std::string FormatHelpCount(std::string_view format, int count) {
  std::string text;
  bool filled = false;
  for (std::size_t at = 0; at < format.size(); ++at) {
    // Just the first field is filled: "%d of %d" with 5 becomes "5 of %d".
    if (!filled && format[at] == '%') {
      // Flags and a width are allowed before the field, and dropped.
      std::size_t end = at + 1;
      while (end < format.size() &&
             (std::isdigit(static_cast<unsigned char>(format[end])) || format[end] == '-' ||
              format[end] == '+' || format[end] == ' ')) {
        ++end;
      }
      if (end < format.size() && (format[end] == 'd' || format[end] == 'i' || format[end] == 'u')) {
        text += std::to_string(count);
        filled = true;
        // The loop's own step then moves past the conversion letter, so "%-3d left" with 5 gives
        // "5 left".
        at = end;
        continue;
      }
    }
    text += format[at];
  }
  return Cut(text, kMaxCountLength);
}

Rect HelpBox::GetEventNoticeRect() const {
  return {camera_.GetMapViewScreenWidth() / 2 - 330, 5, 500, 50};
}

// Another object under the mouse keeps the box, however soon it would have gone.
void HelpBox::ShowEventNotice(EventNotice notice) {
  shown_ = true;
  hideTime_.reset();
  for (std::string* line : {&notice.title, &notice.middleLeft, &notice.bottomLeft,
                            &notice.middleRight, &notice.bottomRight}) {
    *line = Cut(*line, kMaxLineLength);
  }
  // DrawNoticeText multiplies the icon by 24 to find its picture in the strip, so it has to stay
  // within 0 to 7.
  notice.icon = std::clamp(notice.icon, 0, kHelpIconCount - 1);
  notice_ = std::move(notice);
  countText_ = FormatHelpCount(GetGameString(kHelpCountFormat), notice_.count);
  // Measured once per notice, after countText_ is set, because DrawNoticeText places the icon and
  // the bottom line from this width.
  countTextWidth_ = std::max(0, TheDisplay().MeasureTextWidth(kHelpFont, countText_));
  InvalidateEventNotice();
}

void HelpBox::RefreshEventNotice() {
  InvalidateEventNotice();
  // A deadline already running is kept, so repeated calls don't put off the hiding. The
  // invalidation above may have cleared shown_, and then none is started.
  if (shown_ && !hideTime_) hideTime_ = Now() + kHideDelayMs;
}

void HelpBox::ExpireEventNotice() {
  if (!hideTime_ || Now() < *hideTime_) return;
  InvalidateEventNotice();
  hideTime_.reset();
  shown_ = false;
}

void HelpBox::InvalidateEventNotice() {
  if (!IsHelpBoxLevel()) {
    shown_ = false;
    return;
  }
  dirty_.InvalidateMapRect(GetEventNoticeRect());
}

void HelpBox::DrawEventNotice(const Rect& clip) {
  if (!IsHelpBoxLevel() || !IsBattleMode()) {
    shown_ = false;
    return;
  }
  if (hideTime_ && Now() >= *hideTime_) {
    hideTime_.reset();
    shown_ = false;
  }
  const Rect box = GetEventNoticeRect();
  const Rect part = box.Intersection(ViewClipOf(clip, camera_.GetViewRect().Extent()));
  if (part.IsEmpty()) return;
  // The empty frame stays on view after the text has gone; shown_ governs the text alone.
  DrawHudFrame(kHelpBoxSprite, 0, 0, box.TopLeft(), part);
  if (!shown_) return;
  DisplaySystem& display = TheDisplay();
  // The text is laid out from the whole box, not from the part being redrawn, so this clip keeps
  // it inside that part. Both are moved here from view to screen pixels.
  const ScopedDrawClip scoped(display, part.Moved(camera_.GetViewRect().TopLeft()));
  DrawNoticeText(box.Moved(camera_.GetViewRect().TopLeft()));
}

// Three rows: the title; a line at each side; and the count with its icon, or a line, at each side.
void HelpBox::DrawNoticeText(const Rect& box) const {
  constexpr int kMargin = 5;
  constexpr int kTitleRow = 1;
  constexpr int kMiddleRow = 17;
  constexpr int kBottomRow = 33;
  constexpr Point kIconAfterCount{7, 29 - kBottomRow};
  constexpr int kTextAfterCount = 37;

  DisplaySystem& display = TheDisplay();
  const auto left = [&](const std::string& text, int x, int row) {
    if (!text.empty()) display.DrawTextLeft(kHelpFont, box.TopLeft() + Point{x, row}, text);
  };
  const auto right = [&](const std::string& text, int row) {
    if (!text.empty()) display.DrawTextRight(kHelpFont, {box.Right(), box.y + row}, text);
  };
  left(notice_.title, kMargin, kTitleRow);
  left(notice_.middleLeft, kMargin, kMiddleRow);
  right(notice_.middleRight, kMiddleRow);
  if (notice_.count != 0) {
    left(countText_, kMargin, kBottomRow);
    // With a count text 40 pixels wide, the text covers 5 to 45, the icon 47 to 71, and the bottom
    // line starts at 77.
    const Point icon = box.TopLeft() + Point{countTextWidth_, kBottomRow} + kIconAfterCount;
    display.BlitSurfaceKeyed(kHelpIcons,
                             Rect::At({notice_.icon * kHelpIconSize.width, 0}, kHelpIconSize),
                             kScreen, icon);
    left(notice_.bottomLeft, countTextWidth_ + kTextAfterCount, kBottomRow);
  } else {
    left(notice_.bottomLeft, kMargin, kBottomRow);
  }
  right(notice_.bottomRight, kBottomRow);
}

}  // namespace kv
