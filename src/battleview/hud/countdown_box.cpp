/*
 * Runs a countdown on the game clock and draws what is left of it as minutes and seconds. Each
 * step adds the time since the last one to the elapsed time; on reaching the limit, the countdown
 * stops and sets its event's flag in the trigger manager. Starting, resetting and restoring all
 * renew the time of the last step, or the next step would count the time in between as well.
 */
#include "battleview/hud/countdown_box.h"

#include <algorithm>

#include "battleview/dirty_region.h"
#include "battleview/hud/hud_drawing.h"
#include "battleview/map_camera.h"
#include "core/game_clock.h"
#include "scenario/triggers/trigger_manager.h"

namespace kv {
namespace {

constexpr int kLongestSeconds = 99 * 60;
// Keeps the minutes within the two digits that the box has for them.
constexpr int kLongestMs = kLongestSeconds * 1000;
constexpr int kCountdownRow = 9;
constexpr int kGlyphPitch = 8;
constexpr int kMsPerMinute = 60000;

}  // namespace

Rect CountdownBox::GetCountdownBoxRect() const {
  return {camera_.GetMapViewScreenWidth() - 70, 60, 60, 20};
}

void CountdownBox::StartCountdownTimer(int seconds, int event) {
  running_ = true;
  event_ = event;
  lastStepTime_ = GetGameClock();
  elapsed_ = 0;
  limit_ = std::clamp(seconds, 0, kLongestSeconds) * 1000;
  // Must follow the setting of running_, since a stopped countdown invalidates nothing.
  InvalidateCountdownBox();
}

void CountdownBox::ResetCountdownTimer() {
  elapsed_ = 0;
  lastStepTime_ = GetGameClock();
}

void CountdownBox::StepCountdown() {
  if (!running_) return;
  const int now = GetGameClock();
  elapsed_ += now - lastStepTime_;
  lastStepTime_ = now;
  // Comes before running_ is cleared, so that the box's area is still redrawn on the last step and
  // the box disappears.
  InvalidateCountdownBox();
  if (elapsed_ < limit_) return;
  running_ = false;
  // A negative event sets no flag.
  if (event_ >= 0 && HasTriggerManager()) TheTriggerManager().SetTriggerConditionFlag(event_, true);
}

// A saved game gives the limit first. A countdown that had not run out goes on from where it was.
void CountdownBox::SetCountdownElapsed(int elapsed) {
  // Anything negative becomes -1, which leaves the countdown stopped.
  elapsed_ = std::clamp(elapsed, -1, kLongestMs);
  running_ = elapsed_ >= 0 && elapsed_ < limit_;
  lastStepTime_ = GetGameClock();
  InvalidateCountdownBox();
}

void CountdownBox::SetCountdownLimit(int limit) { limit_ = std::clamp(limit, 0, kLongestMs); }

void CountdownBox::InvalidateCountdownBox() {
  if (running_) dirty_.InvalidateMapRect(GetCountdownBoxRect());
}

void CountdownBox::DrawCountdownBox(const Rect& clip) const {
  if (!running_) return;
  const Rect box = GetCountdownBoxRect();
  const Rect part = box.Intersection(ViewClipOf(clip, camera_.GetViewRect().Extent()));
  if (part.IsEmpty()) return;
  DrawHudFrame(kHudBoxesSprite, kCountdownRow, 0, box.TopLeft(), part);

  const int left = std::max(0, limit_ - elapsed_);
  const int minutes = left / kMsPerMinute;
  const int seconds = left % kMsPerMinute / 1000;
  // With 754,321 ms left, this gives 12 minutes and 34 seconds, the rest of a second being
  // dropped.
  const int glyphs[] = {minutes / 10, minutes % 10, kDigitColonFrame, seconds / 10, seconds % 10};
  // Five glyphs of 8 pixels are 40 wide, so starting 20 left of the middle centres them.
  const Point first{box.x + box.width / 2 - 20, box.y + 5};
  // A leading zero is skipped, but the other glyphs keep their places: 5:07 starts 8 pixels
  // further right.
  for (int i = minutes / 10 == 0 ? 1 : 0; i < 5; ++i) {
    DrawHudFrame(kHudDigitsSprite, 0, glyphs[i], first + Point{i * kGlyphPitch, 0}, part);
  }
}

}  // namespace kv
