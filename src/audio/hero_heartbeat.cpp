// The local hero's heartbeat, which quickens and grows louder as it loses hit points, and fades
// once the fighting has let up for a while.

#include <cstdlib>

#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "audio/world_sounds.h"
#include "battle/battle_world.h"
#include "core/settings/options.h"
#include "platform/platform.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kFastStages = 5;
constexpr std::uint32_t kFadeAfterMs = 5000;
constexpr int kFadeStep = 5;

void PrepareStages(Heartbeat& heart, int maxHitPoints) {
  constexpr int kParts = 11;
  for (int i = 0; i < kHeartbeatStages; ++i) {
    heart.stages[i] = {.threshold = maxHitPoints / kParts * (i + 1),
                       .volume = 125 - 10 * i,
                       .intervalMs = 300 + 70 * i,
                       .fast = i < kFastStages};
  }
}

void StopBeating(Heartbeat& heart) {
  TheSoundSystem().StopSoundChannel(heart.channel);
  TheSoundSystem().ReleaseSoundChannel(std::exchange(heart.channel, kNoChannel));
  heart.beating = heart.fading = false;
}

// The same stage beats on, and fades once the hero has been left alone for a while.
void BeatAgain(Heartbeat& heart, std::uint32_t now) {
  SoundSystem& sound = TheSoundSystem();
  if (heart.channel == kNoChannel || !heart.beating) return;
  if (heart.fading) {
    const int volume = sound.GetChannelVolume(heart.channel).value_or(0) - kFadeStep;
    if (volume <= 0) {
      heart.beating = false;
      return;
    }
    sound.SetChannelVolume(heart.channel, volume);
  }
  sound.PlaySoundChannel(heart.channel, kSameLoopCount);
  heart.lastBeat = now;
  if (now - heart.stageStart > kFadeAfterMs) heart.fading = true;
}

void EnterStage(Heartbeat& heart, int stage, std::uint32_t now) {
  SoundSystem& sound = TheSoundSystem();
  const HeartbeatStage& chosen = heart.stages[stage];
  if (heart.channel == kNoChannel || heart.boundIsFast != chosen.fast) {
    sound.ReleaseSoundChannel(heart.channel);
    heart.channel = sound.BindSoundChannel(chosen.fast ? kFastHeartbeatSound : kSlowHeartbeatSound,
                                           {.group = SoundGroup::kFile, .isProtected = true});
    heart.boundIsFast = chosen.fast;
  }
  heart.stage = stage;
  sound.SetChannelVolume(heart.channel, chosen.volume);
  sound.PlaySoundChannel(heart.channel, kSameLoopCount);
  heart.stageStart = heart.lastBeat = now;
  heart.fading = false;
  heart.beating = true;
}

}  // namespace

void UpdateHeroHeartbeat() {
  if (!TheSoundSystem().IsSoundEnabled() || !IsBattleMode() || !TheOptions().heroHeartbeat) return;
  Heartbeat& heart = TheWorldSounds().heartbeat;
  const UnitLogicObject* hero = LocalHero();
  if (hero != nullptr && heart.stages.front().intervalMs < 0) {
    PrepareStages(heart, hero->GetMaxHitPoints());
  }
  if (hero == nullptr || hero->GetHitPoints() < 1) return StopBeating(heart);

  const std::uint32_t now = ThePlatform().Milliseconds();
  if (heart.stage >= 0 &&
      static_cast<int>(now - heart.lastBeat) < heart.stages[heart.stage].intervalMs) {
    return;
  }
  const int hitPoints = hero->GetHitPoints();
  if (std::abs(hitPoints - heart.lastHitPoints) <= 1 && heart.stage >= 0) {
    heart.lastHitPoints = hitPoints;
    return BeatAgain(heart, now);
  }
  // Healing quickens nothing.
  if (hitPoints > heart.lastHitPoints && !heart.beating) {
    heart.lastHitPoints = hitPoints;
    return;
  }
  for (int stage = 0; stage < kHeartbeatStages; ++stage) {
    if (heart.stages[stage].threshold <= hitPoints) continue;
    heart.lastHitPoints = hitPoints;
    return EnterStage(heart, stage, now);
  }
  // Above every stage it stays quiet, and the change is not taken for a steady state, which
  // would beat the old stage on.
}

}  // namespace kv
