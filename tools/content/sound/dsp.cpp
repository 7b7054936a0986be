/*
 * Shapes sounds held as float samples, mostly in place. Functions that take a rate treat the
 * elements as successive moments of one channel, so they expect mono; JoinLoop and ToStereo work
 * on a Wave and look at its channels. Filters and delays carry their state from sample to sample,
 * so samples must be fed in order. Compress and FitLevel measure the whole sound before they
 * change it, and so need it complete.
 */
#include "content/sound/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kv::content::sound {

// A xorshift generator: each call scrambles the 64-bit state, whose top 53 bits divided by 2^52
// give 0 to 2, then shifted down by 1. A state of 0 would stay 0 for good; the constructor's + 1
// keeps seed 0 away from that.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return static_cast<float>(static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0);
}

// The usual cookbook forms.
void Biquad::Tune(double frequency, double q) {
  // The corner is kept below half the rate, where the formulas stop making sense: at 44100 the
  // highest is 19845. Only the coefficients change in this method; the past samples stay, so a
  // running filter can be retuned without a restart.
  frequency = std::clamp(frequency, 10.0, rate_ * 0.45);
  const double w = 2 * std::numbers::pi * frequency / rate_;
  // The floor under q keeps the division finite when q is 0 or negative.
  const double alpha = std::sin(w) / (2 * std::max(q, 0.05));
  const double c = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (kind_) {
    case FilterKind::kLowPass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
    case FilterKind::kHighPass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
    case FilterKind::kBandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
  }
  const double a0 = 1 + alpha;
  // Dividing by a0 here spares Process a division for each sample.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float in) {
  const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values must be shifted before the new ones are stored, or the history of two samples
  // back would be lost.
  x2_ = x1_, x1_ = in, y2_ = y1_, y1_ = out;
  return static_cast<float>(out);
}

void Filter(std::vector<float>& samples, int rate, FilterKind kind, double frequency, double q) {
  Biquad filter(kind, rate);
  filter.Tune(frequency, q);
  for (float& sample : samples) sample = filter.Process(sample);
}

namespace {

// A delay line that feeds its output back through a one-pole low-pass, so high tones die away
// sooner than low ones, as they do in a room.
class Comb {
 public:
  // At least one slot, so that the index and the remainder stay valid when a length scales down to
  // 0.
  Comb(int length, double feedback) : buffer_(std::max(length, 1)), feedback_(feedback) {}
  float Process(float in) {
    const float out = buffer_[at_];
    damped_ = out * 0.7F + damped_ * 0.3F;
    buffer_[at_] = in + static_cast<float>(damped_ * feedback_);
    at_ = (at_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<float> buffer_;
  double feedback_;
  float damped_ = 0;
  std::size_t at_ = 0;
};

// A short delay with feedback of one half. Run one after another, these blur the separate echoes
// of the combs into a dense tail.
class Allpass {
 public:
  explicit Allpass(int length) : buffer_(std::max(length, 1)) {}
  float Process(float in) {
    const float delayed = buffer_[at_];
    const float out = delayed - 0.5F * in;
    buffer_[at_] = in + 0.5F * delayed;
    at_ = (at_ + 1) % buffer_.size();
    return out;
  }

 private:
  std::vector<float> buffer_;
  std::size_t at_ = 0;
};

}  // namespace

void AddRoom(std::vector<float>& samples, int rate, double mix, double size) {
  if (mix <= 0) return;
  // The lengths below are in samples at 44100 and are scaled to keep their time: 1116 becomes 558
  // at 22050.
  const double scale = rate / 44100.0;
  // Runs from 0.7 to 0.98; staying below 1 is what makes the ring die out.
  const double feedback = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
  std::vector<Comb> combs;
  for (const int length : {1116, 1188, 1277, 1356, 1422, 1491}) {
    combs.emplace_back(static_cast<int>(length * scale), feedback);
  }
  std::vector<Allpass> allpasses;
  for (const int length : {556, 441, 341}) allpasses.emplace_back(static_cast<int>(length * scale));
  for (float& sample : samples) {
    float wet = 0;
    // Six combs are summed, so each gets a reduced input to hold the total down.
    for (Comb& comb : combs) wet += comb.Process(sample * 0.15F);
    for (Allpass& allpass : allpasses) wet = allpass.Process(wet);
    // The dry part falls by only half the mix: a mix of 0.4 gives 0.8 dry and 0.4 wet. The length
    // is unchanged, so the ring ends where the samples do.
    sample = static_cast<float>(sample * (1 - mix * 0.5) + wet * mix);
  }
}

void AddEcho(std::vector<float>& samples, int rate, double delaySeconds, double feedback,
             double mix) {
  // At least one sample of delay, which keeps the line's index valid; 0.25 seconds at 44100 is
  // 11025 samples.
  const auto delay = static_cast<std::size_t>(std::max(1.0, delaySeconds * rate));
  std::vector<float> line(delay);
  std::size_t at = 0;
  for (float& sample : samples) {
    const float delayed = line[at];
    // The line stores the input plus the fed-back echo, so each repeat is `feedback` times the one
    // before. A feedback of 1 or more would not fade.
    line[at] = sample + static_cast<float>(delayed * feedback);
    at = (at + 1) % delay;
    sample += static_cast<float>(delayed * mix);
  }
}

std::vector<float> Resample(std::span<const float> samples, double ratio) {
  if (samples.empty() || ratio <= 0) return {};
  // 1000 samples at ratio 2 give 500, and at ratio 0.5 give 2000; a fraction is dropped.
  const auto count = static_cast<std::size_t>(static_cast<double>(samples.size()) / ratio);
  std::vector<float> out(count);
  // The curve needs one neighbour before and two after each place; beyond the ends the edge sample
  // is repeated.
  const auto at = [&](std::ptrdiff_t i) {
    return samples[std::clamp<std::ptrdiff_t>(i, 0, std::ssize(samples) - 1)];
  };
  for (std::size_t i = 0; i < count; ++i) {
    const double place = static_cast<double>(i) * ratio;
    const auto whole = static_cast<std::ptrdiff_t>(place);
    const auto t = static_cast<float>(place - static_cast<double>(whole));
    // Catmull-Rom, which keeps the top end cleaner than a straight line between samples.
    const float p0 = at(whole - 1), p1 = at(whole), p2 = at(whole + 1), p3 = at(whole + 2);
    out[i] =
        p1 +
        0.5F * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
  }
  return out;
}

void Drive(std::vector<float>& samples, double amount) {
  if (amount <= 0) return;
  // An amount of 0.5 gives a gain of 5. Dividing by tanh(gain) maps a full-scale sample back to
  // full scale, so quiet parts grow while peaks at 1 stay at 1.
  const double gain = 1 + amount * 8;
  for (float& sample : samples)
    sample = static_cast<float>(std::tanh(sample * gain) / std::tanh(gain));
}

void RingModulate(std::vector<float>& samples, int rate, double frequency, double mix) {
  // The carrier starts at phase 0 in each call, so a sound processed in pieces would have jumps at
  // the seams.
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double carrier =
        std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate);
    samples[i] = static_cast<float>(samples[i] * (1 - mix) + samples[i] * carrier * mix);
  }
}

Levels MeasureLevels(std::span<const float> samples) {
  Levels levels;
  double sum = 0;
  for (const float sample : samples) {
    levels.peak = std::max(levels.peak, static_cast<double>(std::abs(sample)));
    sum += static_cast<double>(sample) * sample;
  }
  // An empty sound keeps both levels at 0 instead of dividing by 0.
  if (!samples.empty()) levels.rms = std::sqrt(sum / static_cast<double>(samples.size()));
  return levels;
}

// For amplitudes, not power: 20 dB is a factor of 10 and -20 dB a factor of 0.1.
double DecibelsToGain(double decibels) { return std::pow(10.0, decibels / 20); }

void Compress(std::vector<float>& samples, int rate, double thresholdDecibels, double ratio) {
  const double peak = MeasureLevels(samples).peak;
  if (peak <= 0) return;
  // Relative to the sound's own peak: a peak of 0.8 and a threshold of -20 dB give 0.08.
  const double threshold = peak * DecibelsToGain(thresholdDecibels);
  // Time constants of 3 ms up and 120 ms down: the envelope catches a sudden peak quickly, then
  // falls slowly so that the gain does not flutter with each swing of the wave.
  const double attack = std::exp(-1.0 / (0.003 * rate));
  const double release = std::exp(-1.0 / (0.12 * rate));
  double envelope = 0;
  for (float& sample : samples) {
    const double level = std::abs(sample);
    envelope = level > envelope ? attack * envelope + (1 - attack) * level
                                : release * envelope + (1 - release) * level;
    if (envelope > threshold) {
      // With a ratio of 4, an envelope 12 dB above the threshold gets 9 dB of cut and ends 3 dB
      // above it. No gain is added back afterwards.
      sample = static_cast<float>(sample * std::pow(envelope / threshold, 1 / ratio - 1));
    }
  }
}

void FitLevel(std::vector<float>& samples, double rmsDecibels, double peakCeilingDecibels) {
  const Levels levels = MeasureLevels(samples);
  if (levels.peak <= 0) return;
  // The smaller gain wins, so the ceiling can hold a sound below its loudness target. With rms
  // 0.05, peak 0.8, a target of -20 dB and a ceiling of 0 dB, the gains are 2 and 1.25, and 1.25
  // is used.
  const double gain = std::min(DecibelsToGain(rmsDecibels) / std::max(levels.rms, 1e-9),
                               DecibelsToGain(peakCeilingDecibels) / levels.peak);
  for (float& sample : samples) sample = static_cast<float>(sample * gain);
}

void SoftLimit(std::vector<float>& samples, double ceilingDecibels) {
  const double ceiling = DecibelsToGain(ceilingDecibels);
  const double knee = ceiling * 0.5;  // Below it nothing changes.
  for (float& sample : samples) {
    const double level = std::abs(sample);
    if (level <= knee) continue;
    // The tanh curve leaves the knee with slope 1, so there is no corner, and flattens towards the
    // ceiling. With a ceiling of 1, a level of 1 becomes about 0.88.
    const double over = (level - knee) / (ceiling - knee);
    sample = static_cast<float>(std::copysign(knee + (ceiling - knee) * std::tanh(over), sample));
  }
}

void SoftenEdges(std::vector<float>& samples, int rate, double seconds) {
  // Each fade takes at most half the sound, so the two do not overlap. With a length of 0 the loop
  // does not run and nothing is divided by it.
  const auto length = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < length; ++i) {
    const auto share = static_cast<float>(i) / static_cast<float>(length);
    samples[i] *= share;
    samples[samples.size() - 1 - i] *= share;
  }
}

void JoinLoop(Wave& wave, int frames) {
  // The tail is whatever lies beyond the loop: 1100 frames with `frames` = 1000 leave a fade of
  // 100, and frames 1000 to 1099 are blended into 0 to 99.
  const int fade = wave.Frames() - frames;
  // With no tail, or one at least as long as the loop itself, the wave is left as it is, length
  // included.
  if (fade <= 0 || frames <= fade) return;
  const int channels = wave.channels;
  for (int i = 0; i < fade; ++i) {
    // Equal power, since the head and the tail are unrelated sound.
    const double t = (i + 0.5) / fade;
    const auto in = static_cast<float>(std::sin(t * std::numbers::pi / 2));
    const auto out = static_cast<float>(std::cos(t * std::numbers::pi / 2));
    for (int c = 0; c < channels; ++c) {
      float& head = wave.samples[i * channels + c];
      // At the first frame the tail dominates, and it is the sound that originally followed the
      // last kept frame; that is what makes the jump back smooth.
      head = head * in + wave.samples[(frames + i) * channels + c] * out;
    }
  }
  // Only now may the tail go, since the blend has been reading from it.
  wave.samples.resize(static_cast<std::size_t>(frames) * channels);
}

Wave ToStereo(const Wave& mono) {
  // A wave that is stereo already is returned as a copy; any other is read as a single channel.
  if (mono.channels == 2) return mono;
  Wave stereo{.rate = mono.rate, .channels = 2};
  stereo.samples.reserve(mono.samples.size() * 2);
  for (const float sample : mono.samples)
    stereo.samples.insert(stereo.samples.end(), {sample, sample});
  return stereo;
}

}  // namespace kv::content::sound
