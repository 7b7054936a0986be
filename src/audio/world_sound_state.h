// The sound state of a running battle: the tables that place sounds, the few looping sounds that
// all objects share, the throttles and the heartbeat. A new object grid starts it afresh.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "audio/sound_types.h"
#include "core/geometry.h"

namespace kv {

class MapObjectBase;
class UnitLogicObject;

inline constexpr int kHearingBox = 25;  // Tiles from the view's centre, in each direction.
inline constexpr int kVolumeSteps = 25;
inline constexpr int kPanSteps = 50;
inline constexpr int kMovementSlots = 3;
inline constexpr int kFireSlots = 2;
inline constexpr int kHeartbeatStages = 10;

// Footsteps, wheels and wings: one loop serves every mover of its kind that is near.
struct MovementSoundSlot {
  bool inUse = false;
  int distance = 0;
  int pan = 0;
  ChannelId channel = kNoChannel;
  bool needsStart = false;
  int sound = -1;  // A row of the movement table.
  MapObjectBase* owner = nullptr;
  bool inWater = false;
};

struct FireSoundSlot {
  bool inUse = false;
  int distance = 0;
  int pan = 0;
  ChannelId channel = kNoChannel;
  MapObjectBase* owner = nullptr;
};

struct HeartbeatStage {
  int threshold = 0;  // Hit points below which it applies.
  int volume = 0;
  int intervalMs = -1;  // Until the hero's hit points are known.
  bool fast = false;
};

struct Heartbeat {
  int lastHitPoints = 30000;
  bool beating = false;
  bool fading = false;
  bool boundIsFast = false;
  ChannelId channel = kNoChannel;
  int stage = -1;
  std::uint32_t lastBeat = 0;
  std::uint32_t stageStart = 0;
  std::array<HeartbeatStage, kHeartbeatStages> stages{};
};

struct TerrainAmbience {
  bool playing = false;
  ChannelId channel = kNoChannel;
  bool night = false;
};

struct WorldSoundState {
  std::array<int, kVolumeSteps> volumes{};
  std::array<float, kPanSteps> pans{};
  std::array<MovementSoundSlot, kMovementSlots> movement{};
  std::array<FireSoundSlot, kFireSlots> fires{};
  // Each counts world sound ticks since it was last reset.
  int voiceCounter = 80;
  int deathCounter = 40;
  int announcementCounter = 40;
  int readyCounter = 40;
  Heartbeat heartbeat;
  TerrainAmbience terrain;
  int announcementMemory = 0;  // What a full army was last announced at.
};

WorldSoundState& TheWorldSounds();

void BuildPanTable();
int GetVoicePanIndex(int column);

// Strictly inside the hearing box, and seen by the player or heard from a view that is.
bool IsInHearingRange(const MapObjectBase& object);
bool IsInHearingBox(Cell cell);

// Places a channel by a tile's distance and column.
void PlaceChannel(ChannelId channel, int distance, int pan);
void PlaceChannelAt(ChannelId channel, Cell cell);

// The local player's hero while it is on the map, or null.
UnitLogicObject* LocalHero();

// Frees the movement or fire slot of a channel that is taken for another sound.
void OnGridSoundChannelTaken(ChannelId channel);

// Step 3 of the world sound tick.
void ServiceMovementSlots();

}  // namespace kv
