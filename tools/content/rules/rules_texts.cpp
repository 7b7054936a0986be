#include "content/rules/rules_texts.h"

#include "core/text/format.h"

namespace kv::content {
namespace {

constexpr std::size_t kMaxRequirementText = 99;

// The names are keyed by row; the help by code.
std::string Key(std::string_view kind, int number, std::string_view text) {
  return Format("[%s%03d] %s\n", kind, number, text);
}

std::string HelpLine(FourCc code, std::string_view field, std::string_view text) {
  return Format("[%s_%s] %s\n", code.Text(), field, text);
}

// In a race's own words, for its own requirements.
std::string RequirementText(const RulesLayout& layout, const Described& thing) {
  if (thing.needs.empty()) return "";
  std::string text = "Needs ";
  for (std::size_t n = 0; n < thing.needs.size(); ++n) {
    if (n > 0) text += n + 1 == thing.needs.size() ? " and " : ", ";
    text += layout.NameOf(thing.needs[n]);
  }
  return (text + ".").substr(0, kMaxRequirementText);
}

std::string HelpEntry(const RulesLayout& layout, const RulesFile& file, const Described& thing) {
  std::string text = HelpLine(thing.code, "Name", thing.name);
  text += HelpLine(thing.code, "Desc", thing.job);
  if (const std::string needs = RequirementText(layout, thing); !needs.empty()) {
    const std::string field = file.race ? Format("Requ_%c", file.letter) : std::string("Requ");
    text += HelpLine(thing.code, field, needs);
  }
  if (thing.hotkey != '\0') text += HelpLine(thing.code, "HKey", std::string(1, thing.hotkey));
  return text;
}

}  // namespace

std::string WriteNameTable(const RulesLayout& layout) {
  std::string text;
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
  return text;
}

std::string WriteHelpTable(const RulesLayout& layout) {
  std::string text;
  for (const RulesFile& file : layout.Book().files) {
    for (const UnitEntry& unit : file.units) text += HelpEntry(layout, file, unit);
    for (const HeroEntry& hero : file.heroes) text += HelpEntry(layout, file, hero);
    for (const BuildingEntry& building : file.buildings) {
      text += HelpEntry(layout, file, building);
    }
    for (const ResearchEntry& research : file.researches) {
      text += HelpEntry(layout, file, research);
    }
  }
  return text;
}

}  // namespace kv::content
