// 3D providers, and the reverb of the room that 3D sounds stand in.

#include <algorithm>

#include "audio/sound_system.h"
#include "audio/sound_texts.h"
#include "core/settings/options.h"
#include "core/system/switches.h"
#include "core/text/game_text.h"

namespace kv {
namespace {

// Providers past the sixteenth are not listed, and so cannot be opened either, since TryProvider
// accepts listed names only.
constexpr std::size_t kMaxProviders = 16;

}  // namespace

// Gives -1 without an output and 0 when the output has no providers, so a loop up to the result
// does nothing in either case.
int SoundSystem::List3DSoundProviders() {
  if (!output_) return -1;
  listedProviders_.clear();
  for (const SoundProvider& provider : output_->Providers()) {
    if (listedProviders_.size() < kMaxProviders) listedProviders_.push_back(provider.name);
  }
  return static_cast<int>(listedProviders_.size());
}

// A listed provider may have gone since, with its device.
std::optional<SoundProvider> SoundSystem::TryProvider(std::string_view name) const {
  // The list is only filled while there is an output, so with an empty list this returns before
  // output_ is dereferenced.
  if (std::ranges::count(listedProviders_, name) == 0) return std::nullopt;
  for (const SoundProvider& provider : output_->Providers()) {
    if (provider.name == name) return provider;
  }
  return std::nullopt;
}

// A provider starts with its reverb off, and one that has none is not worth calling 3D.
void SoundSystem::RefreshEaxAvailability() {
  if (!provider_) return;
  sound3d_ = provider_->hasReverb;
  output_->SetReverb(EaxRoom::kOff);
}

void SoundSystem::Reset3DProviderIterator() { nextProvider_ = 0; }

std::string SoundSystem::GetNext3DProviderName() {
  if (!output_) return GetGameString(text::kNo3dSound);
  std::optional<SoundProvider> next;
  // The position moves on even when the provider has gone, and the end words then come back in
  // mid-list. ChooseReverbProvider therefore counts up to the number listed and skips those words
  // instead of stopping at them.
  if (nextProvider_ < listedProviders_.size())
    next = TryProvider(listedProviders_[nextProvider_++]);
  RefreshEaxAvailability();
  return next ? next->name : GetGameString(text::kNoFurtherProvider);
}

bool SoundSystem::CheckEaxAvailable(std::string_view provider) {
  const std::optional<SoundProvider> tried = TryProvider(provider);
  if (tried) RefreshEaxAvailability();
  return tried && tried->hasReverb;
}

bool SoundSystem::Open3DSoundProvider(std::string_view provider) {
  if (!output_) return false;
  for (SoundChannel& channel : channels_) {
    // Channels bound in 3D are freed before the provider changes, protected ones included; plain
    // channels and streams play on.
    if (channel.kind == SoundChannel::Kind::k3d) channel = {};
  }
  provider_ = TryProvider(provider);
  providerName_ =
      provider_ || provider.empty() ? std::string(provider) : GetGameString(text::kNo3dSound);
  // Cleared first, because RefreshEaxAvailability returns early without a provider and would leave
  // the old value standing.
  sound3d_ = false;
  RefreshEaxAvailability();
  return provider_.has_value();
}

void SoundSystem::Enable3DSound(bool on) {
  if (!output_ || simple_) return;
  // Set before the room is chosen, since SetEaxEnvironment ignores the call while 3D sound counts
  // as off.
  sound3d_ = on;
  if (on) {
    SetEaxEnvironment(EaxRoom::kHallway);
  } else {
    output_->SetReverb(EaxRoom::kOff);
  }
}

bool SoundSystem::Is3DSoundEnabled() const { return sound3d_ && !simple_; }

void SoundSystem::SetEaxEnvironment(EaxRoom room) {
  const bool known = room >= EaxRoom::kOff && room <= EaxRoom::kUnderwater;
  if (known && Is3DSoundEnabled() && provider_) output_->SetReverb(room);
}

void ChooseReverbProvider(SoundSystem& sound, GameOptions& options) {
  if (TheSwitches().simpleSound) {
    options.eaxAvailable = options.eaxOn = false;
    return;
  }
  sound.Reset3DProviderIterator();
  const int listed = sound.List3DSoundProviders();
  const std::string endOfList = GetGameString(text::kNoFurtherProvider);
  // Runs through the whole list, a later hit replacing an earlier one: with reverb on the second
  // and fourth of five, provider3d ends as the fourth.
  for (int index = 0; index < listed; ++index) {
    const std::string name = sound.GetNext3DProviderName();
    if (name == endOfList || !sound.CheckEaxAvailable(name)) continue;
    options.provider3d = name;
    options.eaxAvailable = true;
  }
}

}  // namespace kv
