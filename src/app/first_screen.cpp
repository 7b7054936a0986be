/*
 * Chooses what the player sees when start-up is over. A launch from a lobby leads to the
 * connection screen with a hero already set; any other launch tries the logo video and then shows
 * the main menu. Two places open that menu: EnterFirstScreen when the logo does not start, and the
 * video's end callback when it does.
 */
#include "app/first_screen.h"

#include <memory>
#include <optional>
#include <string>

#include "audio/music.h"
#include "audio/video_player.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/system/display_modes.h"
#include "core/system/log_file.h"
#include "core/system/process_state.h"
#include "frontend/main_menu.h"
#include "frontend/pointer_hook.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "net/session/lobby.h"
#include "platform/files.h"

namespace kv {
namespace {

// A player who has skipped the logo this often has seen enough of it.
constexpr int kSkipsToRetireLogo = 2;
// Serves both as the mode that must be supported for the logo to play and as the size of the
// video.
constexpr DisplayMode kLogoMode = DisplayMode::k640x480;

constexpr VideoFlags kLogoFlags{
    VideoFlag::kEndCallback, VideoFlag::kClearScreen,  VideoFlag::kHideCursor,
    VideoFlag::kDirect,      VideoFlag::kStopMusic,    VideoFlag::kSwitchDisplayMode,
    VideoFlag::kKeySkips,    VideoFlag::kClickSkips,   VideoFlag::kRestoreDisplayMode,
    VideoFlag::kTakesInput,  VideoFlag::kRedrawScreen,
};

void EnterThroughLobby() {
  WriteLogLine("Enter through lobby...");
  // A failure does not stop the entry; the result is handed to the connection screen at the end.
  const bool started = ApplyLobbySettings();
  // With no preselected record a default-constructed hero becomes the current one, so the lines
  // below have a hero to work with either way.
  SetCurrentHero(LoadPreselectedHeroRecord().value_or(HeroRecord()));
  WriteLogLine("Preselected hero loaded: <%s>", GetCurrentHero().name);
  SetGameMode(GameMode::kMultiplayer);
  InstallFrontEndPointer();
  PlayMusicTrack(MusicTrackKind::kIntro);
  FinishStartingUp();
  OpenLobbyConnectionScreen(GetLobbySettings()->host, started);
}

std::optional<std::string> FindLogoVideo(std::string_view name) {
  const std::string path = JoinPath("VIDEO", name);
  return FileExists(path) ? std::optional(path) : std::nullopt;
}

void OnLogoVideoEnded(bool playedToEnd) {
  if (!playedToEnd) {
    // StartLogo compares this count with the limit: at 1 the logo still plays, at 2 the test 2 >=
    // 2 leaves it out. Watching to the end does not reset it.
    ++TheOptions().timesSkippedThroughIntro;
    SaveOptionsToRegistry();
  }
  ShowMainMenu();
}

// False when the logo does not play, for whatever reason.
bool StartLogo() {
  if (TheOptions().timesSkippedThroughIntro >= kSkipsToRetireLogo ||
      !TheSupportedModes()[kLogoMode]) {
    WriteLogLine("   Skip video and go straight there");
    return false;
  }
  WriteLogLine("   Play video first");
  const std::optional<std::string> path = FindLogoVideo("Logo.bik");
  if (!path) {
    WriteLogLine("   Did not find Logo.bik anywhere");
    return false;
  }

  WriteLogLine("   Playing Logo.bik from <%s>", *path);
  const auto player = std::make_shared<VideoPlayer>(*path, kLogoFlags);
  player->SetVideoSize(kDisplayModeSizes[kLogoMode]);
  // Must be set before playback starts, because once StartLogo returns true this callback is what
  // opens the main menu.
  player->SetVideoEndCallback(OnLogoVideoEnded);
  const bool started = player->StartVideoPlayback({0, 0});
  WriteLogLine(started ? "   Playing has started successfully"
                       : "   Playing has started UNsuccessfully");
  return started;
}

}  // namespace

void EnterFirstScreen() {
  StartLobbyConnection();
  if (IsLobbyLaunched()) return EnterThroughLobby();
  WriteLogLine("Enter through main menu...");
  if (!StartLogo()) ShowMainMenu();
}

}  // namespace kv
