// Sounds placed on the map: how loud and how far to the side a tile is heard, the sounds that
// events play at a tile, and the tick that lets every object sound once in a frame.

#include "audio/world_sounds.h"

#include <algorithm>
#include <cstdlib>

#include "audio/object_sounds.h"
#include "audio/sample_bank.h"
#include "audio/sound_dice.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/component.h"
#include "core/settings/options.h"
#include "data/types/type_tables.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/events/sounds.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// At an overall volume equal to kFullVolume the table runs 125, 120, 115 and so on down to 10 at
// step 23, and the last step is silent.
constexpr int kLoudestStep = 125;
constexpr int kVolumeStep = 5;
constexpr float kMaxPan = 127;
constexpr int kDeathGap = 30;  // World ticks between two death cries.

// Half the width of the heard field, in tiles, by the width of the screen.
int HalfWidthTiles() {
  // A wider screen shows more tiles, so its columns are spread over a wider field. At 800 the half
  // width is 25, which makes the field exactly kPanSteps tiles wide.
  switch (GetScreenWidthSetting()) {
    case 1024: return 30;
    case 1280: return 35;
    case 1600: return 40;
    default: return kHearingBox;
  }
}

// Without a map view this gives a default cell, so distances can still be worked out before the
// view exists.
Cell ViewCentre() { return HasMapView() ? TheMapView().GetViewCentreTile() : Cell{}; }

// With no fog of war every tile counts as revealed.
bool IsRevealed(Cell cell) { return !HasFogOfWar() || TheFogOfWar().IsFogTileRevealed(cell); }

int PanIndexFor(int column, int halfWidth) {
  const int centre = ViewCentre().x;
  // On purpose: a view at the half width's column measures the distance, not the place.
  const int index = centre == halfWidth ? std::abs(column - centre) : column - (centre - halfWidth);
  // Columns outside the field share its outermost step. With the centre at 60 and a half width of
  // 25, column 60 gives 25, column 35 gives 0, and column 85 would give 50, which is held at 49.
  // Without the clamp it would read past the pan table.
  return std::clamp(index, 0, kPanSteps - 1);
}

// Plays a bank sample once, placed at a tile, and lets it go when it is done.
void PlayBankSampleAt(const BankRequest& request, SoundGroup group, Cell cell) {
  const std::optional<SoundId> sound = GetBankSample(request);
  if (!sound) return;
  SoundSystem& system = TheSoundSystem();
  const ChannelId channel = system.BindSoundChannel(*sound, {.group = group});
  if (channel == kNoChannel) return;
  // The channel is placed between binding and playing, so the sample is at its tile's volume and
  // side from its first moment.
  PlaceChannelAt(channel, cell);
  system.PlaySoundChannel(channel, kPlayOnce, true);
}

}  // namespace

WorldSoundState& TheWorldSounds() {
  // The state is made on first use, so no caller has to check for it. Its volumes and pans are all
  // zero until ResetWorldSounds has built the tables.
  return Component<WorldSoundState>::Exists() ? Component<WorldSoundState>::Get()
                                              : Component<WorldSoundState>::Create();
}

void ResetWorldSounds() {
  // This wipes the tables as well, so both have to be built after it. The counters return to
  // values above zero: deathCounter starts at 40, past the gap of 30, and the first death is heard
  // at once. Slots are overwritten without their channels being released; StopWorldSounds does
  // that.
  TheWorldSounds() = {};
  BuildVolumeTable();
  BuildPanTable();
  TheSoundSystem().SetChannelStealCallback(OnGridSoundChannelTaken);
}

void StopWorldSounds() {
  WorldSoundState& state = TheWorldSounds();
  SoundSystem& sound = TheSoundSystem();
  // The exchange clears the ambience in the same step that hands its old channel over for closing,
  // so the state never names a closed stream.
  sound.CloseStreamChannel(std::exchange(state.terrain, {}).channel);
  sound.SetEaxEnvironment(sound.Is3DSoundEnabled() ? EaxRoom::kAlley : EaxRoom::kOff);
  sound.CloseAllStreams();
  for (MovementSoundSlot& slot : state.movement) sound.ReleaseSoundChannel(slot.channel);
  for (FireSoundSlot& slot : state.fires) sound.ReleaseSoundChannel(slot.channel);
  sound.ReleaseSoundChannel(state.heartbeat.channel);
  // The slots are emptied only after their channels have been released, because they hold the sole
  // shown record of them. Emptying them also drops the owner pointers, which must not outlive the
  // objects of the grid. The tables and the counters are left as they are.
  state.movement = {};
  state.fires = {};
  state.heartbeat = {};
}

void BuildVolumeTable() {
  std::array<int, kVolumeSteps>& volumes = TheWorldSounds().volumes;
  // The cast keeps the division from being done in whole numbers, which would turn each volume
  // below kFullVolume into a scale of 0.
  const double scale = TheOptions().overallVolume / static_cast<double>(kFullVolume);
  for (int step = 0; step < kVolumeSteps - 1; ++step) {
    volumes[step] = static_cast<int>(scale * (kLoudestStep - kVolumeStep * step));
  }
  volumes.back() = 0;
}

void BuildPanTable() {
  float pan = 0;
  for (int step = 0; step < kPanSteps; ++step) {
    // Adding 3 and 2 in turn gives an average of 2.5 a step: 3, 5, 8, 10 and so on, up to 125 at
    // step 49. The middle of the table, step 25, holds 65.
    pan = std::min(pan + (step % 2 == 0 ? 3.0F : 2.0F), kMaxPan);
    TheWorldSounds().pans[step] = pan;
  }
}

int GetSoundVolumeIndex(Cell cell) {
  const Cell centre = ViewCentre();
  // The longer of the two axes counts, not the diagonal: a tile 3 columns and 10 rows away has
  // distance 10. Anything 24 or more tiles away falls on the last, silent step.
  const int distance = std::max(std::abs(centre.x - cell.x), std::abs(centre.y - cell.y));
  return std::clamp(distance, 0, kVolumeSteps - 1);
}

int GetSoundPanIndex(int column) { return PanIndexFor(column, HalfWidthTiles()); }

// The voices keep to a narrower field, and lean less far to the sides.
int GetVoicePanIndex(int column) {
  constexpr int kSideShift = 5;
  // Voices use the same half width of 25 at every resolution, where the other sounds follow the
  // width of the screen.
  const int index = PanIndexFor(column, kHearingBox);
  if (index == 12) return 0;
  if (index == 36) return kPanSteps - 1;
  if (index >= 13 && index <= 21) return index - kSideShift;
  if (index >= 30 && index <= 35) return index + kSideShift;
  return index;
}

int GetVolumeAtTile(Cell cell) { return TheWorldSounds().volumes[GetSoundVolumeIndex(cell)]; }

float GetPanAtColumn(int column) { return TheWorldSounds().pans[GetSoundPanIndex(column)]; }

bool IsInHearingBox(Cell cell) {
  const Cell centre = ViewCentre();
  // A tile 24 away is still inside and one 25 away is not. As step 24 of the volume table is 0,
  // the outermost ring passes this test yet is placed silently.
  return std::abs(cell.x - centre.x) < kHearingBox && std::abs(cell.y - centre.y) < kHearingBox;
}

bool IsInHearingRange(const MapObjectBase& object) {
  return IsInHearingBox(object.tile) && (object.visible || IsRevealed(ViewCentre()));
}

// Both numbers are table indexes, not a volume or a pan. They are clamped here because a caller
// may pass values it has worked out or stored itself, and one out of range would read outside the
// tables.
void PlaceChannel(ChannelId channel, int distance, int pan) {
  const WorldSoundState& state = TheWorldSounds();
  TheSoundSystem().SetChannelVolume(channel,
                                    state.volumes[std::clamp(distance, 0, kVolumeSteps - 1)]);
  TheSoundSystem().SetChannelPan(channel, state.pans[std::clamp(pan, 0, kPanSteps - 1)]);
}

void PlaceChannelAt(ChannelId channel, Cell cell) {
  PlaceChannel(channel, GetSoundVolumeIndex(cell), GetSoundPanIndex(cell.x));
}

// A hero without a display object is treated like no hero at all, so callers need a single null
// test before they use its cell or owner.
UnitLogicObject* LocalHero() {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  return hero != nullptr && hero->HasDisplayObject() ? hero : nullptr;
}

void PlayFlatSound(std::string_view fileName) {
  // The check lets interface code call this while no sound system exists. The channel is dropped,
  // since a flat sound is never moved afterwards.
  if (Component<SoundSystem>::Exists()) std::ignore = TheSoundSystem().PlaySoundFile(fileName);
}

void PlaySoundAtTile(std::string_view fileName, Cell cell) {
  // One revealed tile is enough, either the sound's own or the one at the view's centre. A sound
  // under the fog is therefore heard while the player looks at explored ground.
  if (!IsInHearingBox(cell) || !(IsRevealed(cell) || IsRevealed(ViewCentre()))) return;
  const ChannelId channel = TheSoundSystem().PlaySoundFile(fileName);
  PlaceChannelAt(channel, cell);
}

void PlayDeathSoundAtTile(int sample, Cell cell) {
  int& counter = TheWorldSounds().deathCounter;
  // The counter must exceed 30, so after one cry the next can come on the 31st counted tick. It is
  // reset before the sample is looked up, so a request the bank cannot fill uses up the gap too.
  if (counter <= kDeathGap) return;
  counter = 0;
  PlayBankSampleAt({.category = BankCategory::kDeath, .index = sample}, SoundGroup::kCombat, cell);
}

void PlayMissileSoundAtTile(int sample, Cell cell) {
  // Missiles have no throttle of their own; each call asks for a channel in the movement group.
  PlayBankSampleAt({.category = BankCategory::kMissile, .index = sample}, SoundGroup::kMovement,
                   cell);
}

void PlayBuildSound() {
  SoundSystem& sound = TheSoundSystem();
  const ChannelId channel = sound.BindSoundChannel(kBuildSound, {.group = SoundGroup::kReport});
  sound.SetChannelVolume(channel, TheOptions().overallVolume);
  sound.PlaySoundChannel(channel, kPlayOnce, true);
}

void PlayLocalHeroVoice(HeroVoiceLine line) {
  const UnitLogicObject* hero = LocalHero();
  if (hero == nullptr) return;
  // The bank keeps hero voices behind those of the army types, one for each owner: with 60 army
  // types, the hero of side 2 would use index 62.
  BankRequest request{.index = ArmyTypeCount() + hero->GetObjectOwner()};
  if (line == HeroVoiceLine::kCastingSpell) {
    const int roll = RollSoundDice(100);
    request.category = BankCategory::kHeroSpellVoice;
    // Rolls up to 50 take the first variant, 51 to 90 the second and anything higher the third, so
    // the third is the rare one.
    request.variant = roll <= 50 ? 1 : roll <= 90 ? 2 : 3;
  } else {
    request.category = BankCategory::kHeroManaVoice;
  }
  const std::optional<SoundId> sound = GetBankSample(request);
  if (!sound) return;
  SoundSystem& system = TheSoundSystem();
  const ChannelId channel = system.BindSoundChannel(*sound, {.group = SoundGroup::kFile});
  if (channel == kNoChannel) return;
  // Only the side follows the hero's column. The volume is the player's option undiminished by
  // distance, so the hero is heard wherever the view is.
  system.SetChannelPan(channel, TheWorldSounds().pans[GetSoundPanIndex(hero->GetObjectCell().x)]);
  system.SetChannelVolume(channel, TheOptions().overallVolume);
  system.PlaySoundChannel(channel, kPlayOnce, true);
}

void AdvanceVoiceCounter() { ++TheWorldSounds().voiceCounter; }

void UpdateWorldSounds() {
  // The counters stand still while sound is off or no battle is on, so the gaps are measured in
  // ticks that could be heard.
  if (!TheSoundSystem().IsSoundEnabled() || !IsBattleMode()) return;
  WorldSoundState& state = TheWorldSounds();
  ++state.voiceCounter;
  ++state.deathCounter;
  ++state.announcementCounter;
  ++state.readyCounter;
  if (HasObjectGrid()) {
    const int rows =
        HasMapView() ? TheMapView().GetMapHeightTiles() : TheObjectGrid().GetObjectGridRowCount();
    for (int row = 0; row < rows; ++row) {
      // Going row by row gives each object its turn before the shared movement slots are serviced,
      // so those are settled once for the whole tick and not object by object.
      TheObjectGrid().ForEachObjectInRow(row, [](MapObjectBase& object) { object.UpdateSound(); });
    }
  }
  ServiceMovementSlots();
  UpdateTerrainAmbient(false);
}

// Replaces the 30000 that a fresh heartbeat starts from.
void SetWorldSoundReference(int hitPoints) { TheWorldSounds().heartbeat.lastHitPoints = hitPoints; }

}  // namespace kv
