// Videos: the logo, the campaign's scenes and the talking heads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/content_ids.h"
#include "core/enums.h"
#include "core/geometry.h"

namespace kv {

struct WindowEvent;

enum class VideoFlag : std::uint32_t {
  kPreload = 0x1,
  kEndCallback = 0x4,
  kClearScreen = 0x8,
  kHideCursor = 0x10,
  kSwitchDisplayMode = 0x20,
  kDirect = 0x40,  // Frames go straight to the visible screen.
  kStopMusic = 0x80,
  kKeySkips = 0x100,
  kClickSkips = 0x200,
  kTakesInput = 0x400,
  kRedrawArea = 0x800,
  kRedrawScreen = 0x1000,
  kRestoreDisplayMode = 0x2000,
  kDrawCursor = 0x4000,
};
using VideoFlags = Flags<VideoFlag>;

// The list of active videos shares a player for as long as it plays, so whoever starts one need
// not keep it. Make it with std::make_shared.
class VideoPlayer : public std::enable_shared_from_this<VideoPlayer> {
 public:
  static constexpr Point kCentred{-1, -1};
  using EndCallback = std::function<void(bool playedToEnd)>;

  VideoPlayer(std::string_view path, VideoFlags flags);
  ~VideoPlayer();

  // The display mode for kSwitchDisplayMode.
  void SetVideoSize(Size displaySize);
  void SetVideoEndCallback(EndCallback callback);

  // A negative number of restarts goes on for ever.
  [[nodiscard]] bool StartVideoPlayback(Point corner = kCentred, int restarts = 0);
  // A quiet stop does not call back. False when it was not playing.
  bool StopVideoPlayback(bool quiet);
  bool IsVideoPlaying() const;
};

bool InitVideoSystem();
void ShutdownVideoPlayers();
void TickVideoPlayers();
// After a change of display mode.
void RefreshVideoSurfaces();

// True when a playing video has swallowed the event, whether or not it was skipped by it.
bool HandleVideoSkipInput(const WindowEvent& event);

// The one caption box under a playing video. Setting the area clears the box; a text wraps into
// at most four lines, one more shown every line interval. The callback hears false each tick once
// the caption's time is over, and true once when the box closes because the video stopped.
using VideoCaptionCallback = std::function<void(bool videoStopped)>;
void SetVideoCaptionArea(Rect area, int lineStep, int unused, FontId font);
// An empty text hides the box without calling back.
void SetVideoCaptionText(std::string_view text);
void SetVideoCaptionCallback(int durationMs, int lineIntervalMs, VideoCaptionCallback callback);
void CloseVideoCaptions();

}  // namespace kv
