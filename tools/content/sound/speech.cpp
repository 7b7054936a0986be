#include "content/sound/speech.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <mutex>

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

#include "content/sound/dsp.h"
#include "content/sound/shared_dice.h"

namespace kv::content::sound {
namespace {

struct VoiceEntry {
  std::string_view name;
  cst_voice* (*registerVoice)(const char*);
};
constexpr std::array kVoices{
    VoiceEntry{"rms", register_cmu_us_rms}, VoiceEntry{"awb", register_cmu_us_awb},
    VoiceEntry{"slt", register_cmu_us_slt}, VoiceEntry{"kal", register_cmu_us_kal16}};

struct LoadedVoice {
  cst_voice* voice = nullptr;
  float f0 = 0;  // Its own manner, to which every line returns first.
  float f0Range = 0;
};

LoadedVoice& VoiceNamed(std::string_view name) {
  static std::array<LoadedVoice, kVoices.size()> voices{};
  static bool started = false;
  if (!std::exchange(started, true)) flite_init();
  const auto entry = std::ranges::find(kVoices, name, &VoiceEntry::name);
  const auto index = entry != kVoices.end() ? entry - kVoices.begin() : 0;
  LoadedVoice& loaded = voices[index];
  if (loaded.voice == nullptr) {
    loaded.voice = kVoices[index].registerVoice(nullptr);
    loaded.f0 = get_param_float(loaded.voice->features, "int_f0_target_mean", 100);
    loaded.f0Range = get_param_float(loaded.voice->features, "int_f0_target_stddev", 12);
  }
  return loaded;
}

}  // namespace

Wave Say(std::string_view words, const Speaker& speaker) {
  // The speech library keeps its state in its voices, so one line is spoken at a time; and it
  // draws on the C library's dice, which the music shares.
  const std::scoped_lock turn(SharedDiceTurn());
  // Peoples of one kin live on many sides, and say the same lines in the same voice: each is
  // spoken once a run.
  static std::map<std::string, Wave> said;
  const std::string key = speaker.voice + "|" + std::to_string(speaker.f0) + "|" +
                          std::to_string(speaker.f0Range) + "|" + std::to_string(speaker.slowness) +
                          "|" + std::string(words);
  if (const auto found = said.find(key); found != said.end()) return found->second;
  LoadedVoice& loaded = VoiceNamed(IsSpeakerVoice(speaker.voice) ? speaker.voice : "rms");
  cst_features* const features = loaded.voice->features;
  feat_set_float(features, "duration_stretch", static_cast<float>(speaker.slowness));
  feat_set_float(features, "int_f0_target_mean",
                 speaker.f0 > 0 ? static_cast<float>(speaker.f0) : loaded.f0);
  feat_set_float(features, "int_f0_target_stddev",
                 speaker.f0Range > 0 ? static_cast<float>(speaker.f0Range) : loaded.f0Range);
  // The unit voices draw on the C library's shared dice while they speak. Started afresh for every
  // line, a line sounds the same whatever was spoken before it in the run, and on whichever thread.
  constexpr unsigned kSpeechDice = 1;
  std::srand(kSpeechDice);
  cst_wave* const spoken = flite_text_to_wave(std::string(words).c_str(), loaded.voice);
  Wave wave{.rate = spoken->sample_rate, .channels = 1};
  wave.samples.reserve(spoken->num_samples);
  for (int i = 0; i < spoken->num_samples; ++i)
    wave.samples.push_back(spoken->samples[i] / 32768.0F);
  delete_wave(spoken);
  return said.emplace(key, std::move(wave)).first->second;
}

namespace {

// Cuts the silence that the speaker leaves around the words, but for a breath.
void TrimSilence(std::vector<float>& samples, int rate) {
  constexpr float kQuiet = 0.01F;
  const auto loud = [](float sample) { return std::abs(sample) > kQuiet; };
  const auto first = std::ranges::find_if(samples, loud);
  const auto last = std::ranges::find_if(samples.rbegin(), samples.rend(), loud).base();
  if (first >= last) return;
  const std::ptrdiff_t margin = rate / 50;
  const auto from = std::max(first - samples.begin() - margin, std::ptrdiff_t{0});
  const auto to = std::min(last - samples.begin() + margin, std::ssize(samples));
  samples = std::vector<float>(samples.begin() + from, samples.begin() + to);
}

}  // namespace

std::string_view SpeakerVoices() { return "rms awb slt kal"; }

bool IsSpeakerVoice(std::string_view name) {
  return std::ranges::find(kVoices, name, &VoiceEntry::name) != kVoices.end();
}

Wave Colour(Wave wave, const Speaker& speaker, double tape) {
  TrimSilence(wave.samples, wave.rate);
  // Tape speed, then back to the one rate of every line.
  wave.samples = Resample(wave.samples, speaker.tape * tape * wave.rate / kSpeechRate);
  wave.rate = kSpeechRate;
  std::vector<float>& samples = wave.samples;
  // Room at the end for the echo and the room to ring out.
  samples.resize(samples.size() +
                 static_cast<std::size_t>((speaker.echo * 2 + speaker.room * 0.4) * kSpeechRate));
  if (speaker.whisper > 0) {
    Noise breath(samples.size());
    float follow = 0;
    for (float& sample : samples) {
      follow = std::max(std::abs(sample), follow * 0.999F);
      sample += static_cast<float>(breath.Next() * follow * speaker.whisper);
    }
  }
  if (speaker.ring > 0) RingModulate(samples, kSpeechRate, speaker.ring, speaker.ringMix);
  Drive(samples, speaker.drive);
  Filter(samples, kSpeechRate, FilterKind::kHighPass, speaker.lowCut);
  Filter(samples, kSpeechRate, FilterKind::kLowPass, speaker.highCut);
  if (speaker.echo > 0) AddEcho(samples, kSpeechRate, speaker.echo, 0.3, 0.35);
  AddRoom(samples, kSpeechRate, speaker.room, 0.6);
  TrimSilence(samples, kSpeechRate);
  Compress(samples, kSpeechRate, -20, 4);
  // To the loudness first; then the few peaks that would pass the ceiling are rounded off.
  FitLevel(samples, speaker.level, 6);
  SoftLimit(samples, -1);
  SoftenEdges(samples, kSpeechRate);
  return wave;
}

}  // namespace kv::content::sound
