// The channels: who gets one, and what can be done with it.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "audio/sound_system.h"
#include "core/enums.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr float kRightmostPan = 127;

// Pans count in whole steps.
float BalanceOfPan(float pan) {
  // The centre gives 0 and pan 127 gives 1. A pan of 100.9 counts as 100.
  return (std::trunc(pan) - kCentrePan) / (kRightmostPan - kCentrePan);
}

// A 3D sound is as far to the side as a point ten paces ahead would be, were it turned by up to
// five degrees.
float BalanceOf3dPan(float pan) {
  constexpr float kPaces = 10;
  constexpr float kFieldDegrees = 10;
  // Pan 127 gives (1 - 0.5) * 10 = 5 degrees and so a balance of about 0.87; pan 0 gives about
  // -0.87.
  const float degrees = (pan / kRightmostPan - 0.5F) * kFieldDegrees;
  return kPaces * std::sin(degrees / 180 * std::numbers::pi_v<float>);
}

}  // namespace

// A negative id is quietly treated as no channel. An id past the end, or a channel with nothing
// bound, also records kNoSuchChannel.
const SoundSystem::SoundChannel* SoundSystem::ChannelInUse(ChannelId channel) const {
  const int index = ToIndex(channel);
  if (index < 0) return nullptr;
  if (index < std::ssize(channels_) && channels_[index].playback) return &channels_[index];
  lastError_ = SoundError::kNoSuchChannel;
  return nullptr;
}

SoundSystem::SoundChannel* SoundSystem::ChannelInUse(ChannelId channel) {
  return std::as_const(*this).ChannelInUse(channel) ? &channels_[ToIndex(channel)] : nullptr;
}

ChannelId SoundSystem::Refuse(SoundError error) {
  lastError_ = error;
  return kNoChannel;
}

// On purpose the victim is the first channel of any lower group, not one of the lowest group.
ChannelId SoundSystem::TakeChannel(SoundGroup group) {
  // A free channel comes first, and only without one is another sound cut off. The channel
  // returned is empty but not reserved, so the caller has to fill it before anyone else asks.
  const auto idOf = [&](auto channel) {
    return ChannelId{static_cast<int>(channel - channels_.begin())};
  };
  const auto free =
      std::ranges::find_if(channels_, [](const SoundChannel& each) { return !each.playback; });
  if (free != channels_.end()) return idOf(free);

  const auto victim = std::ranges::find_if(channels_, [&](const SoundChannel& each) {
    // The group must be strictly lower, so sounds of equal rank never push each other out.
    return !each.isProtected && each.kind != SoundChannel::Kind::kStream && each.group < group;
  });
  if (victim == channels_.end()) return Refuse(SoundError::kAllChannelsBusy);
  // Called while the channel is still bound, before its sound is destroyed.
  if (onSteal_) onSteal_(idOf(victim));
  *victim = {};
  return idOf(victim);
}

ChannelId SoundSystem::BindSoundChannel(SoundId sound, ChannelBinding binding) {
  if (!output_) return kNoChannel;
  const LoadedSoundSlot* const slot = FindSlot(sound);
  return slot != nullptr ? Bind(slot->image, binding) : Refuse(SoundError::kNoSuchSound);
}

ChannelId SoundSystem::Bind(SoundImage image, ChannelBinding binding) {
  const bool in3d = binding.want3d && !simple_;
  // Checked before TakeChannel, so that a request that cannot succeed steals nothing.
  if (in3d && !provider_) return Refuse(SoundError::kNo3dProvider);
  const ChannelId channel = TakeChannel(binding.group);
  if (channel == kNoChannel) return kNoChannel;

  auto playback = std::make_unique<Playback>(
      output_, image, in3d ? SoundPlacement::kInRoom : SoundPlacement::kFlat);
  // Nothing has been stored yet, so the channel taken above simply stays free.
  if (in3d && !playback->HasSound()) return Refuse(SoundError::kUnplayableIn3d);
  // The image may be moved only now, after the Playback was built from it. Each binding gets a new
  // number, by which a holder can tell its own sound from a later one on the same channel.
  channels_[ToIndex(channel)] = {
      .playback = std::move(playback),
      .bound = std::move(image),
      .kind = in3d ? SoundChannel::Kind::k3d : SoundChannel::Kind::kPlain,
      .group = binding.group,
      .isProtected = binding.isProtected,
      .binding = ++bindingsMade_};
  return channel;
}

ChannelId SoundSystem::OpenStreamChannel(std::string_view path, SoundGroup group) {
  std::optional<Bytes> file = output_ ? ReadWholeFile(path) : std::nullopt;
  if (!file) return kNoChannel;
  auto playback =
      std::make_unique<Playback>(output_, std::make_shared<const Bytes>(std::move(*file)));
  // A file without playable sound never reaches TakeChannel, so it costs no other sound its place.
  const ChannelId channel = playback->HasSound() ? TakeChannel(group) : kNoChannel;
  if (channel == kNoChannel) return kNoChannel;
  channels_[ToIndex(channel)] = {.playback = std::move(playback),
                                 .kind = SoundChannel::Kind::kStream,
                                 .group = group,
                                 .binding = ++bindingsMade_};
  return channel;
}

void SoundSystem::PlaySoundChannel(ChannelId channel, int loops, bool releaseWhenDone) {
  SoundChannel* const used = ChannelInUse(channel);
  if (used == nullptr) return;
  // kSameLoopCount leaves the earlier count alone, and anything below kForEver is raised to it.
  if (loops != kSameLoopCount) used->playback->SetLoopCount(std::max(loops, Playback::kForEver));
  used->playback->Start();
  used->playing = true;
  used->releaseWhenDone = releaseWhenDone;
}

// A stopped sample has ended like any other, and the service will say so. A stream just goes.
void SoundSystem::StopSoundChannel(ChannelId channel) {
  SoundChannel* const used = ChannelInUse(channel);
  if (used == nullptr) return;
  // A sample keeps its playback, so TakeChannel does not see the channel as free yet.
  used->playback->End();
  if (used->kind == SoundChannel::Kind::kStream) *used = {};
}

void SoundSystem::ReleaseSoundChannel(ChannelId channel) {
  // Unlike a stop, this destroys the playback and frees the channel at once, whatever its kind.
  if (SoundChannel* const used = ChannelInUse(channel)) *used = {};
}

void SoundSystem::CloseStreamChannel(ChannelId channel) {
  if (channel == kNoChannel) return;
  SoundChannel* const used = ChannelInUse(channel);
  if (used != nullptr && used->kind == SoundChannel::Kind::kStream) {
    *used = {};
  } else {
    // Also replaces the kNoSuchChannel that ChannelInUse records for an unused channel.
    lastError_ = SoundError::kNotAStream;
  }
}

void SoundSystem::CloseAllStreams() {
  for (SoundChannel& channel : channels_) {
    if (channel.kind == SoundChannel::Kind::kStream) channel = {};
  }
}

std::uint32_t SoundSystem::GetChannelBinding(ChannelId channel) const {
  const SoundChannel* const used = ChannelInUse(channel);
  // 0 stands for a channel not in use. ObjectSounds keeps such a number in ambientBinding beside
  // the channel, since the channel id alone does not show that it was bound anew.
  return used != nullptr ? used->binding : 0;
}

void SoundSystem::SetChannelVolume(ChannelId channel, int volume) {
  if (SoundChannel* const used = ChannelInUse(channel)) used->playback->SetVolume(volume);
}

std::optional<int> SoundSystem::GetChannelVolume(ChannelId channel) const {
  const SoundChannel* const used = ChannelInUse(channel);
  // An empty result means no such channel, which differs from a volume of 0.
  return used != nullptr ? std::optional(used->playback->Volume()) : std::nullopt;
}

void SoundSystem::SetChannelPan(ChannelId channel, float pan) {
  // In simple mode pans are ignored, and no error is recorded.
  SoundChannel* const used = simple_ ? nullptr : ChannelInUse(channel);
  if (used == nullptr) return;
  const bool in3d = used->kind == SoundChannel::Kind::k3d;
  used->playback->SetBalance(in3d ? BalanceOf3dPan(pan) : BalanceOfPan(pan));
  // The balance has been set all the same, so this error does not mean that the call had no
  // effect.
  if (in3d) lastError_ = SoundError::kPanOf3dChannel;
}

}  // namespace kv
