// Loaded sounds and the channels that play them. Everything but music and video is heard through
// this. While it is disabled every operation is harmless and fails.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "audio/sound_types.h"
#include "core/component.h"
#include "core/stored_record.h"

namespace kv {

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

using ChannelCallback = std::function<void(ChannelId)>;

class SoundSystem {
 public:
  static constexpr int kDefaultChannelCount = 16;

  explicit SoundSystem(int channelCount = kDefaultChannelCount, bool enabled = false);
  SoundSystem(const SoundSystem&) = delete;
  ~SoundSystem();

  // Also succeeds while disabled.
  [[nodiscard]] bool OpenSoundOutput(bool want3d);
  bool IsSoundEnabled() const;
  void PauseAllSounds(bool pause);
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
};

// A disabled one stands in until the application has made its own.
inline SoundSystem& TheSoundSystem() {
  return Component<SoundSystem>::Exists() ? Component<SoundSystem>::Get()
                                          : Component<SoundSystem>::Create();
}

}  // namespace kv
