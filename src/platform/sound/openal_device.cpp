/*
 * Plays sound through OpenAL Soft, either on the sound card or into memory on request. The device
 * owns the context and one effect slot for reverb; each line owns a source and the buffers queued
 * on it. Samples enter through Queue, and FramesQueued both counts what is left and frees what has
 * been played. The al calls act on the current context, which the device's constructor sets, so
 * lines must be destroyed before their device.
 */
#include "platform/sound/openal_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>

namespace kv {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
// Thirty degrees, the usual angle of each stereo speaker from straight ahead.
constexpr float kSpeakerAngle = kQuarterTurn / 3;

// In the order of EaxRoom, from kPlain.
constexpr auto kReverbPresets = std::to_array<EFXEAXREVERBPROPERTIES>(
    {EFX_REVERB_PRESET_PLAIN, EFX_REVERB_PRESET_ALLEY, EFX_REVERB_PRESET_GENERIC,
     EFX_REVERB_PRESET_HALLWAY, EFX_REVERB_PRESET_LIVINGROOM, EFX_REVERB_PRESET_PARKINGLOT,
     EFX_REVERB_PRESET_STONEROOM, EFX_REVERB_PRESET_UNDERWATER});

// The type comes first because it gives the effect its parameters, at their defaults. This is the
// standard reverb, so the preset's echo, modulation and panning have no counterpart here.
void LoadPreset(ALuint effect, const EFXEAXREVERBPROPERTIES& preset) {
  alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
  alEffectf(effect, AL_REVERB_DENSITY, preset.flDensity);
  alEffectf(effect, AL_REVERB_DIFFUSION, preset.flDiffusion);
  alEffectf(effect, AL_REVERB_GAIN, preset.flGain);
  alEffectf(effect, AL_REVERB_GAINHF, preset.flGainHF);
  alEffectf(effect, AL_REVERB_DECAY_TIME, preset.flDecayTime);
  alEffectf(effect, AL_REVERB_DECAY_HFRATIO, preset.flDecayHFRatio);
  alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, preset.flReflectionsGain);
  alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, preset.flReflectionsDelay);
  alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, preset.flLateReverbGain);
  alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, preset.flLateReverbDelay);
  alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, preset.iDecayHFLimit);
}

class OpenAlLine final : public SoundLine {
 public:
  OpenAlLine(SoundFormat format, ALuint room) : format_(format) {
    alGenSources(1, &source_);
    // Send 0 carries the sound to the room's effect slot as well; the null slot leaves it dry.
    alSource3i(source_, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(room), 0, AL_FILTER_NULL);
    SetBalance(0);
  }
  OpenAlLine(const OpenAlLine&) = delete;
  ~OpenAlLine() override {
    // The buffers have to be detached and deleted while the source still exists.
    Clear();
    alDeleteSources(1, &source_);
  }

  void Queue(std::span<const std::int16_t> samples) override {
    // A source that has run dry would start over from its first buffer.
    if (Get(AL_SOURCE_STATE) == AL_STOPPED) Clear();
    // A frame is one sample for each channel: 2048 stereo samples are 1024 frames. The list keeps
    // the same order as the source's own queue.
    Buffer& buffer =
        buffers_.emplace_back(Buffer{.frames = std::ssize(samples) / format_.channels});
    alGenBuffers(1, &buffer.name);
    // OpenAL copies the samples, so the caller may reuse its memory at once.
    alBufferData(buffer.name, format_.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                 format_.framesPerSecond);
    alSourceQueueBuffers(source_, 1, &buffer.name);
    // After a Clear, or before the first buffer, the source stands at its initial state. Repeating
    // the last wish starts it now that it has something to play.
    SetRunning(running_);
  }

  std::int64_t FramesQueued() override {
    // Played buffers come off the source in the order they were queued, so each one taken off is
    // the first in the list.
    for (int played = Get(AL_BUFFERS_PROCESSED); played > 0; --played) {
      ALuint name = 0;
      alSourceUnqueueBuffers(source_, 1, &name);
      DropFirstBuffer();
    }
    // The offset counts from the head of the source's queue, which matches the list once the
    // played buffers are gone. With two buffers of 1024 frames left and an offset of 300, 1748
    // remain.
    std::int64_t frames = -Get(AL_SAMPLE_OFFSET);
    for (const Buffer& buffer : buffers_) frames += buffer.frames;
    // A stopped source gives an offset of zero, which would make buffers it has finished look
    // unplayed.
    return Get(AL_SOURCE_STATE) == AL_STOPPED ? 0 : std::max<std::int64_t>(frames, 0);
  }

  void Clear() override {
    // The order matters: a playing source does not let go of its buffers, and a buffer still
    // attached cannot be deleted.
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, AL_NONE);
    while (!buffers_.empty()) DropFirstBuffer();
  }

  void SetRunning(bool running) override {
    // Remembered even when nothing is queued yet, so that Queue can start the source later.
    running_ = running;
    const ALint state = Get(AL_SOURCE_STATE);
    if (!running) {
      // A source that is playing already is left alone, as another play would restart it from its
      // first buffer. An empty one is not started, since it would stop at once.
      alSourcePause(source_);
    } else if (state == AL_PAUSED || (state == AL_INITIAL && !buffers_.empty())) {
      alSourcePlay(source_);
    }
  }

  void SetGain(float gain) override { alSourcef(source_, AL_GAIN, gain); }

  // A mono sound moves on an arc before the listener. The two sides of a stereo sound close in on
  // the speaker that it leans to.
  void SetBalance(float balance) override {
    const float angle = balance * kQuarterTurn;
    // The listener looks along negative z with x to the right: balance 0 is straight ahead, 1
    // fully right and -1 fully left.
    alSource3f(source_, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
    const float spread = kSpeakerAngle * (1 - std::abs(balance));
    // The angles are for left and right, and positive ones lie to the left. A balance of 0.5 turns
    // by 45 degrees and leaves a spread of 15, so the sides are at -30 and -60.
    const std::array anticlockwise{spread - angle, -spread - angle};
    alSourcefv(source_, AL_STEREO_ANGLES, anticlockwise.data());
    const bool centred = std::abs(balance) < kCentred;
    // Direct channels bypass the placement and its angles. Mono must not use them, as its position
    // is what places it.
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, format_.channels == 2 && centred);
  }

 private:
  // Within this, stereo goes to the speakers just as it was recorded.
  static constexpr float kCentred = 0.01F;

  struct Buffer {
    ALuint name = 0;
    std::int64_t frames = 0;
  };

  ALint Get(ALenum property) const {
    ALint value = 0;
    alGetSourcei(source_, property, &value);
    return value;
  }

  void DropFirstBuffer() {
    // The source must have released the buffer already, or OpenAL refuses to delete it.
    alDeleteBuffers(1, &buffers_.front().name);
    buffers_.pop_front();
  }

  SoundFormat format_;
  ALuint source_ = 0;
  std::deque<Buffer> buffers_;
  bool running_ = false;
};

class OpenAlDevice final : public LoopbackDevice {
 public:
  // Takes the device over, even when it fails.
  static std::unique_ptr<OpenAlDevice> Open(ALCdevice* device) {
    if (device == nullptr) return nullptr;
    // Only a loopback device heeds the two format entries.
    constexpr auto kAttributes = std::to_array<ALCint>(
        {ALC_FREQUENCY, kMixFormat.framesPerSecond, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
         ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0});
    ALCcontext* const context = alcCreateContext(device, kAttributes.data());
    if (context != nullptr) return std::make_unique<OpenAlDevice>(device, context);
    alcCloseDevice(device);
    return nullptr;
  }

  OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    // The context must be current before the al calls that follow.
    alcMakeContextCurrent(context_);
    // Positions then give a direction only, and distance does not weaken a sound.
    alDistanceModel(AL_NONE);
    // The lines placed in the room share this one slot, so SetReverb reaches them all at once,
    // those already open included.
    alGenAuxiliaryEffectSlots(1, &room_);
  }
  OpenAlDevice(const OpenAlDevice&) = delete;
  ~OpenAlDevice() override {
    // Deleting the slot needs the current context, while the context must be released before it is
    // destroyed, and destroyed before the device closes.
    alDeleteAuxiliaryEffectSlots(1, &room_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::unique_ptr<SoundLine> OpenLine(SoundFormat format, SoundPlacement placement) override {
    return std::make_unique<OpenAlLine>(
        format, placement == SoundPlacement::kInRoom ? room_ : AL_EFFECTSLOT_NULL);
  }

  bool IsConnected() const override {
    // Starts as true so that a query without an answer does not count as a lost device.
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE && !unplugged_;
  }

  std::vector<SoundProvider> Providers() const override {
    return {{"OpenAL Soft", room_ != AL_EFFECTSLOT_NULL}};
  }

  void SetReverb(EaxRoom room) override {
    ALuint effect = 0;
    alGenEffects(1, &effect);
    // kOff is -1 and must not become an index; the effect then keeps its initial null type, which
    // silences the slot. kPlain is 0, the first preset.
    if (room != EaxRoom::kOff) LoadPreset(effect, kReverbPresets[static_cast<int>(room)]);
    alAuxiliaryEffectSloti(room_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    // The slot has taken a copy of the effect's settings, so the effect itself is no longer
    // needed.
    alDeleteEffects(1, &effect);
  }

  void Render(std::span<std::int16_t> samples) override {
    // OpenAL counts frames here, not samples: a span of 882 is 441 stereo frames, or 10
    // milliseconds of the mix.
    alcRenderSamplesSOFT(device_, samples.data(),
                         static_cast<ALCsizei>(samples.size() / kMixFormat.channels));
  }
  void Disconnect() override { unplugged_ = true; }

 private:
  ALCdevice* device_;
  ALCcontext* context_;
  ALuint room_ = AL_EFFECTSLOT_NULL;
  bool unplugged_ = false;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundCard() { return OpenAlDevice::Open(alcOpenDevice(nullptr)); }

std::unique_ptr<LoopbackDevice> OpenLoopbackDevice() {
  return OpenAlDevice::Open(alcLoopbackOpenDeviceSOFT(nullptr));
}

}  // namespace kv
