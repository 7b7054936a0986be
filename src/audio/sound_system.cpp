// The sound system as a whole: its output, its pause and its periodic service.

#include "audio/sound_system.h"

#include <algorithm>
#include <utility>

#include "audio/sound_texts.h"
#include "core/system/switches.h"
#include "core/text/game_text.h"

namespace kv {
namespace {

constexpr int kMaxChannels = 30;
constexpr int kSimpleSoundChannels = 8;

}  // namespace

SoundSystem::SoundSystem(int channelCount, bool enabled)
    : enabled_(enabled), simple_(TheSwitches().simpleSound) {
  if (!enabled_) return;
  // A count of 0 becomes 1 and one of 64 becomes 30, while simple sound takes 8 whatever was
  // asked. A disabled system has returned above with no channels, so loops over them do nothing.
  channels_.resize(simple_ ? kSimpleSoundChannels : std::clamp(channelCount, 1, kMaxChannels));
}

SoundSystem::~SoundSystem() { CloseSoundOutput(); }

void SoundSystem::CloseSoundOutput() {
  if (!output_) return;
  UnloadAllSounds();
  CloseAllStreams();
  // Drops only this system's share; whoever got the output from GetSoundDriverHandle and still
  // holds it keeps it alive.
  output_.reset();
}

bool SoundSystem::OpenSoundOutput(bool want3d) {
  if (!enabled_ || output_) return true;
  output_ = std::make_shared<SoundOutput>();
  const bool lists = want3d && !simple_;
  if (lists) List3DSoundProviders();
  providerName_ = GetGameString(lists ? text::kNoProviderChosen : text::kNo3dSound);
  return true;
}

void SoundSystem::PauseAllSounds(bool pause) {
  for (int index = 0; index < std::ssize(channels_); ++index) {
    if (channels_[index].playing) PauseSoundChannel(ChannelId{index}, pause);
  }
}

void SoundSystem::PauseSoundChannel(ChannelId channel, bool pause) {
  if (SoundChannel* const used = ChannelInUse(channel)) used->playback->SetPaused(pause);
}

void SoundSystem::ServiceSoundChannels() {
  if (!output_) return;
  output_->Serve();
  FreeFinishedTemporarySounds();
  ReportEndedChannels();
}

void SoundSystem::ReportEndedChannels() {
  for (int index = 0; index < std::ssize(channels_); ++index) {
    SoundChannel& channel = channels_[index];
    if (!channel.HasJustEnded()) continue;
    // A copy, since a listener may take itself off.
    if (const ChannelCallback onDone = onDone_) onDone(ChannelId{index});
    // The listener may have released the channel, or started another sound on it.
    if (!channel.HasJustEnded()) continue;
    // Cleared only now, so that each end is reported once and a sound the listener has just
    // started stays marked as playing.
    channel.playing = false;
    // Streams are freed at their end in any case. Other channels stay bound for another play
    // unless releaseWhenDone was set.
    if (channel.releaseWhenDone || channel.kind == SoundChannel::Kind::kStream) channel = {};
  }
}

void SoundSystem::SetChannelStealCallback(ChannelCallback callback) {
  onSteal_ = std::move(callback);
}

// An empty callback ends the reports, but finished channels are still marked and freed.
void SoundSystem::SetSampleDoneCallback(ChannelCallback callback) { onDone_ = std::move(callback); }

}  // namespace kv
