// Loaded sounds and the channels that play them. Everything but music and video is heard through
// this. While it is disabled every operation is harmless and fails.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sound_sets.h"
#include "audio/sound_types.h"
#include "core/component.h"
#include "core/stored_record.h"
#include "platform/sound/sound_output.h"

namespace kv {

struct GameOptions;

struct SoundFileOptions {
  int loops = kPlayOnce;
  bool want3d = false;
  float pan = kCentrePan;
  int volume = kFullVolume;
  SoundSource source = SoundSource::kEffects;
};

struct ChannelBinding {
  SoundGroup group = SoundGroup::kInterface;
  bool want3d = false;
  bool isProtected = false;  // No other sound can take the channel.
};

enum class SoundError {
  kNone = 0,
  kUnplayableIn3d = 8,
  kNoSuchChannel = 9,
  kAllChannelsBusy = 11,
  kNo3dProvider = 15,
  kPanOf3dChannel = 17,  // The sound is moved all the same.
  kNoSuchSound = 18,
  kNotAStream = 19,
};

using ChannelCallback = std::function<void(ChannelId)>;

class SoundSystem {
 public:
  static constexpr int kDefaultChannelCount = 16;
  static constexpr int kMaxLoadedSounds = 200;

  explicit SoundSystem(int channelCount = kDefaultChannelCount, bool enabled = false);
  SoundSystem(const SoundSystem&) = delete;
  ~SoundSystem();

  // Also succeeds while disabled, and without a sound card.
  [[nodiscard]] bool OpenSoundOutput(bool want3d);
  bool IsSoundEnabled() const { return enabled_; }
  // For the music and the videos. Null until the output is open.
  const std::shared_ptr<SoundOutput>& GetSoundDriverHandle() const { return output_; }
  // Success does not clear it.
  SoundError LastError() const { return lastError_; }
  SoundSets& Sets() { return sets_; }

  void PauseAllSounds(bool pause);
  // Holds a sound where it is, or lets it go on from there.
  void PauseSoundChannel(ChannelId channel, bool pause);
  // Every 50 ms: reports and frees what has finished.
  void ServiceSoundChannels();

  std::optional<Bytes> ReadSoundData(std::string_view name, SoundSource source) const;
  bool LoadSound(std::string_view name, SoundId sound, SoundSource source);
  void UnloadSound(SoundId sound);
  void SetCurrentSoundArchive(std::string_view archive);

  // These three give kNoChannel when they fail, which all other operations take and ignore.
  ChannelId BindSoundChannel(SoundId sound, ChannelBinding binding);
  ChannelId OpenStreamChannel(std::string_view path, SoundGroup group);
  // Loads it, plays it and forgets it.
  ChannelId PlaySoundFile(std::string_view name, const SoundFileOptions& options = {});

  void PlaySoundChannel(ChannelId channel, int loops = kPlayOnce, bool releaseWhenDone = false);
  void StopSoundChannel(ChannelId channel);
  void ReleaseSoundChannel(ChannelId channel);
  void CloseStreamChannel(ChannelId channel);
  void CloseAllStreams();

  // Each binding of a channel has a number of its own, 0 for a free channel, by which whoever
  // keeps a channel can tell that it was taken away and bound anew since.
  std::uint32_t GetChannelBinding(ChannelId channel) const;

  void SetChannelVolume(ChannelId channel, int volume);
  std::optional<int> GetChannelVolume(ChannelId channel) const;
  void SetChannelPan(ChannelId channel, float pan);

  // Told of a channel that is about to be taken for a weightier sound.
  void SetChannelStealCallback(ChannelCallback callback);
  // Told of every channel whose sound has ended.
  void SetSampleDoneCallback(ChannelCallback callback);

  int List3DSoundProviders();
  void Reset3DProviderIterator();
  std::string GetNext3DProviderName();
  bool CheckEaxAvailable(std::string_view provider);
  // An empty name switches 3D sound off.
  bool Open3DSoundProvider(std::string_view provider);
  void Enable3DSound(bool on);
  bool Is3DSoundEnabled() const;
  void SetEaxEnvironment(EaxRoom room);
  // Or the words that stand in for one.
  const std::string& ProviderName() const { return providerName_; }

 private:
  struct LoadedSoundSlot {
    SoundImage image;  // Null while the slot is free.
    SoundId sound{};
    bool temporary = false;  // Freed as soon as no channel is busy with it.
  };

  struct SoundChannel {
    enum class Kind { kPlain, k3d, kStream };

    std::unique_ptr<Playback> playback;  // Null while the channel is free.
    SoundImage bound;                    // A slot's image; a stream has none.
    Kind kind = Kind::kPlain;
    SoundGroup group{};
    bool isProtected = false;
    bool playing = false;  // From its start until the service has reported its end.
    bool releaseWhenDone = false;
    std::uint32_t binding = 0;

    bool HasJustEnded() const { return playing && playback->IsFinished(); }
  };

  // Every sound and stream goes before the output that mixes them.
  void CloseSoundOutput();
  void UnloadAllSounds();

  LoadedSoundSlot* LoadIntoFreeSlot(std::string_view name, SoundId sound, SoundSource source);
  LoadedSoundSlot* FindSlot(SoundId sound);
  void FreeFinishedTemporarySounds();

  const SoundChannel* ChannelInUse(ChannelId channel) const;
  SoundChannel* ChannelInUse(ChannelId channel);
  ChannelId TakeChannel(SoundGroup group);
  ChannelId Bind(SoundImage image, ChannelBinding binding);
  ChannelId Refuse(SoundError error);
  void ReportEndedChannels();

  std::optional<SoundProvider> TryProvider(std::string_view name) const;
  void RefreshEaxAvailability();

  bool enabled_;
  bool simple_;  // Few channels, no 3D and no panning.
  mutable SoundError lastError_ = SoundError::kNone;
  std::shared_ptr<SoundOutput> output_;

  std::array<LoadedSoundSlot, kMaxLoadedSounds> slots_;
  int temporarySoundsPlayed_ = 0;
  std::string currentArchive_;
  SoundSets sets_;

  std::vector<SoundChannel> channels_;
  std::uint32_t bindingsMade_ = 0;
  ChannelCallback onSteal_;
  ChannelCallback onDone_;

  std::vector<std::string> listedProviders_;
  std::size_t nextProvider_ = 0;
  std::optional<SoundProvider> provider_;
  std::string providerName_;
  bool sound3d_ = false;
};

// What the options screen offers: the last listed provider that gives rooms their reverb becomes
// the one to open at the next start.
void ChooseReverbProvider(SoundSystem& sound, GameOptions& options);

// A disabled one stands in until the application has made its own.
inline SoundSystem& TheSoundSystem() {
  return Component<SoundSystem>::Exists() ? Component<SoundSystem>::Get()
                                          : Component<SoundSystem>::Create();
}

}  // namespace kv
