// Videos on the screen: each player undoes at its stop what its flags made it do at its start.
// The players that play are kept in one list, which the main loop ticks.

#include "audio/video_player.h"

#include <algorithm>
#include <utility>

#include "audio/music.h"
#include "audio/sound_system.h"
#include "audio/video_captions.h"
#include "core/component.h"
#include "core/settings/options.h"
#include "display/display_system.h"
#include "platform/files.h"
#include "platform/sound/sound_output.h"
#include "platform/video/video_decoder.h"

namespace kv {
namespace {

using enum VideoFlag;

struct VideoSystemState {
  bool initialised = false;
  std::vector<std::shared_ptr<VideoPlayer>> active;  // The newest first.
  int activeCount = 0;
  int keySkipCount = 0;
  int clickSkipCount = 0;
  // Skips stop it. It is forgotten when it leaves the list, so that a later skip finds nothing.
  std::weak_ptr<VideoPlayer> current;
  Size savedDisplaySize;
};

VideoSystemState& Videos() {
  return Component<VideoSystemState>::Exists() ? Component<VideoSystemState>::Get()
                                               : Component<VideoSystemState>::Create();
}

bool HasDisplay() { return Component<DisplaySystem>::Exists(); }

void RegisterVideoPlayer(std::shared_ptr<VideoPlayer> player) {
  Videos().active.insert(Videos().active.begin(), std::move(player));
}

void UnregisterVideoPlayer(const VideoPlayer& player) {
  VideoSystemState& videos = Videos();
  if (videos.current.lock().get() == &player) videos.current.reset();
  std::erase_if(videos.active, [&](const auto& each) { return each.get() == &player; });
}

// The frames ask the display for its surfaces anew each time, and the sound goes to the sound
// system's output whenever it starts, so a change of display mode leaves the videos nothing to
// catch up on.
void SwitchDisplay(Size size) { TheDisplay().SetDisplayState({.size = size}); }

void FillScreenBlack() {
  DisplaySystem& display = TheDisplay();
  const Rect screen = display.GetDisplayBounds();
  display.FillRectRgb(kScreen, screen, {});
  display.SelectDrawSurface(DrawSurface::kPrimary);
  display.FillRectRgb(kScreen, screen, {});
  display.SelectDrawSurface(DrawSurface::kBackBuffer);
}

}  // namespace

bool InitVideoSystem() {
  VideoSystemState& videos = Videos();
  if (videos.initialised) return true;
  if (!HasDisplay()) return false;
  videos = {.initialised = true};
  return true;
}

VideoPlayer::VideoPlayer(std::string_view path, VideoFlags flags) : flags_(flags), path_(path) {
  InitVideoSystem();
  if (!flags_.Has(kPreload)) return;
  if (std::optional<Bytes> file = ReadWholeFile(path_)) {
    file_ = std::make_shared<const Bytes>(std::move(*file));
  }
}

VideoPlayer::~VideoPlayer() {
  if (playing_) StopVideoPlayback(true);
}

void VideoPlayer::SetVideoSize(Size displaySize) { displayMode_ = displaySize; }

void VideoPlayer::SetVideoEndCallback(EndCallback callback) { onEnd_ = std::move(callback); }

bool VideoPlayer::OpenVideo() {
  std::shared_ptr<const Bytes> file = file_;
  if (!file) {
    std::optional<Bytes> read = ReadWholeFile(path_);
    if (read) file = std::make_shared<const Bytes>(std::move(*read));
  }
  if (file) decoder_ = std::make_unique<VideoDecoder>(file);
  if (!decoder_ || !decoder_->HasPicture()) {
    decoder_.reset();
    return false;
  }
  file_ = std::move(file);
  return true;
}

void VideoPlayer::StartSound() {
  const std::shared_ptr<SoundOutput>& output = TheSoundSystem().GetSoundDriverHandle();
  if (!output) return;
  sound_ = std::make_unique<Playback>(output, file_);
  sound_->SetVolume(TheOptions().overallVolume);
  sound_->Start();
}

void VideoPlayer::RestoreDisplayMode() {
  if (flags_.Has(kSwitchDisplayMode) && flags_.Has(kRestoreDisplayMode)) {
    SwitchDisplay(Videos().savedDisplaySize);
  }
}

bool VideoPlayer::StartVideoPlayback(Point corner, int restarts) {
  SetVideoCaptionText({});
  VideoSystemState& videos = Videos();
  if (!videos.initialised || playing_ || !HasDisplay()) return false;
  DisplaySystem& display = TheDisplay();
  loopLimit_ = restarts;
  loopCount_ = 0;
  if (flags_.Has(kStopMusic)) StopMusic();
  if (flags_.Has(kSwitchDisplayMode)) {
    videos.savedDisplaySize = display.GetDisplaySize();
    if (displayMode_ && displayMode_->width >= 0 &&
        displayMode_->width != display.GetDisplayWidth()) {
      SwitchDisplay(*displayMode_);
    } else {
      flags_.Clear(kRestoreDisplayMode);
    }
  }
  if (!OpenVideo()) {
    error_ = kCannotOpen;
    if (flags_.Has(kSwitchDisplayMode) && flags_.Has(kRestoreDisplayMode)) {
      SwitchDisplay(videos.savedDisplaySize);
      display.InvalidateWholeDisplay();
    }
    return false;
  }

  size_ = {decoder_->Width(), decoder_->Height()};
  corner_ = corner;
  if (corner_.x < 0) corner_.x = (display.GetDisplayWidth() - size_.width) / 2;
  if (corner_.y < 0) corner_.y = (display.GetDisplayHeight() - size_.height) / 2;
  if (flags_.Has(kHideCursor)) display.HideMouseCursor();
  if (flags_.Has(kDirect)) {
    display.SetDisplayCursorDrawing(false);
    display.SetCursorRefreshEnabled(false);
  }
  if (flags_.Has(kTakesInput)) {
    ++videos.activeCount;
    videos.current = weak_from_this();
    if (flags_.Has(kClickSkips)) ++videos.clickSkipCount;
    if (flags_.Has(kKeySkips)) ++videos.keySkipCount;
  }
  if (flags_.Has(kClearScreen)) FillScreenBlack();
  // A player that nobody shares is kept by the list alone, and goes when it stops.
  if (const std::shared_ptr<VideoPlayer> self = weak_from_this().lock()) RegisterVideoPlayer(self);
  playing_ = true;
  nextFrameTime_ = ThePlatform().Milliseconds();
  StartSound();
  return true;
}

bool VideoPlayer::StopVideoPlayback(bool quiet) {
  VideoSystemState& videos = Videos();
  if (!videos.initialised || !playing_) return false;
  // The list may hold the last share of this player, and the callback may drop its owner's.
  const std::shared_ptr<VideoPlayer> keep = weak_from_this().lock();
  playing_ = false;
  decoder_.reset();
  sound_.reset();
  CloseVideoCaptions();
  if (HasDisplay()) {
    DisplaySystem& display = TheDisplay();
    RestoreDisplayMode();
    if (flags_.Has(kRedrawArea)) display.InvalidateDisplayRect(VideoRect());
    if (flags_.Has(kRedrawScreen)) display.InvalidateWholeDisplay();
    if (flags_.Has(kDirect)) {
      display.SetCursorRefreshEnabled(true);
      display.SetDisplayCursorDrawing(true);
    }
    if (flags_.Has(kHideCursor)) display.ShowMouseCursor();
  }
  if (!quiet && flags_.Has(kEndCallback) && onEnd_) onEnd_(false);
  if (flags_.Has(kTakesInput)) {
    --videos.activeCount;
    if (flags_.Has(kClickSkips)) --videos.clickSkipCount;
    if (flags_.Has(kKeySkips)) --videos.keySkipCount;
  }
  UnregisterVideoPlayer(*this);
  return true;
}

// Frames that are overdue are decoded and passed over, so that the picture keeps up with the sound.
bool VideoPlayer::ShowDueFrames() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (!HasReached(now, nextFrameTime_)) return true;
  const PixelFormat format = TheDisplay().GetPixelFormat();
  bool shown = false;
  while (HasReached(now, nextFrameTime_)) {
    if (!decoder_->NextFrame(format, picture_)) return false;
    nextFrameTime_ += decoder_->FramePeriodMs();
    shown = true;
  }
  if (shown) CopyVideoFrame();
  return true;
}

void VideoPlayer::CopyVideoFrame() {
  DisplaySystem& display = TheDisplay();
  const DisplayLock lock(display);
  const ConstPixelView frame(picture_.data(), size_, size_.width);
  const Rect area = VideoRect();
  if (flags_.Has(kDirect)) {
    CopyPixels(frame, display.GetDisplayPrimarySurface().Part(area));
    // Straight to the window: a screen change held over the video stops the frames that would
    // otherwise carry it there.
    display.UpdateWindow();
    return;
  }
  CopyPixels(frame, display.GetDisplayBackSurface().Part(area));
  const bool cursor = flags_.Has(kDrawCursor);
  if (cursor) {
    display.DrawCursorOverVideo(VideoCursorStep::kSave);
    display.DrawCursorOverVideo(VideoCursorStep::kDraw);
  }
  display.PresentRect(area);
  if (cursor) display.DrawCursorOverVideo(VideoCursorStep::kRestore);
}

bool TickVideoPlayer(VideoPlayer& player) {
  if (!Videos().initialised || !player.playing_) return true;
  if (player.ShowDueFrames()) return true;
  if (player.loopLimit_ < 0 || player.loopCount_ < player.loopLimit_) {
    ++player.loopCount_;
    player.decoder_->Rewind();
    player.nextFrameTime_ = ThePlatform().Milliseconds();
    if (player.sound_) player.sound_->Start();
    return true;
  }
  // Read before the stop, which may let the player go.
  const VideoPlayer::EndCallback onEnd = player.onEnd_;
  const bool callsBack = player.flags_.Has(VideoFlag::kEndCallback);
  player.StopVideoPlayback(true);
  if (callsBack && onEnd) onEnd(true);
  return false;
}

void TickVideoPlayers() {
  if (!Videos().initialised) return;
  // A copy, since a tick may take its player off the list, or an end start another.
  const std::vector<std::shared_ptr<VideoPlayer>> players = Videos().active;
  for (const std::shared_ptr<VideoPlayer>& player : players) TickVideoPlayer(*player);
  TickVideoCaptions();
}

void ShutdownVideoPlayers() {
  const std::vector<std::shared_ptr<VideoPlayer>> players = std::exchange(Videos().active, {});
  for (const std::shared_ptr<VideoPlayer>& player : players) player->StopVideoPlayback(true);
}

bool IsAnyVideoPlaying() { return Videos().activeCount > 0; }

bool HandleVideoSkipInput(const WindowEvent& event) {
  VideoSystemState& videos = Videos();
  if (videos.activeCount <= 0) return false;
  const auto skip = [&] {
    if (const std::shared_ptr<VideoPlayer> current = videos.current.lock()) {
      current->StopVideoPlayback(false);
    }
  };
  using enum WindowEvent::Kind;
  switch (event.kind) {
    case kKeyDown:
      if (videos.keySkipCount > 0 &&
          (event.key == Key::kEnter || event.key == Key::kEscape || event.key == Key::kSpace)) {
        skip();
      }
      return true;
    case kButtonUp:
      if (event.button == MouseButton::kLeft && videos.clickSkipCount > 0) skip();
      return true;
    case kTimer:
    case kPointerMove:
    case kButtonDown:
    case kDoubleClick: return true;
    default: return false;
  }
}

}  // namespace kv
