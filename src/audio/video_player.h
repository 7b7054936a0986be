// Videos: the logo, the campaign's scenes and the talking heads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content_ids.h"
#include "core/enums.h"
#include "core/geometry.h"

namespace kv {

class Playback;
class VideoDecoder;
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
  bool IsVideoPlaying() const { return playing_; }
  // Kept from a start that failed: kCannotOpen when the file held no video.
  int LastVideoError() const { return error_; }
  Rect VideoRect() const { return Rect::At(corner_, size_); }

  static constexpr int kCannotOpen = 2002;

 private:
  friend bool TickVideoPlayer(VideoPlayer& player);

  bool OpenVideo();
  void RestoreDisplayMode();
  bool ShowDueFrames();
  void CopyVideoFrame();
  void StartSound();

  VideoFlags flags_;
  bool playing_ = false;
  int error_ = 0;
  int loopLimit_ = 0;
  int loopCount_ = 0;
  std::optional<Size> displayMode_;
  Point corner_;
  Size size_;
  std::string path_;
  std::shared_ptr<const std::vector<std::uint8_t>> file_;  // Read whole, at once with kPreload.
  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<Playback> sound_;
  std::vector<std::uint16_t> picture_;
  std::uint32_t nextFrameTime_ = 0;
  EndCallback onEnd_;
};

// True while it goes on.
bool TickVideoPlayer(VideoPlayer& player);

bool InitVideoSystem();
void ShutdownVideoPlayers();
void TickVideoPlayers();

// True when a playing video has swallowed the event, whether or not it was skipped by it.
bool HandleVideoSkipInput(const WindowEvent& event);
bool IsAnyVideoPlaying();

}  // namespace kv
