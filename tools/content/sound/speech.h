// Spoken lines: a synthetic speaker says the words, and the speaker's people then colour them, so
// that a dwarf is not mistaken for a fey, nor a daemon for a knight.
#pragma once

#include <string>
#include <string_view>

#include "content/sound/wave.h"

namespace kv::content::sound {

// How one people speaks.
struct Speaker {
  std::string voice = "rms";  // One of SpeakerVoices().
  double f0 = 0;              // Mean pitch of the speaking voice, Hz; 0 keeps the voice's own.
  double f0Range = 0;         // How far the pitch moves; 0 keeps the voice's own.
  double slowness = 1;        // Above 1 drawls, below 1 hurries.
  double tape = 1;            // Played faster (above 1) or slower: pitch and throat together.
  double lowCut = 90;
  double highCut = 7000;
  double drive = 0;  // Growl.
  double ring = 0;   // Hz of a ring modulator: metal, insects, the dead. 0: none.
  double ringMix = 0;
  double echo = 0;  // Seconds of a single echo; 0: none.
  double room = 0;
  double whisper = 0;  // A share of breath noise that follows the words.
  double level = -17;  // dB RMS of every line.
};

std::string_view SpeakerVoices();  // Their names, separated by blanks.
bool IsSpeakerVoice(std::string_view name);

inline constexpr int kSpeechRate = 16000;

// The words as the speaker's voice says them, at its own rate. Safe from any thread; the speaking
// itself takes turns.
Wave Say(std::string_view words, const Speaker& speaker);
// Then coloured as the speaker's people speak, at kSpeechRate. `tape` scales the speaker's own,
// so that a giant of a people sounds deeper than its kin.
Wave Colour(Wave said, const Speaker& speaker, double tape = 1);

}  // namespace kv::content::sound
