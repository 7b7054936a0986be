// Neutral bodies for what other folders already call here and is still to be written.

#include "audio/announcements.h"
#include "audio/object_sounds.h"
#include "audio/sample_bank.h"
#include "audio/talking_head.h"
#include "audio/video_player.h"
#include "audio/world_sounds.h"

namespace kv {

void PlayUnitAttackSound(UnitMapObject&) {}
void UpdateTerrainAmbient(bool) {}
bool PlaySystemAnnouncement(Announcement) { return false; }
void RequestUnitVoiceEvent(MapObjectBase&, UnitSoundEventKind, bool) {}
void DetachObjectSounds(MapObjectBase&) {}
void UpdateBuildingSound(BuildingMapObject&) {}
void UpdateScenerySound(SceneryMapObject&) {}
void InitSampleBank(int) {}
void ShutdownSampleBank() {}
void TickBankSlots() {}
// Neither argument is kept: the path goes unread here, whatever the flags ask for.
VideoPlayer::VideoPlayer(std::string_view, VideoFlags) {}
VideoPlayer::~VideoPlayer() {}
void VideoPlayer::SetVideoSize(Size) {}
void VideoPlayer::SetVideoEndCallback(EndCallback) {}
// False means that playback did not begin, so no stop and no end callback has to follow.
bool VideoPlayer::StartVideoPlayback(Point, int) { return false; }
bool InitVideoSystem() { return false; }
void ShutdownVideoPlayers() {}
void TickVideoPlayers() {}
void RefreshVideoSurfaces() {}
bool HandleVideoSkipInput(const WindowEvent&) { return false; }
void SetVideoCaptionArea(Rect, int, int, FontId) {}
void SetVideoCaptionText(std::string_view) {}
void SetVideoCaptionCallback(int, int, VideoCaptionCallback) {}
void CloseVideoCaptions() {}
void ResetWorldSounds() {}
void StopWorldSounds() {}
void PlaySoundAtTile(std::string_view, Cell) {}
void UpdateWorldSounds() {}
void BuildVolumeTable() {}
void AdvanceVoiceCounter() {}
void PlayDeathSoundAtTile(int, Cell) {}
void UpdateUnitSound(UnitMapObject&) {}
void PlayBuildSound() {}
void EndPortraitVideo() {}
bool IsPortraitVideoPlaying() { return false; }
void PlayLocalHeroVoice(HeroVoice) {}
// The column is ignored, so a sound panned by this sits in the middle.
float GetPanAtColumn(int) { return kCentrePan; }
// The empty braces make an int of 0, whatever the tile.
int GetVolumeAtTile(Cell) { return {}; }
// An empty optional is a normal answer: Speak in unit_voices.cpp then returns before it binds a
// channel, so the unit stays silent.
std::optional<SoundId> GetBankSample(const BankRequest&) { return {}; }
void PlayMissileSoundAtTile(int, Cell) {}
void UpdateHeroHeartbeat() {}
void SetWorldSoundReference(int) {}

}  // namespace kv
