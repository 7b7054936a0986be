// Sounds that are placed by where they lie from the centre of the view, and the battle's ambience.
#pragma once

#include <string_view>

#include "audio/sound_types.h"
#include "core/geometry.h"

namespace kv {

// With the making and the closing of the object grid.
void ResetWorldSounds();
void StopWorldSounds();

// Once in a frame, and when the battle is paused or resumed.
void UpdateWorldSounds();
// The object grid's extra step in each frame, which lets voices follow each other sooner.
void AdvanceVoiceCounter();

// After the volume option has changed.
void BuildVolumeTable();

int GetSoundVolumeIndex(Cell cell);
int GetSoundPanIndex(int column);
// What those indexes stand for.
int GetVolumeAtTile(Cell cell);
float GetPanAtColumn(int column);

// Starts the terrain's loop, and changes it at dusk and dawn.
void UpdateTerrainAmbient(bool volumeOnly = false);

// Once in a frame. The reference is the hit points that the next beat is judged against.
void UpdateHeroHeartbeat();
void SetWorldSoundReference(int hitPoints);

}  // namespace kv
