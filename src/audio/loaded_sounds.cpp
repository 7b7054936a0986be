// Finding sound files, and the slots that hold them in memory.

#include <algorithm>
#include <utility>

#include "audio/sound_system.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/four_cc.h"
#include "core/text/language.h"
#include "platform/files.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

// Temporary sounds take the ids from -4000 to -2002 in turn, then start again at -4000.
constexpr int kFirstTemporaryId = -4000;
constexpr int kTemporaryIdCount = 1999;

// "Knights.xcr" holds a race's sprites, and "KnightsVoicesEN.xcr" its voices.
std::string VoiceArchiveOf(std::string_view soundName) {
  constexpr std::string_view kExtension = ".xcr";
  std::string side;
  if (HasSpriteBank()) {
    side = TheSpriteBank().GetSpriteNameByTag(FourCc::FromText(soundName));
  }
  // With the language code EN this leads to "DefaultVoicesEN.xcr", used when there is no sprite
  // bank or it has no name for the tag.
  if (side.empty()) side = "Default.xcr";
  // The size test keeps the unsigned subtraction below from wrapping round on a name shorter than
  // the extension.
  if (!IsBareFileName(side) || side.size() < kExtension.size()) return {};
  side.resize(side.size() - kExtension.size());
  return JoinPath("Assets\\Sides", side.append("Voices").append(LanguageCode()).append(kExtension));
}

}  // namespace

std::optional<Bytes> SoundSystem::ReadSoundData(std::string_view name, SoundSource source) const {
  const auto entryOf = [&](std::string_view archive) {
    return TheArchives().ReadWholeEntry(archive, name);
  };
  switch (source) {
    case SoundSource::kEffects: return entryOf("Assets\\SoundFX.xcr");
    case SoundSource::kGameSpeech: return entryOf(LanguageFile("GameSpeech.xcr"));
    case SoundSource::kCampaignSpeech: return entryOf(LanguageFile("CampaignSpeech.xcr"));
    case SoundSource::kLooseFile:
      // A name that leads out of the folder gives the same result as a missing file.
      return StaysInsideFolder(name) ? ReadWholeFile(name) : std::nullopt;
    case SoundSource::kSideVoices: return entryOf(VoiceArchiveOf(name));
    case SoundSource::kCurrentArchive: return entryOf(currentArchive_);
  }
  return std::nullopt;
}

void SoundSystem::SetCurrentSoundArchive(std::string_view archive) { currentArchive_ = archive; }

bool SoundSystem::LoadSound(std::string_view name, SoundId sound, SoundSource source) {
  return LoadIntoFreeSlot(name, sound, source) != nullptr;
}

SoundSystem::LoadedSoundSlot* SoundSystem::LoadIntoFreeSlot(std::string_view name, SoundId sound,
                                                            SoundSource source) {
  // A slot is free when its image is null. Ids are not compared, so loading the same id twice
  // fills two slots, and FindSlot returns the first.
  const auto slot = std::ranges::find(slots_, SoundImage(), &LoadedSoundSlot::image);
  // Tested before the read, so no file is loaded when there is no output or no room for it.
  if (!output_ || slot == slots_.end()) return nullptr;
  std::optional<Bytes> data = ReadSoundData(name, source);
  if (!data) return nullptr;
  *slot = {std::make_shared<const Bytes>(std::move(*data)), sound};
  return &*slot;
}

SoundSystem::LoadedSoundSlot* SoundSystem::FindSlot(SoundId sound) {
  const auto slot = std::ranges::find_if(
      slots_, [&](const LoadedSoundSlot& each) { return each.image && each.sound == sound; });
  return slot != slots_.end() ? &*slot : nullptr;
}

void SoundSystem::UnloadSound(SoundId sound) {
  if (!output_) return;
  LoadedSoundSlot* const slot = FindSlot(sound);
  if (slot == nullptr) {
    lastError_ = SoundError::kNoSuchSound;
    return;
  }
  // Channels are matched by image, not by id. This must happen while the slot still holds its
  // image, for afterwards there would be only a null one to compare with.
  for (SoundChannel& channel : channels_) {
    if (channel.bound == slot->image) channel = {};
  }
  *slot = {};
}

void SoundSystem::UnloadAllSounds() {
  for (const LoadedSoundSlot& slot : slots_) {
    if (slot.image) UnloadSound(slot.sound);
  }
}

ChannelId SoundSystem::PlaySoundFile(std::string_view name, const SoundFileOptions& options) {
  LoadedSoundSlot* const slot =
      LoadIntoFreeSlot(name, SoundId{kFirstTemporaryId + temporarySoundsPlayed_}, options.source);
  if (slot == nullptr) return kNoChannel;
  // Marks the slot for FreeFinishedTemporarySounds. Sounds loaded through LoadSound lack the mark
  // and stay until they are unloaded.
  slot->temporary = true;

  const ChannelId channel = Bind(slot->image, {SoundGroup::kFile, options.want3d});
  if (channel == kNoChannel) {
    *slot = {};
    return kNoChannel;
  }
  // Only a plain channel takes the volume and pan from the options; the other kind starts without
  // them.
  if (ChannelInUse(channel)->kind == SoundChannel::Kind::kPlain) {
    SetChannelVolume(channel, options.volume);
    SetChannelPan(channel, options.pan);
  }
  PlaySoundChannel(channel, options.loops, true);
  // Advances only after a successful start, so a failed attempt leaves its id for the next one.
  temporarySoundsPlayed_ = (temporarySoundsPlayed_ + 1) % kTemporaryIdCount;
  return channel;
}

void SoundSystem::FreeFinishedTemporarySounds() {
  for (LoadedSoundSlot& slot : slots_) {
    if (!slot.temporary) continue;
    const auto channel = std::ranges::find(channels_, slot.image, &SoundChannel::bound);
    // A slot is freed when no channel holds its image any more or when its playback has ended.
    // Without regular calls the finished sounds would fill the slots, and LoadIntoFreeSlot would
    // start to fail.
    if (channel == channels_.end() || channel->playback->IsFinished()) slot = {};
  }
}

}  // namespace kv
