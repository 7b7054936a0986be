/*
 * Turns the TOML files of the rules folder, and the missile tags of the art's effects, into one
 * RulesBook. ReadRulesBook takes the roster and the voices by file name and sets the other files
 * aside until the roster is complete, because ReadRulesFile looks each race up in it. That
 * function hands every table to the reader of its kind, and these share the small helpers for
 * codes, bounded numbers, prices and footprints. The checks here concern one value, table or file
 * at a time; whether codes refer to anything is left to RulesLayout.
 */
#include "content/rules/rules_reading.h"

#include <algorithm>
#include <array>

#include "content/art/effect_sprites.h"
#include "data/types/building_table.h"
#include "heroes/hero_looks.h"

namespace kv::content {
namespace {

constexpr std::size_t kMaxUnitName = 19;  // The type record keeps one more for its end.
constexpr std::size_t kMaxBuildingName = 20;
constexpr std::size_t kMaxShortName = 63;
constexpr std::size_t kMaxJob = 99;
// Taken from the size of the record's own array, so that the limit follows when the array changes.
constexpr std::size_t kMaxRequirements = std::tuple_size_v<Requirements>;
constexpr std::size_t kMaxSlots = kMenuSlotCount;
constexpr int kMaxWeight = 255;
// A walk over a tile has room for 37 pictures once the turn is written, and an eight-frame walk
// three times over on the diagonal takes 30 of them.
constexpr int kMostWalkCycles = 3;

// Each list gives the letter of one column of the army table's ability letters.
constexpr auto kBuilds =
    std::to_array<Named<char>>({{"small", 'S'}, {"medium", 'M'}, {"large", 'L'}, {"huge", 'H'}});
constexpr auto kAlignments =
    std::to_array<Named<char>>({{"good", 'G'}, {"neutral", 'N'}, {"evil", 'E'}});
// A letter has its meaning only within its column: 'L' is large among the builds, saurian here and
// walking among the moves.
constexpr auto kKins = std::to_array<Named<char>>({{"human", 'H'},
                                                   {"dwarf", 'D'},
                                                   {"undead", 'U'},
                                                   {"high elf", 'E'},
                                                   {"wood elf", 'W'},
                                                   {"dark elf", 'K'},
                                                   {"barbarian", 'B'},
                                                   {"minotaur", 'M'},
                                                   {"orc", 'O'},
                                                   {"swarm", 'R'},
                                                   {"monster", 'X'},
                                                   {"dragon", 'N'},
                                                   {"machine", 'C'},
                                                   {"fey", 'F'},
                                                   {"daemon", 'V'},
                                                   {"saurian", 'L'}});
constexpr auto kMoves =
    std::to_array<Named<char>>({{"walking", 'L'}, {"flying", 'A'}, {"hovering", 'F'}});
constexpr auto kFights =
    std::to_array<Named<char>>({{"none", '-'}, {"infantry", 'I'}, {"cavalry", 'C'}});

constexpr auto kDamageTypes =
    std::to_array<Named<DamageType>>({{"slashing", DamageType::kSlashing},
                                      {"piercing", DamageType::kPiercing},
                                      {"crushing", DamageType::kCrushing},
                                      {"fire", DamageType::kFire},
                                      {"ice", DamageType::kIce},
                                      {"electricity", DamageType::kElectricity},
                                      {"magic", DamageType::kMagic}});
constexpr auto kTargets = std::to_array<Named<AttackTargets>>({{"ground", AttackTargets::kGround},
                                                               {"both", AttackTargets::kBoth},
                                                               {"air", AttackTargets::kAir},
                                                               {"none", AttackTargets::kNone}});
// Serves both the keys of a 'paid_in' table and the 'resource' of a mine, so both use the same
// words.
constexpr auto kResources = std::to_array<Named<Resource>>({{"gold", Resource::kGold},
                                                            {"metal", Resource::kMetal},
                                                            {"crystal", Resource::kCrystal},
                                                            {"stone", Resource::kStone}});

// An absent key quietly takes the fallback; one that is there must be among the rows, which OneOf
// looks after.
template <class T>
T Choose(const Source& value, const auto& rows, T fallback) {
  return value ? value.OneOf(rows).value : fallback;
}

FourCc ReadCode(const Source& value) {
  const std::string text = value.Text();
  // Capitals and digits only: BKK0 fits, while bkk0 and BK0 do not.
  const bool fits = text.size() == FourCc::kLength && std::ranges::all_of(text, [](char c) {
                      return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                    });
  // A value that is not text gets no complaint about its spelling here.
  if (!fits && value.IsText()) value.Complain("'" + text + "' is no four-letter code");
  return FourCc::FromText(text);
}

std::vector<FourCc> ReadCodes(const Source& list, std::size_t most) {
  std::vector<FourCc> codes;
  for (const Source& item : list.Items()) codes.push_back(ReadCode(item));
  // The list is reported but not cut, so the caller gets every code that was written.
  if (codes.size() > most) list.Complain("holds more than " + std::to_string(most) + " codes");
  return codes;
}

// The fallback for an absent key goes through the same check as a written number. With the default
// of 0, a key whose lowest value is 1 is therefore required, unless the caller passes a fallback
// within the range, as army_size does.
int ReadBounded(const Source& value, std::string_view name, int lowest, int highest,
                int fallback = 0) {
  const int number = value.Int(fallback);
  if (number < lowest || number > highest) {
    value.Complain("'" + std::string(name) + "' should lie from " + std::to_string(lowest) +
                   " to " + std::to_string(highest));
  }
  // The result lies within the bounds even after a complaint: hit points of 5000 come out as 4095.
  return std::clamp(number, lowest, highest);
}

PriceMix ReadPriceMix(const Source& table) {
  // Resources that the table does not name keep a share of 0. A mix of zeros alone is what
  // ReadRulesFile later takes for a missing price.
  PriceMix mix{};
  for (const auto& [name, share] : table.Entries()) {
    const auto found = std::ranges::find(kResources, name, &Named<Resource>::name);
    if (found == kResources.end()) {
      share.Complain("'" + name + "' is no resource");
    } else {
      mix[ToIndex(found->value)] = ReadBounded(share, name, 0, 9);
    }
  }
  return mix;
}

Size ReadFootprint(const Source& value, int most) {
  if (!value) return {1, 1};
  const Size size = value.ToSize();
  if (size.width > most || size.height > most) value.Complain("is too large for a footprint");
  // Each side is cut by itself: a unit's 3 by 1, where 2 is the most, is reported and becomes 2 by
  // 1.
  return {std::min(size.width, most), std::min(size.height, most)};
}

// Fills the part that units, heroes, buildings and researches have in common. Each caller first
// runs AllowOnly with its own keys, so a key read here may be one that the caller forbids: a hero
// has no 'requires' or 'weight'.
void ReadDescribed(const Source& table, std::size_t maxName, Described& thing) {
  // Kept for the complaints that are made later, when RulesLayout compares entries of different
  // files.
  thing.place = table;
  thing.code = ReadCode(table["code"]);
  thing.name = table["name"].Text(maxName);
  // Without a short name the full one serves, so the short name is empty only if what is written
  // is.
  thing.shortName = table["short"] ? table["short"].Text(kMaxShortName) : thing.name;
  thing.job = table["job"].Text(kMaxJob);
  const std::string hotkey = table["hotkey"] ? table["hotkey"].Text(1) : "";
  // '\0' stands for no hotkey, whether the key is absent or its text is empty.
  thing.hotkey = hotkey.empty() ? '\0' : hotkey[0];
  thing.needs = ReadCodes(table["requires"], kMaxRequirements);
  thing.weight = ReadBounded(table["weight"], "weight", 0, kMaxWeight);
}

// Units and buildings share this. A building's table may not hold combat, resistance, armour or
// speed, so these come out as 0 for it. Hit points start at 1, which makes them required of both.
FightingValues ReadFightingValues(const Source& table) {
  return {
      .hitPoints = ReadBounded(table["hit_points"], "hit_points", 1, 4095),
      .combat = ReadBounded(table["combat"], "combat", 0, 99),
      .resistance = ReadBounded(table["resistance"], "resistance", 0, 99),
      .armour = ReadBounded(table["armour"], "armour", 0, 99),
      .speed = ReadBounded(table["speed"], "speed", 0, 30),
      .sight = ReadBounded(table["sight"], "sight", 0, 18),
      .attack = {.damage = ReadBounded(table["damage"], "damage", 0, 1023),
                 .damageType = Choose(table["damage_type"], kDamageTypes, DamageType::kSlashing),
                 .range = ReadBounded(table["range"], "range", 0, 63)},
      .targets = Choose(table["targets"], kTargets, AttackTargets::kGround)};
}

// The position decides what a letter means, so the order of these lines is that of the table's
// columns. A large, evil, flying dragon with nothing else set gives LEN-A---, and a unit with no
// key at all MNX-L---. For heroes the fourth, seventh and eighth stay '-', because their table may
// not hold those keys.
std::string AbilityLetters(const Source& unit) {
  std::string letters(8, '-');
  letters[0] = Choose(unit["build"], kBuilds, 'M');
  letters[1] = Choose(unit["alignment"], kAlignments, 'N');
  letters[2] = Choose(unit["kin"], kKins, 'X');
  // One column holds both marks, and titan wins when both are set.
  letters[3] = unit["titan"].Flag() ? 'T' : unit["otherworldly"].Flag() ? 'X' : '-';
  letters[4] = Choose(unit["moves"], kMoves, 'L');
  letters[5] = Choose(unit["fights"], kFights, '-');
  letters[6] = unit["elite"].Flag() ? 'A' : '-';
  letters[7] = unit["missile"].Flag() ? 'M' : '-';
  return letters;
}

UnitEntry ReadUnit(const Source& table) {
  table.AllowOnly({"row",        "code",       "name",        "short",     "hotkey",
                   "job",        "kin",        "build",       "alignment", "moves",
                   "fights",     "elite",      "missile",     "titan",     "otherworldly",
                   "hit_points", "combat",     "resistance",  "armour",    "speed",
                   "sight",      "damage",     "damage_type", "range",     "targets",
                   "army_size",  "footprint",  "build_rate",  "mana",      "casts_on_its_own",
                   "general",    "veteran",    "paid_in",     "requires",  "weight",
                   "throws",     "walk_cycles"});
  UnitEntry unit;
  ReadDescribed(table, kMaxUnitName, unit);
  unit.row = ReadBounded(table["row"], "row", 0, 199);
  unit.values = ReadFightingValues(table);
  unit.letters = AbilityLetters(table);
  // Only "flying" counts. A hovering unit gets the letter 'F' in its ability letters, yet it does
  // not fly by this field.
  unit.flies = table["moves"] && table["moves"].Text() == "flying";
  // Unlike the other flags, this one is on unless the rules turn it off, so its absence must be
  // told apart from false.
  unit.veteran = !table["veteran"] || table["veteran"].Flag();
  unit.armySize = ReadBounded(table["army_size"], "army_size", 1, 4, 1);
  unit.footprint = ReadFootprint(table["footprint"], 2);
  // Left empty when the key is absent, which RulesLayout takes to mean that there is no missile to
  // check.
  if (const Source throws = table["throws"]) unit.throws = ReadCode(throws);
  unit.buildRate = ReadBounded(table["build_rate"], "build_rate", 0, 19);
  unit.walkCycles = ReadBounded(table["walk_cycles"], "walk_cycles", 1, kMostWalkCycles, 1);
  // A pair, the highest mana and then the starting one. Without the key the field stays empty,
  // which differs from a unit written with 0 mana.
  if (const Source mana = table["mana"]) {
    unit.mana = {ReadBounded(mana[0], "mana", 0, 999), ReadBounded(mana[1], "mana", 0, 999)};
  }
  unit.castsOnItsOwn = table["casts_on_its_own"].Flag();
  unit.general = table["general"].Flag();
  unit.paidIn = ReadPriceMix(table["paid_in"]);
  return unit;
}

HeroEntry ReadHero(const Source& table) {
  table.AllowOnly({"row", "code", "name", "short", "job", "hotkey", "kin", "build", "alignment",
                   "moves", "fights"});
  HeroEntry hero;
  ReadDescribed(table, kMaxUnitName, hero);
  // There are as many hero rows as races, counted from 0.
  hero.row = ReadBounded(table["row"], "row", 0, kRaceCount - 1);
  hero.letters = AbilityLetters(table);
  return hero;
}

// A fallen building leaves a heap of rubble of about its own size, unless its rules name another
// or none: kinds 1, 2 and 3 are the small, middling and large heaps.
int RuinsOfItsSize(Size footprint) {
  // The shorter side decides, so a long, narrow building leaves a modest heap: 5 by 1 gives kind
  // 1, 4 by 2 gives kind 2 and 4 by 4 gives kind 3.
  const int side = std::min(footprint.width, footprint.height);
  return side <= 1 ? 1 : side <= 3 ? 2 : 3;
}

BuildingEntry ReadBuilding(const Source& table) {
  table.AllowOnly(
      {"row",          "code",    "name",      "short",           "hotkey",      "job",
       "hit_points",   "sight",   "footprint", "damage",          "damage_type", "range",
       "attack_speed", "targets", "resource",  "level",           "army_limit",  "garrison",
       "site",         "shop",    "spawner",   "aims_at_the_map", "ruins",       "tier",
       "paid_in",      "make",    "requires",  "weight"});
  BuildingEntry building;
  ReadDescribed(table, kMaxBuildingName, building);
  building.row = ReadBounded(table["row"], "row", 0, 319);
  building.values = ReadFightingValues(table);
  // The shared reader falls back to ground targets, which suits a unit. A building that names no
  // targets must attack nothing, so this has to come after the values are read.
  if (!table["targets"]) building.values.targets = AttackTargets::kNone;
  building.attackSpeed = ReadBounded(table["attack_speed"], "attack_speed", 0, 16);
  // The one limit holds for both width and height.
  building.footprint = ReadFootprint(table["footprint"], TypeFootprint::kMaxHeight);
  building.level = ReadBounded(table["level"], "level", 0, 9);
  // Without the key the field stays empty, which keeps a building that mines nothing apart from a
  // gold mine.
  if (const Source resource = table["resource"]) {
    building.mineResource = resource.OneOf(kResources).value;
  }
  building.armyLimit = ReadBounded(table["army_limit"], "army_limit", 0, 9);
  building.garrison = ReadBounded(table["garrison"], "garrison", 0, 9);
  building.site = table["site"].Flag();
  building.shop = table["shop"].Flag();
  building.spawner = table["spawner"].Flag();
  building.aimsAtTheMap = table["aims_at_the_map"].Flag();
  // Presence is tested and not the number, because a written 0 means no rubble at all. Only an
  // absent key takes the kind from the footprint, which must therefore be read before this.
  building.ruins = table["ruins"] ? ReadBounded(table["ruins"], "ruins", 0, 3)
                                  : RuinsOfItsSize(building.footprint);
  building.tier = ReadBounded(table["tier"], "tier", 0, 4);
  building.paidIn = ReadPriceMix(table["paid_in"]);
  // The order is kept, since the place in the list is the slot in the panel.
  building.make = ReadCodes(table["make"], kMaxSlots);
  return building;
}

ResearchEntry ReadResearch(const Source& table) {
  table.AllowOnly({"code", "name", "short", "job", "hotkey", "requires", "weight"});
  ResearchEntry research;
  // A research may have a name of 63 characters, where a unit has 19 and a building 20.
  ReadDescribed(table, kMaxShortName, research);
  return research;
}

// Does not go through ReadDescribed, because here the name and job may be absent and then stay
// empty.
SharedEntry ReadShared(const Source& table) {
  table.AllowOnly({"code", "name", "job", "requires", "weight", "make"});
  return {.code = ReadCode(table["code"]),
          .name = table["name"] ? table["name"].Text(kMaxShortName) : "",
          .job = table["job"] ? table["job"].Text(kMaxJob) : "",
          .needs = ReadCodes(table["requires"], kMaxRequirements),
          .weight = ReadBounded(table["weight"], "weight", 0, kMaxWeight),
          .make = ReadCodes(table["make"], kMaxSlots),
          .place = table};
}

RulesFile ReadRulesFile(const Source& file, const std::map<std::string, RosterEntry>& roster) {
  file.AllowOnly({"race", "archive", "heading", "construction", "unit", "hero", "building",
                  "research", "shared"});
  RulesFile rules{.heading = file["heading"].Text(kMaxShortName), .place = file};
  if (const Source race = file["race"]) {
    rules.raceKey = race.Text();
    const auto found = roster.find(rules.raceKey);
    if (found == roster.end()) {
      // The race stays unset after this, so the file goes on as one without a race: its things
      // need no price, and it is sorted among the neutral files.
      race.Complain("'" + rules.raceKey + "' is no race of the roster");
    } else {
      rules.race = found->second.race;
      rules.archive = found->second.archive;
      rules.letter = found->second.letter;
    }
  } else {
    // A race takes its archive from the roster, while a file without one has to name its own.
    rules.archive = file["archive"].Text();
  }
  for (const Source& unit : file["unit"].Items()) rules.units.push_back(ReadUnit(unit));
  for (const Source& hero : file["hero"].Items()) rules.heroes.push_back(ReadHero(hero));
  for (const Source& building : file["building"].Items()) {
    rules.buildings.push_back(ReadBuilding(building));
  }
  for (const Source& research : file["research"].Items()) {
    rules.researches.push_back(ReadResearch(research));
  }
  for (const Source& shared : file["shared"].Items()) rules.shared.push_back(ReadShared(shared));
  // What a race trains or builds costs something; only neutral things may be free.
  const auto expectPrice = [&](const auto& thing) {
    // A 'paid_in' whose shares are all 0 counts as missing too. Researches and shared entries
    // carry no price here and are not asked for one.
    if (rules.race && thing.paidIn == PriceMix{}) {
      thing.place.Complain("'paid_in' is missing: a race's units and buildings are paid for");
    }
  };
  std::ranges::for_each(rules.units, expectPrice);
  std::ranges::for_each(rules.buildings, expectPrice);
  const Source pages = file["construction"];
  pages.AllowOnly({"page0", "page1"});
  // Both pages are lists of codes in slot order, each with room for one menu.
  rules.construction = {ReadCodes(pages["page0"], kMaxSlots), ReadCodes(pages["page1"], kMaxSlots)};
  return rules;
}

RosterEntry ReadRosterEntry(const Source& entry) {
  entry.AllowOnly({"number", "name", "letter", "keep", "archive", "hero", "unique", "tower",
                   "recruits", "retinue", "bonus", "research"});
  const auto letter = [&](std::string_view key) {
    const std::string text = entry[key].Text(1);
    // A '?' takes the place of an empty text, which has no first letter to return.
    return text.empty() ? '?' : text[0];
  };
  // ReadBounded clamps the number, so the cast cannot give a value past the last race.
  return {.race = static_cast<Race>(ReadBounded(entry["number"], "number", 0, kRaceCount - 1)),
          .name = entry["name"].Text(),
          .letter = letter("letter"),
          .keep = letter("keep"),
          .archive = entry["archive"].Text(),
          .hero = ReadCode(entry["hero"]),
          .unique = ReadCode(entry["unique"]),
          .tower = ReadCode(entry["tower"]),
          .recruits = ReadCodes(entry["recruits"], 8),
          .retinue = ReadCodes(entry["retinue"], 32),
          .research = ReadCodes(entry["research"], 40)};
}

// Each voice of the game's table is named once, by its code, in any order.
std::vector<std::string> ReadVoiceNames(const Source& file) {
  file.AllowOnly({"voice"});
  std::vector<std::string> names(kHeroVoiceCount);
  // Kept apart from the names, because a voice may be written with an empty name: it then counts
  // as named, and is not reported a second time at the end.
  std::vector<bool> named(kHeroVoiceCount);
  for (const Source& voice : file["voice"].Items()) {
    voice.AllowOnly({"code", "name"});
    const FourCc code = ReadCode(voice["code"]);
    int entry = 0;
    while (entry < kHeroVoiceCount && GetHeroVoice(entry).code != code) ++entry;
    // The search ran past the last voice without a match. This must be tested first, as the index
    // would lie outside both vectors.
    if (entry == kHeroVoiceCount) {
      voice["code"].Complain("'" + code.Text() + "' is no voice of the game");
    } else if (named[entry]) {
      // The first name stays, and the second is dropped.
      voice["code"].Complain("'" + code.Text() + "' is named twice");
    } else {
      const Source name = voice["name"];
      names[entry] = name.Text(kMaxShortName);
      named[entry] = true;
      // Speaks only of a name that is there but empty; for an absent key this line is silent.
      if (name && names[entry].empty()) name.Complain("a voice needs a name");
    }
  }
  // Runs once the whole file is read, as the voices may come in any order.
  for (int entry = 0; entry < kHeroVoiceCount; ++entry) {
    if (!named[entry]) {
      file.Complain("the voice " + GetHeroVoice(entry).code.Text() + " has no name");
    }
  }
  return names;
}

}  // namespace

RulesBook ReadRulesBook(const Workshop& workshop) {
  RulesBook book;
  // Held back because the roster may be listed after the race files that need it.
  std::vector<Source> rulesFiles;
  for (const Workshop::SourceFile& file : workshop.ListFiles("rules")) {
    if (file.path.extension() != ".toml") continue;
    const Source source = workshop.ReadSource(file);
    if (file.nameInRoom == "roster.toml") {
      for (const auto& [key, entry] : source.Entries()) {
        book.roster.emplace(key, ReadRosterEntry(entry));
      }
    } else if (file.nameInRoom == "voices.toml") {
      book.voiceNames = ReadVoiceNames(source);
    } else {
      rulesFiles.push_back(source);
    }
  }
  // The roster is complete from here on, so every race key can be looked up.
  for (const Source& file : rulesFiles) book.files.push_back(ReadRulesFile(file, book.roster));
  // The art's own stage reports what is wrong with its effects.
  for (const Source& file : workshop.ReadSources("art/effects")) {
    for (const Source& effect : file["effect"].Items()) {
      const auto kind = art::FindEffectKind(effect["kind"].Text());
      // An effect whose kind is unknown is passed over like one that is no missile.
      if (kind && art::IsMissile(*kind)) {
        // These tags are compared with the graphic of a missile's animation, not with the
        // missile's own code, when RulesLayout checks what a unit throws.
        book.drawnMissiles.insert(FourCc::FromText(effect["tag"].Text()));
      }
    }
  }
  // The neutral file, then the races in their order, so that the headings are always numbered
  // alike.
  std::ranges::stable_sort(book.files, [](const RulesFile& a, const RulesFile& b) {
    // A file without a race counts as Race::kNone, so the neutral one leads only as long as that
    // has a lower index than the races. The sort moves the files about, so it must be done before
    // a RulesLayout takes pointers to them.
    return ToIndex(a.race.value_or(Race::kNone)) < ToIndex(b.race.value_or(Race::kNone));
  });
  return book;
}

}  // namespace kv::content
