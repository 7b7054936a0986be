// The soundtrack: a theme in the menus, a fanfare after a battle, and ambient tracks in between.
#pragma once

namespace kv {

enum class MusicTrackKind { kIntro, kAmbient, kVictory, kDefeat };

inline constexpr int kMaxMusicLevel = 4;

void StartMusicSystem();
void ShutdownMusicSystem();

// Reads the soundtrack file that the options name.
void ReadMusicConfig(bool restart);

void PlayMusicTrack(MusicTrackKind kind);
void StopMusic();
void PauseMusic();
void ResumeMusic();
bool IsMusicPlaying();
void SetMusicVolume(int level);

// From the main loop: follows a finished track with an ambient one.
void TickMusic();

}  // namespace kv
