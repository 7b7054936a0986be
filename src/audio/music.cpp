/*
 * Plays one music file at a time and follows a finished one with a randomly drawn ambient track.
 * StartMusicSystem creates the single shared state, and the other public functions do nothing
 * without it. ChooseTrack turns a kind of track into a name, FindTrack turns that into a path, and
 * PlayMusicFile loads the whole file into a Playback. A timer keeps the output fed, while
 * TickMusic looks every five seconds whether the track has ended. The paused and stopped flags
 * decide whether it may start another.
 */
#include "audio/music.h"

#include <memory>
#include <optional>
#include <utility>

#include "audio/sound_dice.h"
#include "audio/sound_system.h"
#include "audio/soundtrack.h"
#include "core/component.h"
#include "core/files/folders.h"
#include "core/settings/options.h"
#include "core/system/log_file.h"
#include "core/system/switches.h"
#include "frontend/main_menu.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr int kVolumePerLevel = 32;
constexpr int kServicePeriodMs = 60;
// Up to five seconds of silence can therefore lie between two tracks.
constexpr std::uint32_t kCheckPeriodMs = 5000;

// Exists from start-up to shutdown, unless the music is switched off.
struct Music {
  std::shared_ptr<SoundOutput> output;
  TimerId service = TimerId::kNone;
  SoundtrackConfig soundtrack;
  std::unique_ptr<Playback> track;
  int level = 0;
  bool stopped = true;  // No ambient track follows while this is set.
  bool paused = false;
  // Empty until the first check, which is then due at once.
  std::optional<std::uint32_t> nextCheck;
  // -1 matches no index, so the first draw is free.
  int lastAmbient = -1;
};

bool HasMusic() { return Component<Music>::Exists(); }

Music& TheMusic() { return Component<Music>::Get(); }

std::optional<std::string> DrawAmbientTrack(Music& music) {
  const int count = static_cast<int>(music.soundtrack.ambient.size());
  if (count == 0) return std::nullopt;
  int index = 0;
  // Rolls again while the last track comes up. With three tracks and lastAmbient 1, a roll of 2
  // gives index 1 and is repeated. A single track may repeat, or the loop would never end.
  do {
    index = RollSoundDice(count) - 1;
  } while (index == music.lastAmbient && count > 1);
  music.lastAmbient = index;
  return music.soundtrack.ambient[index];
}

std::optional<std::string> ChooseTrack(Music& music, MusicTrackKind kind) {
  switch (kind) {
    case MusicTrackKind::kIntro: return music.soundtrack.intro;
    case MusicTrackKind::kAmbient: return DrawAmbientTrack(music);
    case MusicTrackKind::kVictory: return music.soundtrack.victory;
    case MusicTrackKind::kDefeat: return music.soundtrack.defeat;
  }
  return std::nullopt;
}

void PlayMusicFile(Music& music, std::string_view path) {
  music.track.reset();
  std::optional<Bytes> file = ReadWholeFile(path);
  // The old track is already gone, so an unreadable file means silence. The stopped flag keeps its
  // value: if it is clear, TickMusic tries again at its next check.
  if (!file) return;
  music.track =
      std::make_unique<Playback>(music.output, std::make_shared<const Bytes>(std::move(*file)));
  music.track->SetVolume(TheOptions().musicVolume * kVolumePerLevel);
  music.track->Start();
  music.stopped = false;
}

// The music's service keeps the track decoded ahead. It is periodic work that the platform runs
// from the main loop and also during every wait and loading step, so the music plays on while the
// game is busy, and the track is never touched by two threads.
void MusicServiceThread() {
  if (HasMusic()) TheMusic().output->Serve();
}

void StartMusicThread(Music& music) {
  music.service =
      ThePlatform().StartTimer(kServicePeriodMs, TimerScope::kAlsoInWaits, MusicServiceThread);
}

void StopMusicThread(Music& music) {
  ThePlatform().StopTimer(std::exchange(music.service, TimerId::kNone));
}

}  // namespace

void StartMusicSystem() {
  ShutdownMusicSystem();
  const std::shared_ptr<SoundOutput>& output = TheSoundSystem().GetSoundDriverHandle();
  if (!TheSwitches().musicEnabled || !output) return;

  Music& music = Component<Music>::Create();
  music.output = output;
  music.level = TheOptions().musicVolume;
  if (!FileExists(TheOptions().musicIniFile)) {
    // The path goes back into the options because ReadMusicConfig takes it from there.
    TheOptions().musicIniFile =
        FindGameFile("Vorundale3.ini", FileCategory::kMusic, IfMissing::kFirstCandidate);
    ApplySoundtrackChoice(false);
  }
  ReadMusicConfig(false);
  StartMusicThread(music);
}

void ShutdownMusicSystem() {
  if (!HasMusic()) return;
  // The timer's id lives in the state, so it must be stopped before the state is destroyed.
  StopMusicThread(TheMusic());
  Component<Music>::Destroy();
}

void ReadMusicConfig(bool restart) {
  if (!HasMusic()) return;
  // The log has always stayed indented from here on.
  TheStartupLog().ControlLogFile(LogControl::kIndent);
  std::optional<SoundtrackConfig> soundtrack = ReadSoundtrack(TheOptions().musicIniFile);
  // A failed read keeps the old soundtrack, and the current track plays on even if a restart was
  // asked for.
  if (!soundtrack) return;
  TheMusic().soundtrack = std::move(*soundtrack);
  if (!restart) return;

  StopMusic();
  WriteLogLine("readMusicConfig:: stopped music");
  PlayMusicTrack(MusicTrackKind::kIntro);
  WriteLogLine("readMusicConfig:: played music");
}

void PlayMusicTrack(MusicTrackKind kind) {
  if (!HasMusic() || TheMusic().level <= 0) return;
  if (IsMusicPlaying()) StopMusic();
  if (const auto name = ChooseTrack(TheMusic(), kind)) PlayMusicFile(TheMusic(), FindTrack(*name));
}

void StopMusic() {
  if (!HasMusic()) return;
  TheMusic().track.reset();
  TheMusic().stopped = true;
}

void PauseMusic() {
  if (!HasMusic()) return;
  Music& music = TheMusic();
  // Pauses do not nest. After two pauses a single resume brings the music back.
  if (std::exchange(music.paused, true)) return;
  if (music.track) music.track->SetPaused(true);
  music.stopped = true;
}

// On purpose this also ends a stop, so that an ambient track follows.
void ResumeMusic() {
  if (!HasMusic()) return;
  Music& music = TheMusic();
  if (!std::exchange(music.paused, false)) return;
  if (music.track) music.track->SetPaused(false);
  music.stopped = false;
}

bool IsMusicPlaying() { return HasMusic() && TheMusic().track && !TheMusic().track->IsFinished(); }

void SetMusicVolume(int level) {
  if (!HasMusic()) return;
  Music& music = TheMusic();
  // The new level must be stored first, as PlayMusicTrack refuses to play at level 0. Going from 0
  // to 3 starts an ambient track, 3 to 2 only changes the volume to 2 * 32 = 64, and 3 to 0 drops
  // the track.
  const int before = std::exchange(music.level, level);
  if (before == 0 && level > 0) PlayMusicTrack(MusicTrackKind::kAmbient);
  if (before > 0 && level == 0) StopMusic();
  // Comes last because PlayMusicFile sets a new track's volume from the options, not from this
  // level.
  if (music.track) music.track->SetVolume(level * kVolumePerLevel);
}

void TickMusic() {
  if (!HasMusic()) return;
  Music& music = TheMusic();
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (music.paused || music.stopped) return;
  if (music.nextCheck && HasReached(*music.nextCheck, now)) return;
  music.nextCheck = now + kCheckPeriodMs;
  if (!IsMusicPlaying()) PlayMusicTrack(MusicTrackKind::kAmbient);
}

}  // namespace kv
