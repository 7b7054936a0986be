/*
 * Reads notes written as words and plays a score through FluidSynth into a stereo wave. ReadNotes
 * gives each note a start and a length in beats, and Perform turns those into note-on and note-off
 * events at sample frames. It then renders the sound in stretches that stop at the next event, so
 * each event falls on its exact frame. A last note without a key carries the length of the text
 * through both.
 */
#include "content/sound/score.h"

#include <fluidsynth.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "content/sound/dsp.h"
#include "content/sound/shared_dice.h"

namespace kv::content::sound {
namespace {

constexpr int kRate = 44100;
constexpr double kRingOutSeconds = 4;

// The letter gives the step within the octave, signs move it by one each, and the octave adds
// twelves. Bb3 is 11 - 1 + 12 * 4 = 58, and C4 is 60. Keys outside 0 to 127 are refused.
std::optional<int> ReadKey(std::string_view name) {
  constexpr std::string_view kLetters = "CDEFGAB";
  constexpr int kSteps[] = {0, 2, 4, 5, 7, 9, 11};
  if (name.empty() || kLetters.find(name[0]) == std::string_view::npos) return std::nullopt;
  int key = kSteps[kLetters.find(name[0])];
  name.remove_prefix(1);
  while (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
    key += name[0] == '#' ? 1 : -1;
    name.remove_prefix(1);
  }
  int octave = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), octave);
  // The whole rest must be the octave, so "C" and "C4x" both fail.
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  key += 12 * (octave + 1);
  if (key < 0 || key > 127) return std::nullopt;
  return key;
}

std::optional<double> ReadNumber(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Refuses a number with anything left behind it, as well as a negative one.
  if (error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
  return number;
}

}  // namespace

std::optional<std::vector<Note>> ReadNotes(std::string_view text, int velocity,
                                           std::string& mistake) {
  std::vector<Note> notes;
  double beat = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n|", at);
    if (start == std::string_view::npos) break;
    // The last word has no separator after it, and the search then gives npos.
    at = std::min(text.find_first_of(" \t\r\n|", start), text.size());
    std::string_view word = text.substr(start, at - start);
    int loudness = velocity;
    if (const std::size_t mark = word.find('@'); mark != std::string_view::npos) {
      const std::optional<double> given = ReadNumber(word.substr(mark + 1));
      if (!given || *given > 127) {
        mistake = "'" + std::string(word) + "' has no loudness from 0 to 127";
        return std::nullopt;
      }
      // Fractions are cut off, so 99.5 plays as 99.
      loudness = static_cast<int>(*given);
      word = word.substr(0, mark);
    }
    const std::size_t colon = word.find(':');
    const std::optional<double> beats =
        colon == std::string_view::npos ? std::nullopt : ReadNumber(word.substr(colon + 1));
    if (!beats || *beats <= 0) {
      mistake = "'" + std::string(word) + "' needs a length, as in C4:1";
      return std::nullopt;
    }
    const std::string_view pitches = word.substr(0, colon);
    // A rest adds no note and only moves the beat on below.
    if (pitches != "r") {
      // Running up to and including the size lets "C4+" yield an empty last name, which ReadKey
      // refuses instead of letting it pass.
      for (std::size_t from = 0; from <= pitches.size();) {
        const std::size_t plus = std::min(pitches.find('+', from), pitches.size());
        const std::optional<int> key = ReadKey(pitches.substr(from, plus - from));
        if (!key) {
          mistake = "'" + std::string(pitches.substr(from, plus - from)) + "' is no note";
          return std::nullopt;
        }
        notes.push_back({beat, *beats, *key, loudness});
        from = plus + 1;
      }
    }
    // Once a word, not once a note, so the notes of a chord start together.
    beat += *beats;
  }
  // A rest at the end still counts: an empty note marks the length.
  notes.push_back({beat, 0, -1, 0});
  return notes;
}

double LengthInBeats(const std::vector<Note>& notes) {
  double length = 0;
  // Takes the latest end over all notes; the closing empty note brings in rests at the end.
  for (const Note& note : notes) length = std::max(length, note.beat + note.beats);
  return length;
}

std::string FindSoundFont() {
  for (const char* const path :
       {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

Wave Perform(const Score& score, const std::string& soundFont) {
  fluid_settings_t* const settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.reverb.active", 1);
  fluid_settings_setint(settings, "synth.chorus.active", 1);
  fluid_settings_setint(settings, "synth.polyphony", 128);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // The lock covers only the making of the synthesiser, so other users of the generator wait no
  // longer than needed.
  fluid_synth_t* const synth = [settings] {
    // The first synthesiser of the run fills its dither table from the C library's dice.
    const std::scoped_lock turn(SharedDiceTurn());
    return new_fluid_synth(settings);
  }();
  fluid_synth_set_gain(synth, 0.5F);
  fluid_synth_sfload(synth, soundFont.c_str(), 1);
  // -1 sets all effect groups at once.
  fluid_synth_set_reverb_group_roomsize(synth, -1, 0.6);
  fluid_synth_set_reverb_group_level(synth, -1, 0.7);

  // Events by the frame, note endings before beginnings so that a repeated note sounds again.
  std::multimap<std::pair<long, int>, std::pair<int, const Note*>> events;
  // At 90 beats a minute this is 29400, so a one-beat note from beat 0 starts at frame 0 and ends
  // at 29336.
  const double framesPerBeat = kRate * 60.0 / score.tempo;
  double beats = 0;
  int melodic = 0;
  for (const Part& part : score.parts) {
    // Channel 9 is General MIDI's percussion channel, so the count steps over it: the tenth
    // melodic part gets channel 10.
    const int channel = part.drums ? 9 : (melodic == 9 ? ++melodic : melodic)++ % 16;
    fluid_synth_program_change(synth, channel, part.program);
    // The MIDI controllers for volume, pan, reverb and chorus, in this order.
    fluid_synth_cc(synth, channel, 7, part.volume);
    fluid_synth_cc(synth, channel, 10, part.pan);
    fluid_synth_cc(synth, channel, 91, part.reverb);
    fluid_synth_cc(synth, channel, 93, part.chorus);
    for (const Note& note : part.notes) {
      // Comes before the skip below, so that a closing rest still lengthens the piece.
      beats = std::max(beats, note.beat + note.beats);
      if (note.key < 0) continue;
      const auto on = std::lround(note.beat * framesPerBeat);
      // Legato, but a hair short of the next note.
      const auto off = std::max(on + 1, std::lround((note.beat + note.beats) * framesPerBeat) - 64);
      // The second number sorts events on the same frame: 0 for endings, 1 for beginnings.
      events.emplace(std::pair{on, 1}, std::pair{channel, &note});
      events.emplace(std::pair{off, 0}, std::pair{channel, &note});
    }
  }

  const long total = std::lround(beats * framesPerBeat + kRingOutSeconds * kRate);
  Wave wave{.rate = kRate, .channels = 2};
  wave.samples.resize(static_cast<std::size_t>(total) * 2);
  std::vector<float> left(4096), right(4096);
  long done = 0;
  auto next = events.begin();
  while (done < total) {
    // Everything due by now is sent before more sound is made, because the synthesiser applies an
    // event to what it renders afterwards.
    while (next != events.end() && next->first.first <= done) {
      const auto [channel, note] = next->second;
      if (next->first.second == 1) {
        // In MIDI a note-on with velocity 0 means note-off, so the softest note gets 1.
        fluid_synth_noteon(synth, channel, note->key, std::clamp(note->velocity, 1, 127));
      } else {
        fluid_synth_noteoff(synth, channel, note->key);
      }
      ++next;
    }
    const long until = next != events.end() ? std::min(next->first.first, total) : total;
    // Stops at the next event, the end or the size of the buffers, whichever comes first.
    const int count = static_cast<int>(std::min<long>(until - done, 4096));
    if (count <= 0) continue;
    fluid_synth_write_float(synth, count, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < count; ++i) {
      wave.samples[(done + i) * 2] = left[i];
      wave.samples[(done + i) * 2 + 1] = right[i];
    }
    done += count;
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);

  // The last seconds fade, so that the piece ends in quiet whatever still rings.
  const long fade = std::min<long>(total, 2 * kRate);
  for (long i = 0; i < fade; ++i) {
    const auto share = static_cast<float>(i) / static_cast<float>(fade);
    // Counts back from the end: the very last frame is multiplied by 0, and the one two seconds
    // earlier by nearly 1.
    for (int c = 0; c < 2; ++c) wave.samples[(total - 1 - i) * 2 + c] *= share;
  }
  return wave;
}

}  // namespace kv::content::sound
