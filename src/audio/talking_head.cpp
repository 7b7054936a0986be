// The talking head: a small video of a building's character over the command panel.

#include "audio/talking_head.h"

#include <memory>
#include <string>

#include "audio/video_player.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/files/folders.h"
#include "display/display_system.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr Size kHeadSize{80, 90};
constexpr int kWideScreen = 1024;
constexpr Point kWideCorner{480, 640};
constexpr Point kNarrowCorner{365, 475};
constexpr int kShownTwice = 1;
constexpr VideoFlags kHeadFlags{VideoFlag::kPreload, VideoFlag::kEndCallback,
                                VideoFlag::kRedrawScreen};

// The command panel draws around the head while it is shown.
std::shared_ptr<VideoPlayer> PortraitVideoPlayer;
bool PortraitVideoPlaying = false;

void ForgetPortraitVideo() {
  PortraitVideoPlayer.reset();
  PortraitVideoPlaying = false;
  if (Component<DisplaySystem>::Exists()) TheDisplay().ClearDisplayExcludedRect();
  InvalidateCommandPanel();
}

}  // namespace

void StartPortraitVideo(std::string_view characterName) {
  EndPortraitVideo();
  // The name comes from a scenario, so it may only name a file of the characters' folder.
  const std::string file = std::string(characterName) + ".bik";
  const std::string path = "Characters\\" + file;
  if (!IsBareFileName(file) || !FileExists(path) || !HasMapView()) return;

  const bool wide = TheMapView().GetMapViewScreenWidth() == kWideScreen;
  const Point corner = wide ? kWideCorner : kNarrowCorner;
  auto player = std::make_shared<VideoPlayer>(path, kHeadFlags);
  player->SetVideoEndCallback([](bool) { ForgetPortraitVideo(); });
  PortraitVideoPlayer = player;
  PortraitVideoPlaying = true;
  TheDisplay().SetDisplayExcludedRect(Rect::At(corner, kHeadSize));
  InvalidateCommandPanel();
  if (!player->StartVideoPlayback(corner, kShownTwice)) ForgetPortraitVideo();
}

void EndPortraitVideo() {
  const std::shared_ptr<VideoPlayer> player = PortraitVideoPlayer;
  if (player != nullptr && player->IsVideoPlaying()) player->StopVideoPlayback(true);
  if (player != nullptr || PortraitVideoPlaying) ForgetPortraitVideo();
}

bool IsPortraitVideoPlaying() { return PortraitVideoPlaying; }

}  // namespace kv
