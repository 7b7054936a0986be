// The voice that reports to the local player. Announcements that come close together are dropped,
// unless they are urgent.

#include "world/events/announcements.h"

#include <algorithm>
#include <array>

#include "audio/sample_bank.h"
#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "battle/battle_state.h"
#include "core/settings/options.h"

namespace kv {
namespace {

using enum Announcement;

constexpr int kAnnouncementGap = 10;  // World ticks after one announcement before the next.

constexpr auto kUrgent =
    std::to_array({kHeroUnderAttack, kHeroFallen, kHeroBadlyHurt, kEnemyHeroFallen, kAllyDefeated,
                   kEnemyDefeated, kVictory, kDefeat, kAlliedHeroFallen});

// These repeat often in a fight, so each waits until its sample has rested a while.
constexpr auto kThrottled = std::to_array(
    {kBaseUnderAttack, kUnitsUnderAttack, kHeroUnderAttack, kHeroBadlyHurt, kOutpostUnderAttack});

bool IsIn(auto list, Announcement announcement) {
  return std::ranges::find(list, announcement) != list.end();
}

int ArmySize() { return GetArmyStrength(GetLocalPlayer()).size; }

}  // namespace

bool PlaySystemAnnouncement(Announcement announcement) {
  SoundSystem& sound = TheSoundSystem();
  if (!sound.IsSoundEnabled()) return false;
  WorldSoundState& state = TheWorldSounds();
  if (IsIn(kUrgent, announcement)) state.announcementCounter = kAnnouncementGap + 1;
  if (state.announcementCounter <= kAnnouncementGap) return false;
  state.announcementCounter = 0;

  if (announcement == kArmyFull) {
    if (ArmySize() == state.announcementMemory) return true;
    state.announcementMemory = ArmySize();
  }
  const std::optional<SoundId> sample =
      GetBankSample({.category = BankCategory::kAnnouncement,
                     .index = ToIndex(announcement),
                     .throttled = IsIn(kThrottled, announcement)});
  if (!sample) return false;
  const ChannelId channel =
      sound.BindSoundChannel(*sample, {.group = SoundGroup::kAnnouncement, .isProtected = true});
  if (channel == kNoChannel) return false;
  sound.SetChannelVolume(channel, TheOptions().overallVolume);
  sound.PlaySoundChannel(channel, kPlayOnce, true);
  return true;
}

void ResetAnnouncementValue(Announcement announcement) {
  if (announcement == kArmyFull) TheWorldSounds().announcementMemory = -1;
}

}  // namespace kv
