// Captions over a playing video: a black box of up to four lines, revealed one after another, and
// a word to the caller when the caption's time is over or the video has stopped.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

// True: the video stopped and the captions were closed. False: the caption's time is over.
using CaptionCallback = std::function<void(bool videoStopped)>;

// Clears the overlay. `lineStep` is the pixels from one line to the next.
void SetVideoCaptionArea(const Rect& area, int lineStep, FontId font);
// None, or an empty text, takes the caption away without calling back.
void SetVideoCaptionText(std::optional<std::string_view> text);
// The timing starts afresh with the next tick.
void SetVideoCaptionCallback(int durationMs, int lineIntervalMs, CaptionCallback callback);
// Calls back with true when the overlay was showing.
void CloseVideoCaptions();
// After the video frames: draws the revealed lines straight onto the screen.
void TickVideoCaptions();

// What the overlay holds, for its readers.
bool AreVideoCaptionsActive();
int GetVideoCaptionLinesShown();
int GetVideoCaptionLineStep();

}  // namespace kv
