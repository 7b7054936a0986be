/*
 * Keeps one caption overlay, shared by whichever video plays, and draws it from the tick.
 * SetVideoCaptionArea comes first, because it replaces the whole overlay; the text and the timing
 * may follow in either order. Each tick then starts the clock if need be, reveals the lines that
 * are due, draws them and reports an expired caption. Closing takes the overlay away and reports
 * that the video stopped.
 */
#include "audio/video_captions.h"

#include <array>
#include <string>
#include <utility>

#include "core/component.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr int kMaxCaptionLines = 4;

struct VideoCaptionOverlay {
  bool active = false;
  Rect area;
  int lineStep = 0;
  int usedLineStep = 0;
  FontId font{};
  std::array<std::string, kMaxCaptionLines> lines;
  int lineCount = 0;
  int linesShown = 0;
  std::uint32_t endTime = 0;  // A duration until the first tick makes it a time.
  int lineIntervalMs = 0;
  std::optional<std::uint32_t> startTime;
  CaptionCallback callback;
};

VideoCaptionOverlay& Overlay() {
  return Component<VideoCaptionOverlay>::Exists() ? Component<VideoCaptionOverlay>::Get()
                                                  : Component<VideoCaptionOverlay>::Create();
}

void RevealDueLines(VideoCaptionOverlay& overlay, std::uint32_t now) {
  if (overlay.linesShown >= overlay.lineCount) return;
  // Without an interval every line shows at once.
  if (overlay.lineIntervalMs <= 0) {
    overlay.linesShown = overlay.lineCount;
    return;
  }
  // The first line is due at once, hence the 1: at 1200 ms with an interval of 500, 1200 / 500 + 1
  // gives three lines. The unsigned difference stays right when the clock wraps.
  const int due = static_cast<int>((now - *overlay.startTime) / overlay.lineIntervalMs) + 1;
  overlay.linesShown = std::min(overlay.lineCount, due);
}

void DrawLines(const VideoCaptionOverlay& overlay) {
  if (!Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip clip(display, overlay.area);
  bool filled = false;
  for (int line = 0; line < overlay.linesShown; ++line) {
    if (overlay.lines[line].empty()) continue;
    display.SelectDrawSurface(DrawSurface::kPrimary);
    // The box is filled once a draw, before the first line with words; filling again would wipe
    // the lines above.
    if (!std::exchange(filled, true)) display.FillRectRgb(kScreen, overlay.area, {});
    const Point at{overlay.area.x + overlay.area.width / 2,
                   overlay.area.y + line * overlay.usedLineStep};
    display.DrawTextCentred(overlay.font, at, overlay.lines[line]);
    display.SelectDrawSurface(DrawSurface::kBackBuffer);
  }
}

}  // namespace

void SetVideoCaptionArea(const Rect& area, int lineStep, FontId font) {
  Overlay() = {.area = area, .lineStep = lineStep, .usedLineStep = lineStep, .font = font};
}

void SetVideoCaptionText(std::optional<std::string_view> text) {
  VideoCaptionOverlay& overlay = Overlay();
  // Without a display there is no video to lay words over.
  if (!text || text->empty() || !Component<DisplaySystem>::Exists()) {
    overlay.active = false;
    return;
  }
  overlay.lines = {};
  overlay.lineCount = 0;
  const WrappedLines wrapped =
      FormatWrappedText({*text}, overlay.font, overlay.area.width - 2, kMaxCaptionLines);
  for (int line = 0; line < kMaxCaptionLines; ++line) {
    overlay.lines[line] = wrapped[line];
    if (!wrapped[line].empty()) ++overlay.lineCount;
  }
  overlay.usedLineStep = overlay.lineStep;
  // Squeezes the lines to fit: four lines at a step of 20 need 80, so an area 60 high gives a step
  // of 15. lineStep itself is kept for the next text.
  if (overlay.lineCount * overlay.lineStep > overlay.area.height) {
    overlay.usedLineStep = overlay.area.height / overlay.lineCount;
  }
  overlay.linesShown = overlay.lineCount > 0 ? 1 : 0;
  overlay.active = true;
}

void SetVideoCaptionCallback(int durationMs, int lineIntervalMs, CaptionCallback callback) {
  VideoCaptionOverlay& overlay = Overlay();
  overlay.startTime.reset();
  overlay.endTime = static_cast<std::uint32_t>(durationMs);
  overlay.lineIntervalMs = lineIntervalMs;
  overlay.callback = std::move(callback);
}

void CloseVideoCaptions() {
  VideoCaptionOverlay& overlay = Overlay();
  // Cleared before the call, so that a callback which closes the captions again finds nothing to
  // do.
  if (!std::exchange(overlay.active, false)) return;
  // Called through a copy, since the callback may set a new one and so replace the function that
  // is running.
  if (const CaptionCallback callback = overlay.callback) callback(true);
}

void TickVideoCaptions() {
  VideoCaptionOverlay& overlay = Overlay();
  if (!overlay.active) return;
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (!overlay.startTime) {
    overlay.startTime = now;
    overlay.endTime += now;
  }
  RevealDueLines(overlay, now);
  DrawLines(overlay);
  // The overlay stays active, so the callback comes on each further tick until the text is
  // removed, the captions are closed or a new timing is set.
  if (HasReached(now, overlay.endTime)) {
    if (const CaptionCallback callback = overlay.callback) callback(false);
  }
}

bool AreVideoCaptionsActive() { return Overlay().active; }
int GetVideoCaptionLinesShown() { return Overlay().linesShown; }
int GetVideoCaptionLineStep() { return Overlay().usedLineStep; }

}  // namespace kv
