/*
 * Turns parsed configuration into the recipes, speakers and scores that the sound makers take.
 * Each reader first names the keys it allows, then reads them with a default for what is left out,
 * and reports bad values at the entry they came from. Many numbers are also clamped after the
 * check, so the limits hold in the result whether or not a complaint ends the reading. ReadScore
 * passes the note text to ReadNotes and lays out the repeats itself.
 */
#include "content/sound/sound_reading.h"

#include <algorithm>
#include <array>

namespace kv::content::sound {
namespace {

// A single number, or [from, to].
std::pair<double, double> ReadSweep(const Source& value, double fallback) {
  // A missing value gives the fallback at both ends, and a single number gives a sweep that stands
  // still. Only a list has an element 0, which tells the two forms apart.
  if (!value) return {fallback, fallback};
  if (value[0]) return {value[0].Real(), value[1].Real()};
  return {value.Real(), value.Real()};
}

Shape ReadShape(const Source& value) {
  static constexpr auto kShapes = std::to_array<Named<Shape>>({{"sine", Shape::kSine},
                                                               {"square", Shape::kSquare},
                                                               {"saw", Shape::kSaw},
                                                               {"triangle", Shape::kTriangle},
                                                               {"noise", Shape::kNoise},
                                                               {"pink", Shape::kPink},
                                                               {"brown", Shape::kBrown}});
  // A layer that names no wave is a sine.
  return value ? value.OneOf(kShapes).value : Shape::kSine;
}

std::optional<FilterKind> ReadFilter(const Source& value) {
  static constexpr auto kFilters =
      std::to_array<Named<FilterKind>>({{"lowpass", FilterKind::kLowPass},
                                        {"highpass", FilterKind::kHighPass},
                                        {"bandpass", FilterKind::kBandPass}});
  // Leaving the key out means no filter at all, not a default one.
  if (!value) return std::nullopt;
  return value.OneOf(kFilters).value;
}

Layer ReadLayer(const Source& source) {
  source.AllowOnly({"wave", "pitch", "glide", "start", "attack", "hold", "decay", "volume",
                    "filter", "cutoff", "q", "vibrato", "fm", "repeat", "jitter"});
  Layer layer;
  layer.shape = ReadShape(source["wave"]);
  std::tie(layer.from, layer.to) = ReadSweep(source["pitch"], 440);
  // Checked before the floors below, which would hide a zero or negative pitch.
  if (layer.from <= 0 || layer.to <= 0) source["pitch"].Complain("a pitch is above 0 Hz");
  layer.from = std::max(layer.from, 1.0);
  layer.to = std::max(layer.to, 1.0);
  layer.glide = source["glide"].Real(0);
  layer.start = source["start"].Real(0);
  // Even an attack given as 0 takes half a millisecond, so a layer never starts at full volume in
  // a single step.
  layer.attack = std::max(source["attack"].Real(0.002F), 0.0005F);
  layer.hold = source["hold"].Real(0);
  layer.decay = source["decay"].Real(0.2F);
  layer.volume = source["volume"].Real(1);
  layer.filter = ReadFilter(source["filter"]);
  std::tie(layer.cutoffFrom, layer.cutoffTo) = ReadSweep(source["cutoff"], 1000);
  // Both ends get the floor, so a sweep between them stays at or above 10 Hz as well.
  layer.cutoffFrom = std::max(layer.cutoffFrom, 10.0);
  layer.cutoffTo = std::max(layer.cutoffTo, 10.0);
  layer.q = source["q"].Real(0.707F);
  // These settings are pairs: rate and depth here, ratio and index for fm, count and spacing for
  // repeat. A missing pair leaves vibrato and fm at 0 and plays the layer once.
  layer.vibratoRate = source["vibrato"][0].Real(0);
  layer.vibratoDepth = source["vibrato"][1].Real(0);
  layer.fmRatio = source["fm"][0].Real(0);
  layer.fmIndex = source["fm"][1].Real(0);
  layer.repeats = source["repeat"][0].Int(1);
  layer.every = source["repeat"][1].Real(0);
  layer.jitter = source["jitter"].Real(0);
  return layer;
}

}  // namespace

// The same name gives the same number on every run, so whatever is seeded from it can be made
// again. The product wraps round at 64 bits, which is well defined for unsigned numbers.
std::uint64_t SeedOf(std::string_view name) {
  std::uint64_t hash = 1469598103934665603ULL;
  // The cast gives bytes above 127 the same value whether or not char is signed on the platform.
  for (const char letter : name)
    hash = (hash ^ static_cast<unsigned char>(letter)) * 1099511628211ULL;
  return hash;
}

// Takes the first draw of a noise generator seeded by the name, so the result depends on the name
// alone.
double WanderOf(std::string_view name) { return Noise(SeedOf(name)).Next(); }

Recipe ReadRecipe(const Source& source) {
  // Some of these keys, such as "names" and "spread", are allowed but not read here, so an entry
  // may carry them without being refused.
  source.AllowOnly({"name", "names", "numbered", "digits", "length", "loop", "rate", "level",
                    "drive", "room", "room_size", "pitch", "spread", "layer"});
  Recipe recipe;
  recipe.length = source["length"].Real(0.5F);
  if (recipe.length <= 0.01 || recipe.length > 60)
    source["length"].Complain("lies between 0.01 and 60 seconds");
  // Keeps the length in range even after a complaint: 90 seconds becomes 60.
  recipe.length = std::clamp(recipe.length, 0.01, 60.0);
  recipe.loop = source["loop"].Flag();
  recipe.rate = source["rate"].Int(22050);
  if (recipe.rate != 22050 && recipe.rate != 44100) source["rate"].Complain("is 22050 or 44100");
  recipe.level = source["level"].Real(-18);
  recipe.drive = source["drive"].Real(0);
  recipe.room = source["room"].Real(0);
  recipe.roomSize = source["room_size"].Real(0.5F);
  recipe.pitch = source["pitch"].Real(1);
  for (const Source& layer : source["layer"].Items()) recipe.layers.push_back(ReadLayer(layer));
  // Checked after the loop, so that mistakes within the layers are reported at the layers.
  if (recipe.layers.empty()) source.Complain("a sound needs at least one layer");
  return recipe;
}

Speaker ReadSpeaker(const Source& source) {
  source.AllowOnly({"voice", "f0", "f0_range", "slowness", "tape", "low_cut", "high_cut", "drive",
                    "ring", "ring_mix", "echo", "room", "whisper", "level"});
  Speaker speaker;
  // Without the key the voice that Speaker starts with stays, and it goes through the same check
  // below.
  speaker.voice = source["voice"] ? source["voice"].Text() : speaker.voice;
  if (!IsSpeakerVoice(speaker.voice)) {
    source["voice"].Complain("is one of " + std::string(SpeakerVoices()));
  }
  speaker.f0 = source["f0"].Real(0);
  speaker.f0Range = source["f0_range"].Real(0);
  speaker.slowness = source["slowness"].Real(1);
  speaker.tape = source["tape"].Real(1);
  if (speaker.tape < 0.4 || speaker.tape > 2.5) source["tape"].Complain("lies between 0.4 and 2.5");
  // A value of 3 is reported and then held at 2.5.
  speaker.tape = std::clamp(speaker.tape, 0.4, 2.5);
  speaker.lowCut = source["low_cut"].Real(90);
  speaker.highCut = source["high_cut"].Real(7000);
  speaker.drive = source["drive"].Real(0);
  speaker.ring = source["ring"].Real(0);
  speaker.ringMix = source["ring_mix"].Real(0.5F);
  speaker.echo = source["echo"].Real(0);
  speaker.room = source["room"].Real(0);
  speaker.whisper = source["whisper"].Real(0);
  speaker.level = source["level"].Real(-17);
  return speaker;
}

// A part may repeat, each pass moved by its own transposition, and begin some beats in.
Score ReadScore(const Source& source) {
  source.AllowOnly({"file", "title", "tempo", "part"});
  Score score;
  score.tempo = source["tempo"].Real(90);
  if (score.tempo < 20 || score.tempo > 300)
    source["tempo"].Complain("lies between 20 and 300 beats a minute");
  // Perform divides by the tempo, so it must never reach 0.
  score.tempo = std::clamp(score.tempo, 20.0, 300.0);
  for (const Source& entry : source["part"].Items()) {
    entry.AllowOnly({"program", "drums", "volume", "pan", "reverb", "chorus", "velocity", "start",
                     "repeat", "transpose", "notes"});
    Part part;
    // MIDI programs and controllers run from 0 to 127, and values outside are pulled in without a
    // complaint.
    part.program = std::clamp(entry["program"].Int(0), 0, 127);
    part.drums = entry["drums"].Flag();
    part.volume = std::clamp(entry["volume"].Int(100), 0, 127);
    part.pan = std::clamp(entry["pan"].Int(64), 0, 127);
    part.reverb = std::clamp(entry["reverb"].Int(40), 0, 127);
    part.chorus = std::clamp(entry["chorus"].Int(0), 0, 127);
    std::string mistake;
    const std::optional<std::vector<Note>> pass =
        ReadNotes(entry["notes"].Text(), std::clamp(entry["velocity"].Int(80), 1, 127), mistake);
    if (!pass) {
      entry["notes"].Complain(mistake);
      // A part whose notes cannot be read is left out, and the others are still read.
      continue;
    }
    // Includes rests at the end of the text, so the next pass starts after them.
    const double length = LengthInBeats(*pass);
    const int repeats = std::max(entry["repeat"].Int(1), 1);
    const std::vector<Source> shifts = entry["transpose"].Items();
    double beat = entry["start"].Real(0);
    // With a start of 4 and a pass of 8 beats, three passes begin at beats 4, 12 and 20.
    for (int pass_ = 0; pass_ < repeats; ++pass_, beat += length) {
      // The shifts are used in turn and start over when they run out: 0 and 5 over four passes
      // give 0, 5, 0, 5.
      const int shift = shifts.empty() ? 0 : shifts[pass_ % shifts.size()].Int();
      for (Note note : *pass) {
        note.beat += beat;
        // The empty note that marks the length keeps its negative key; clamped to 0 it would
        // become a real note. Drum parts are not moved, because there each key is an instrument of
        // its own.
        if (note.key >= 0) note.key = std::clamp(note.key + (part.drums ? 0 : shift), 0, 127);
        part.notes.push_back(note);
      }
    }
    score.parts.push_back(std::move(part));
  }
  if (score.parts.empty()) source.Complain("a piece needs at least one part");
  return score;
}

}  // namespace kv::content::sound
