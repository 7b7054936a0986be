/*
 * Turns sound sources into work for the Workshop. The planning functions read and check the
 * sources up front, report mistakes through Complain, and add jobs made of a title, a print and a
 * closure that synthesises, speaks or encodes later; only the soundtrack text is added as a
 * finished product. Closures own copies of what they need, since the planner's locals are gone by
 * the time a job may run. Effects, buildings and scenery share MemberOf and WaveProduct, while
 * unit and hero voices share SpeakFor. Variation comes from names through SeedOf and WanderOf, so
 * the same sources give the same sounds on every run.
 */
#include "content/sound/sound_stage.h"

#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "content/sound/encoding.h"
#include "content/sound/logo.h"
#include "content/sound/sound_reading.h"
#include "platform/case_blind.h"

namespace kv::content {

using namespace sound;

namespace {

// Building and scenery sounds go here; effect sources name their own archive or folder.
constexpr std::string_view kEffectsArchive = "Assets/SoundFX.xcr";
constexpr int kMusicBitsPerSecond = 128000;

// Every sound is stored in four bits a sample. A loop may gain a few copies of its last sample at
// its end, a flat stretch too short to hear, and still joins its start as it was made to.
Product WaveProduct(const std::string& archive, const std::string& folder, const std::string& name,
                    const Recipe& recipe) {
  Bytes bytes = EncodeCompactWave(Synthesize(recipe));
  // The archive wins when it is set, and the folder is then not looked at. An archive entry
  // carries the bare name, a loose file its folder as well.
  if (!archive.empty()) return Product::Entry(archive, name + ".wav", std::move(bytes));
  return Product::File(folder + "/" + name + ".wav", std::move(bytes));
}

// "name", or "names", or "name" with "numbered" = [first, last] (and "digits" to pad them).
std::vector<std::string> NamesOf(const Source& entry) {
  // "names" adds to whichever of the other two forms is present, but "name" counts on its own only
  // without "numbered", where it serves as the prefix.
  std::vector<std::string> names;
  for (const Source& name : entry["names"].Items()) names.push_back(name.Text());
  if (const Source range = entry["numbered"]) {
    const int digits = entry["digits"].Int(1);
    // Both ends are included: name "Hit", numbered [8, 11] and digits 2 give Hit08, Hit09, Hit10
    // and Hit11. A range whose first exceeds its last gives nothing.
    for (int n = range[0].Int(); n <= range[1].Int(); ++n) {
      std::string number = std::to_string(n);
      // Pads only when the number is too short, so the count passed to insert stays above zero;
      // 100 with digits 2 stays 100.
      if (std::ssize(number) < digits) number.insert(0, digits - number.size(), '0');
      names.push_back(entry["name"].Text() + number);
    }
  } else if (entry["name"]) {
    names.push_back(entry["name"].Text());
  }
  // The list is still returned empty, so a caller must check before it takes the first name.
  if (names.empty()) entry.Complain("a sound needs a name");
  return names;
}

// A family's members differ a little in pitch, and wholly in their noise.
Recipe MemberOf(Recipe recipe, const std::string& name, double spread) {
  // Takes the recipe by value, so the family's shared recipe stays as it was for the next member.
  // With pitch 200, spread 0.06 and a wander of -0.5, the factor is 0.97 and the pitch becomes
  // 194. A spread of 0 leaves the pitch alone, yet the seed still differs by name.
  recipe.name = name;
  recipe.seed = SeedOf(name);
  recipe.pitch *= 1 + spread * WanderOf(name);
  return recipe;
}

// The name is appended to "Music/", so separators and drive colons are refused. The length test
// rejects ".mp3" with nothing before it; case does not matter in the ending.
bool IsBareMp3Name(std::string_view name) {
  return name.size() > 4 && name.find_first_of("/\\:") == std::string_view::npos &&
         EndsWithNoCase(name, ".mp3");
}

// A place inside the installation, as "SoundFX/Terrain" or "Assets/SoundFX.xcr".
bool StaysInside(std::string_view path) {
  // An empty path passes, which lets the caller test archive and folder alike although one of them
  // is normally unset. Two dots in a row are refused anywhere, even within a file name.
  return !path.starts_with('/') && path.find('\\') == std::string_view::npos &&
         path.find(':') == std::string_view::npos && path.find("..") == std::string_view::npos;
}

// An encoder that is missing leaves the file out, which the installation's tests then miss, and
// says why.
std::vector<Product> WhatWasMade(const std::string& path, Bytes content,
                                 const std::string& failure) {
  // Empty content alone decides that nothing was made; the failure text only explains it. The
  // empty list lets the job finish without a product instead of writing a file of no length.
  if (content.empty()) {
    std::cerr << path
              << " is not made: " << (failure.empty() ? "the encoder wrote nothing" : failure)
              << '\n';
    return {};
  }
  return {Product::File(path, std::move(content))};
}

}  // namespace

// One job is planned for each sound entry, and it makes the whole family that the entry names.
// Archive and folder belong to the file and hold for all its entries.
void PlanSoundEffects(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("sound/effects")) {
    file.AllowOnly({"archive", "folder", "sound"});
    const std::string archive = file["archive"] ? file["archive"].Text() : "";
    const std::string folder = file["folder"] ? file["folder"].Text() : "";
    // Equal emptiness means both were given or neither was.
    if (archive.empty() == folder.empty()) file.Complain("needs either an archive or a folder");
    if (!StaysInside(archive) || !StaysInside(folder)) {
      file.Complain("its archive or folder must lie inside the installation, written with /");
      continue;
    }
    for (const Source& entry : file["sound"].Items()) {
      const std::vector<std::string> names = NamesOf(entry);
      const Recipe recipe = ReadRecipe(entry);
      const double spread = entry["spread"].Real(0);
      // NamesOf has already complained; the job's title below needs a first name.
      if (names.empty()) continue;
      // The print adds archive and folder to the entry's fingerprint because they are written
      // outside the entry, yet decide where the products go.
      workshop.Add(Job{"sound " + names.front(), archive + folder + entry.Fingerprint(), [=] {
                         std::vector<Product> products;
                         for (const std::string& name : names) {
                           products.push_back(
                               WaveProduct(archive, folder, name, MemberOf(recipe, name, spread)));
                         }
                         return products;
                       }});
    }
  }
}

namespace {

struct BuildingKind {
  std::vector<std::string> words;  // In its name; a kind without any takes the rest.
  Recipe select;
  // Absent when the kind has no loop; buildings of such a kind then get a select sound only.
  std::optional<Recipe> ambient;
  // Fingerprint of the whole entry, so a change to either recipe or to the words alters the print
  // of both sounds.
  std::string print;
};

// The select sound of a code whose last letter is a level 0 to 4 is that of every level, but for
// walls and gates, whose levels sound apart.
std::string SelectSoundName(std::string code, bool ambient) {
  // Only four-letter codes are folded. "ABC2" becomes "ABCX" for both sounds; "AWA2" keeps its
  // level for the select sound but becomes "AWAX" for the ambient one; "AWL2" folds in both cases,
  // as an L in third place is exempt from the wall rule.
  if (code.size() == 4 && code[3] >= '0' && code[3] <= '4' &&
      (ambient || !(code[1] == 'W' && code[2] != 'L'))) {
    code[3] = 'X';
  }
  return code;
}

// Order decides: the first kind with a matching word wins, so narrower words belong before broader
// ones. A kind without words matches nothing in the loop and is reached only by being last. The
// list must not be empty, and the reference returned lives as long as the list.
const BuildingKind& KindOf(const std::vector<BuildingKind>& kinds, std::string_view name) {
  for (const BuildingKind& kind : kinds) {
    for (const std::string& word : kind.words) {
      if (FindNoCase(name, word) != std::string_view::npos) return kind;
    }
  }
  return kinds.back();
}

}  // namespace

// Buildings from the rules, each sounding like the first kind whose word is in its name.
void PlanBuildingSounds(Workshop& workshop) {
  std::vector<BuildingKind> kinds;
  for (const Source& file : workshop.ReadSources("sound/buildings")) {
    file.AllowOnly({"kind"});
    for (const Source& entry : file["kind"].Items()) {
      entry.AllowOnly({"words", "select", "ambient"});
      BuildingKind kind;
      for (const Source& word : entry["words"].Items()) kind.words.push_back(word.Text());
      kind.select = ReadRecipe(entry["select"]);
      if (entry["ambient"]) kind.ambient = ReadRecipe(entry["ambient"]);
      kind.print = entry.Fingerprint();
      kinds.push_back(std::move(kind));
    }
  }
  // KindOf needs at least one kind. Scenery is left out too, as it draws on the same kinds.
  if (kinds.empty()) return;
  // The last kind takes whatever is left over, so words of its own would decide nothing.
  if (!kinds.back().words.empty()) kinds.back().words.clear();

  std::map<std::string, std::string> selectNames, ambientNames;  // Sound name: building name.
  for (const Source& file : workshop.ReadSources("rules")) {
    for (const Source& building : file["building"].Items()) {
      const std::string code = building["code"].Text();
      // Several levels can fold into one sound name, and try_emplace keeps the first building met.
      // Codes "ABC0" to "ABC4" thus plan one sound, "ABCX", whose kind is chosen by the name of
      // whichever came first in the rules.
      selectNames.try_emplace(SelectSoundName(code, false), building["name"].Text());
      ambientNames.try_emplace(SelectSoundName(code, true), building["name"].Text());
    }
  }
  // Serves both maps, which are kept apart because walls fold differently in each. The suffix is
  // added before MemberOf, so the ambient sound gets its own seed and pitch.
  const auto plan = [&](const std::map<std::string, std::string>& names, bool ambient) {
    for (const auto& [sound, building] : names) {
      const BuildingKind& kind = KindOf(kinds, building);
      // A building may well be silent between clicks, so this passes without complaint, unlike
      // scenery that is explicitly marked as sounding.
      if (ambient && !kind.ambient) continue;
      const std::string name = sound + (ambient ? "Ambient" : "");
      const Recipe recipe = MemberOf(ambient ? *kind.ambient : kind.select, name, 0.06);
      workshop.Add(Job{"sound " + name, kind.print + name, [recipe, name] {
                         return std::vector{
                             WaveProduct(std::string(kEffectsArchive), "", name, recipe)};
                       }});
    }
  };
  plan(selectNames, false);
  plan(ambientNames, true);

  // Scenery that the rules mark as sounding, by the same kinds' ambient loops.
  for (const Source& file : workshop.ReadSources("features")) {
    for (const Source& feature : file["feature"].Items()) {
      if (!feature["ambient_sound"].Flag()) continue;
      // Scenery codes are used whole, without the folding of levels that buildings get.
      const std::string name = feature["code"].Text() + "Ambient";
      const BuildingKind& kind = KindOf(kinds, feature["name"].Text());
      if (!kind.ambient) {
        feature.Complain("sounds, but no kind of sound/buildings has an ambient loop for it");
        continue;
      }
      const Recipe recipe = MemberOf(*kind.ambient, name, 0.05);
      workshop.Add(Job{"sound " + name, kind.print + name, [recipe, name] {
                         return std::vector{
                             WaveProduct(std::string(kEffectsArchive), "", name, recipe)};
                       }});
    }
  }
}

namespace {

// What one people says, and how.
struct Voice {
  Speaker speaker;
  // Holds a key for every entry of the table, with an empty list where the source says nothing.
  std::map<std::string, std::vector<std::string>> lines;  // By entry, as "Select" or "Spell".
  std::string print;
};

// The entries of a unit's voice, and of a hero's besides, each with the lines it may use. Entries
// with several numbered variants ("Select1" to "Select4") take their lines in turn.
struct VoiceEntry {
  std::string_view key;
  std::string_view entry;
  // 0 makes one sound without a number, N makes sounds numbered 1 to N.
  int variants;
  bool heroOnly;
};
constexpr auto kVoiceEntries = std::to_array<VoiceEntry>({{"select", "Select", 4, false},
                                                          {"order", "Order", 4, false},
                                                          {"ready", "Ready", 0, false},
                                                          {"deathblow", "Deathblow", 0, false},
                                                          {"ambient", "Ambient", 0, false},
                                                          {"build", "Build", 0, false},
                                                          {"cant_build", "CantBuild", 0, false},
                                                          {"conversion", "Conversion", 0, false},
                                                          {"spell", "Spell", 3, true},
                                                          {"mana", "Mana", 0, true}});

// The table drives both the check for unknown keys and the reading, so a new row in it is
// accepted, read and spoken without further change here.
Voice ReadVoice(const Source& file) {
  Voice voice;
  voice.speaker = ReadSpeaker(file["speaker"]);
  std::vector<std::string_view> keys;
  for (const VoiceEntry& entry : kVoiceEntries) keys.push_back(entry.key);
  file["lines"].AllowOnly(keys);
  for (const VoiceEntry& entry : kVoiceEntries) {
    const Source lines = file["lines"][entry.key];
    std::vector<std::string>& said = voice.lines[std::string(entry.entry)];
    // A single line may be written as plain text instead of a list of one.
    if (lines.IsText()) {
      said.push_back(lines.Text());
    } else {
      for (const Source& line : lines.Items()) said.push_back(line.Text());
    }
  }
  voice.print = file.Fingerprint();
  return voice;
}

struct Speaking {
  std::string code;
  // Multiplies the tape speed of the speaker itself; 1 leaves it unchanged.
  double tape = 1;
  bool hero = false;
};

// Bigger bodies speak lower; each type a little apart from its kin.
double TapeOf(std::string_view build, std::string_view code) {
  static const std::map<std::string_view, double> kBuilds{
      {"small", 1.08}, {"medium", 1.0}, {"large", 0.93}, {"huge", 0.86}};
  const auto found = kBuilds.find(build);
  // An unknown build counts as medium. A large body at 0.93 whose code wanders by 1 plays at 0.93
  // * 1.035, about 0.963; since the wander stays within 1, a type strays at most 3.5% from its
  // build.
  return (found != kBuilds.end() ? found->second : 1.0) * (1 + 0.035 * WanderOf(code));
}

// Makes every sound of one voice for a set of speakers, all into one archive. Entries that have no
// lines are skipped, so they yield no product.
std::vector<Product> SpeakFor(const Voice& voice, const std::vector<Speaking>& speakers,
                              const std::string& archive) {
  std::map<std::string, Wave> said;  // Each line is spoken once, then coloured for each speaker.
  std::vector<Product> products;
  for (const Speaking& speaking : speakers) {
    for (const VoiceEntry& entry : kVoiceEntries) {
      if (entry.heroOnly && !speaking.hero) continue;
      const auto lines = voice.lines.find(std::string(entry.entry));
      if (lines == voice.lines.end() || lines->second.empty()) continue;
      for (int variant = entry.variants > 0 ? 1 : 0; variant <= entry.variants; ++variant) {
        const std::string& words =
            lines->second[(variant > 0 ? variant - 1 : 0) % lines->second.size()];
        // The words suffice as key because one call has one voice. Tape speed is applied later, in
        // Colour, which works on its own copy and leaves the spoken line fit for the next speaker.
        auto [line, isNew] = said.try_emplace(words);
        if (isNew) line->second = Say(words, voice.speaker);
        const std::string name =
            speaking.code + std::string(entry.entry) + (variant > 0 ? std::to_string(variant) : "");
        products.push_back(
            Product::Entry(archive, name + ".wav",
                           EncodeCompactWave(Colour(line->second, voice.speaker, speaking.tape))));
      }
    }
  }
  return products;
}

// "Default" is passed like a side and gives Assets/Sides/DefaultVoicesEN.xcr.
std::string VoiceArchive(std::string_view side) {
  return "Assets/Sides/" + std::string(side) + "VoicesEN.xcr";
}

}  // namespace

// Every unit speaks as its kin does, into its side's voice archive; heroes have voices of their
// own.
void PlanVoices(Workshop& workshop) {
  std::map<std::string, Voice> kins;
  std::map<std::string, std::pair<Voice, std::string>> heroes;  // Code: voice, side.
  for (const Source& file : workshop.ReadSources("sound/voices")) {
    file.AllowOnly({"kin", "heroes", "side", "speaker", "lines"});
    // A later file for the same kin replaces the earlier one, as it does for a hero's code.
    if (file["kin"]) kins[file["kin"].Text()] = ReadVoice(file);
    for (const Source& code : file["heroes"].Items()) {
      heroes[code.Text()] = {ReadVoice(file), file["side"] ? file["side"].Text() : ""};
    }
    if (!file["kin"] && !file["heroes"]) file.Complain("speaks for a kin or for heroes");
  }

  // Gathered in a pass of its own before any unit is read, because a unit file may name a race
  // that another file describes.
  std::map<std::string, std::string> sideOfRace;
  std::map<std::string, std::string> heroOfRace;
  for (const Source& file : workshop.ReadSources("rules")) {
    for (const auto& [race, entry] : file.Entries()) {
      if (entry["archive"] && entry["hero"]) {
        sideOfRace[race] = entry["archive"].Text();
        heroOfRace[race] = entry["hero"].Text();
      }
    }
  }
  // The game finds a unit's voices beside its pictures, and in the default archive while it has
  // none.
  std::set<std::string> drawn;
  for (const Source& file : workshop.ReadSources("art/units")) {
    for (const Source& unit : file["unit"].Items()) drawn.insert(unit["tag"].Text());
  }
  std::map<std::pair<std::string, std::string>, std::vector<Speaking>> groups;  // Archive, kin.
  for (const Source& file : workshop.ReadSources("rules")) {
    if (!file["unit"]) continue;
    // The file's own archive comes first, then that of its race. An unknown race yields an empty
    // side, and the file's units are then passed over.
    const std::string side = file["archive"] ? file["archive"].Text()
                             : file["race"]  ? sideOfRace[file["race"].Text()]
                                             : "";
    if (side.empty()) continue;
    for (const Source& unit : file["unit"].Items()) {
      const std::string kin = unit["kin"].Text();
      // Also guarantees that the lookup by kin further down finds its voice.
      if (!kins.contains(kin)) {
        unit["kin"].Complain("has no voice in sound/voices");
        continue;
      }
      const std::string code = unit["code"].Text();
      // The same kin on two sides, as the men of the Vale and of the Empire, sound a little apart.
      const double sideTape = 1 + 0.04 * WanderOf(side);
      // Units that are not drawn share the default archive, so one group there can hold the same
      // kin from several sides. Each keeps the tape of its own side, which was worked into its
      // speed here. The hero flag stays false, so spell and mana lines are left out.
      groups[{drawn.contains(code) ? side : "Default", kin}].push_back(
          {code, TapeOf(unit["build"].Text(), code) * sideTape});
    }
  }
  for (auto& [key, speakers] : groups) {
    const Voice& voice = kins.at(key.second);
    // Codes and tape speeds join the print because they come from the rules, not from the voice
    // file: a new unit or a changed build must alter it.
    std::string print = voice.print;
    for (const Speaking& speaking : speakers)
      print += speaking.code + std::to_string(speaking.tape);
    const std::string archive = VoiceArchive(key.first);
    workshop.Add(Job{"voices " + key.first + " " + key.second, print,
                     [voice, speakers, archive] { return SpeakFor(voice, speakers, archive); }});
  }
  for (const auto& [code, voiceAndSide] : heroes) {
    const auto& [voice, side] = voiceAndSide;
    std::string archive = side;
    // A race that names this hero overrides the side written in the voice file.
    for (const auto& [race, hero] : heroOfRace) {
      if (hero == code) archive = sideOfRace[race];
    }
    // The hero screens read the race's own archive, whether the hero is drawn or not.
    std::vector<std::string> archives{archive.empty() ? "Default" : archive};
    // A hero not drawn is spoken into a second archive as well, unless the default is already the
    // first.
    if (!drawn.contains(code) && archives.front() != "Default") archives.push_back("Default");
    for (const std::string& into : archives) {
      workshop.Add(Job{"voices " + code + " " + into, voice.print + into,
                       [voice, code, archive = VoiceArchive(into)] {
                         // Heroes have no build, so only the code moves the tape, between 0.96 and
                         // 1.04. The final true admits the entries reserved for heroes.
                         return SpeakFor(voice, {{code, 1 + 0.04 * WanderOf(code), true}}, archive);
                       }});
    }
  }
}

// The system's announcements, in both voices that the options offer.
void PlanAnnouncements(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("sound/announcements")) {
    file.AllowOnly({"archive", "speaker", "lines"});
    const std::string archive = file["archive"].Text();
    if (archive.empty() || !StaysInside(archive)) {
      file["archive"].Complain("needs an archive inside the installation, written with /");
      continue;
    }
    // Should a number occur twice, the later text stands.
    std::map<int, std::string> lines;
    for (const auto& [id, text] : file["lines"].NumberedEntries()) lines[id] = text.Text();
    // One job for each speaker, whose key becomes the prefix of the file names: prefix "A" and
    // number 12 give A12.wav. All speakers say the same lines, so the fingerprint of the lines is
    // part of every print.
    for (const auto& [prefix, speakerSource] : file["speaker"].Entries()) {
      const Speaker speaker = ReadSpeaker(speakerSource);
      workshop.Add(Job{"announcements " + prefix,
                       archive + speakerSource.Fingerprint() + file["lines"].Fingerprint(), [=] {
                         std::vector<Product> products;
                         for (const auto& [id, words] : lines) {
                           products.push_back(Product::Entry(
                               archive, prefix + std::to_string(id) + ".wav",
                               EncodeCompactWave(Colour(Say(words, speaker), speaker))));
                         }
                         return products;
                       }});
    }
  }
}

// Each piece is played by the synthesiser, and the soundtrack file names them for the game.
void PlanMusic(Workshop& workshop) {
  const std::string soundFont = FindSoundFont();
  for (const Source& file : workshop.ReadSources("sound/music")) {
    const std::string name = file["file"].Text();
    if (!IsBareMp3Name(name)) {
      file["file"].Complain("needs a bare file name that ends in .mp3");
      continue;
    }
    // Read before the sound font is checked, so mistakes in a score are reported even on a machine
    // that cannot play it.
    const Score score = ReadScore(file);
    if (soundFont.empty()) {
      file.Complain("no General MIDI sound font is installed (fluid-soundfont-gm)");
      continue;
    }
    // The sound font's path is part of the print, since the same score sounds different through
    // another font.
    workshop.Add(Job{"music " + name, file.Fingerprint() + soundFont, [score, name, soundFont] {
                       Wave played = Perform(score, soundFont);
                       FitLevel(played.samples, -16, kPeakCeilingDecibels);
                       std::string failure;
                       Bytes mp3 = EncodeMp3(played, kMusicBitsPerSecond, failure);
                       return WhatWasMade("Music/" + name, std::move(mp3), failure);
                     }});
  }
  for (const Source& file : workshop.ReadSources("sound/soundtrack")) {
    file.AllowOnly({"file", "title", "intro", "victory", "defeat", "ambient"});
    std::string ini = "[SOUNDTRACK]\nTitle=" + file["title"].Text() +
                      "\nFile=" + file["file"].Text() + "\nIntro=\\" + file["intro"].Text() +
                      "\nVictory=\\" + file["victory"].Text() + "\nDefeat=\\" +
                      file["defeat"].Text() + "\n";
    // The count must agree with the entries that follow, which are numbered from 0: two tracks
    // give Tracks=2, Ambient0 and Ambient1. Without any, Tracks=0 stands alone.
    const std::vector<Source> ambient = file["ambient"].Items();
    ini += "Tracks=" + std::to_string(ambient.size()) + "\n";
    for (std::size_t i = 0; i < ambient.size(); ++i) {
      ini += "Ambient" + std::to_string(i) + "=\\" + ambient[i].Text() + "\n";
    }
    // Needs no job, as the text is already complete.
    workshop.Add(Product::TextFile("Music/" + file["file"].Text(), ini));
  }
}

void PlanVideos(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("sound/video")) {
    file.AllowOnly({"file", "seconds", "colours", "sound"});
    const std::string name = file["file"].Text();
    LogoRecipe logo;
    // Four seconds unless the source says otherwise.
    logo.seconds = file["seconds"].Real(4);
    if (logo.seconds < 1 || logo.seconds > 20) file["seconds"].Complain("lies between 1 and 20");
    for (const Source& colour : file["colours"].Items()) logo.colours.push_back(colour.Colour());
    if (logo.colours.size() < 3)
      file["colours"].Complain("needs three colours: ground, ring and light");
    const Recipe sound = ReadRecipe(file["sound"]);
    // Skipped only after the sound has been read; the painter is thus never handed fewer than the
    // three colours it is promised.
    if (logo.colours.size() < 3) continue;
    Job job{"video " + name, file.Fingerprint(), [logo, sound, name] {
              std::string failure;
              Bytes video = EncodeVideo(MakeLogoVideo(logo, sound), failure);
              return WhatWasMade("Video/" + name, std::move(video), failure);
            }};
    // Every frame is painted and encoded in turn.
    job.startsEarly = true;
    workshop.Add(std::move(job));
  }
}

}  // namespace kv::content
