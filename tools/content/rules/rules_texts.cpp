/*
 * Writes the language texts for every type as lines of a bracketed key and its text.
 * WriteNameTable keys its lines by row or by place in the book, and WriteHelpTable by the type's
 * code and a field name. Field adds the race's letter to a field name where the wording belongs to
 * one race; HelpEntry and RequirementLine build on it and on HelpLine.
 */
#include "content/rules/rules_texts.h"

#include "core/text/format.h"

namespace kv::content {
namespace {

constexpr std::size_t kMaxRequirementText = 99;

// The names are keyed by row; the help by code.
std::string Key(std::string_view kind, int number, std::string_view text) {
  // The number is padded to three digits: kind "ARMY_NAME", number 7 and text "Archer" give
  // "[ARMY_NAME007] Archer".
  return Format("[%s%03d] %s\n", kind, number, text);
}

std::string HelpLine(FourCc code, std::string_view field, std::string_view text) {
  return Format("[%s_%s] %s\n", code.Text(), field, text);
}

// A race's fields carry its letter; the game falls back to the plain key.
std::string Field(const RulesFile& file, std::string_view field) {
  return file.race ? Format("%s_%c", field, file.letter) : std::string(field);
}

// In the race's own words, for its own requirements.
std::string RequirementLine(const RulesLayout& layout, const RulesFile& file, FourCc code,
                            const std::vector<FourCc>& needs) {
  // Without needs the key is left out altogether, instead of being written with an empty text.
  if (needs.empty()) return "";
  std::string text = "Needs ";
  for (std::size_t n = 0; n < needs.size(); ++n) {
    // The last need is joined by "and", the earlier ones by commas: three needs read "Needs A, B
    // and C." and two read "Needs A and B."
    if (n > 0) text += n + 1 == needs.size() ? " and " : ", ";
    text += layout.NameOf(needs[n], file);
  }
  // The full stop is added before the cut and counts towards the limit, so a text that is too long
  // loses its end, stop included.
  return HelpLine(code, Field(file, "Requ"), (text + ".").substr(0, kMaxRequirementText));
}

// A unit or building is worded once for every race that has it; a research by each race.
std::string HelpEntry(const RulesLayout& layout, const RulesFile& file, const Described& thing,
                      bool ownWords) {
  const auto field = [&](std::string_view name) {
    return ownWords ? Field(file, name) : std::string(name);
  };
  std::string text = HelpLine(thing.code, field("Name"), thing.name);
  text += HelpLine(thing.code, field("Desc"), thing.job);
  // This line goes through Field whatever `ownWords` says, so a race's requirements carry its
  // letter even where the name and job do not.
  text += RequirementLine(layout, file, thing.code, thing.needs);
  if (thing.hotkey != '\0') {
    text += HelpLine(thing.code, field("HKey"), std::string(1, thing.hotkey));
  }
  return text;
}

}  // namespace

std::string WriteNameTable(const RulesLayout& layout) {
  std::string text;
  // Counts the files from 0 in book order, as the headings of the tables do, so that both number
  // the same file alike.
  for (int n = 0; const RulesFile& file : layout.Book().files) {
    text += Key("ARMY_HEAD", n, file.heading) + Key("BLDG_HEAD", n, file.heading);
    ++n;
  }
  for (const UnitEntry* unit : layout.Units()) {
    text += Key("ARMY_NAME", unit->row, unit->name) + Key("ARMY_ABBR", unit->row, unit->shortName);
  }
  for (const HeroEntry* hero : layout.Heroes()) text += Key("HERO_NAME", hero->row, hero->name);
  for (const BuildingEntry* building : layout.Buildings()) {
    text += Key("BLDG_NAME", building->row, building->name);
  }
  // A voice has no row of its own; its place in the list is its number, so reordering the list
  // renumbers the voices.
  for (int n = 0; const std::string& voice : layout.Book().voiceNames) {
    text += Key("VOICE_NAME", n++, voice);
  }
  return text;
}

std::string WriteHelpTable(const RulesLayout& layout) {
  std::string text;
  for (const RulesFile& file : layout.Book().files) {
    for (const UnitEntry& unit : file.units) text += HelpEntry(layout, file, unit, false);
    for (const HeroEntry& hero : file.heroes) text += HelpEntry(layout, file, hero, false);
    for (const BuildingEntry& building : file.buildings) {
      text += HelpEntry(layout, file, building, false);
    }
    for (const ResearchEntry& research : file.researches) {
      text += HelpEntry(layout, file, research, true);
    }
    for (const SharedEntry& shared : file.shared) {
      // A shared entry may leave its name or job empty, and then no line is written for that
      // field. A line that is written carries the letter of this file's race, so it does not
      // collide with the plain key.
      if (!shared.name.empty()) text += HelpLine(shared.code, Field(file, "Name"), shared.name);
      if (!shared.job.empty()) text += HelpLine(shared.code, Field(file, "Desc"), shared.job);
      text += RequirementLine(layout, file, shared.code, shared.needs);
    }
  }
  return text;
}

}  // namespace kv::content
