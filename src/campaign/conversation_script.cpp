// Reading and finding conversation scripts, and the conditions that choose their lines.

#include "campaign/conversation_script.h"

#include <algorithm>
#include <array>

#include "campaign/scenario_files.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/xml/xml_document.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

// In the order of the races' numbers.
constexpr std::array<std::string_view, kRaceCount> kRaceWords{
    "knight",  "dwarf", "undead",    "barbarian", "minotaur", "orc",     "highelf", "woodelf",
    "darkelf", "fey",   "darkdwarf", "daemon",    "empire",   "saurian", "swarm",   "blightfolk"};

// In the order of the classes' numbers.
constexpr std::array<std::string_view, kHeroClassCount> kClassWords{
    "warrior",     "chieftain", "ranger",      "deathknight", "dragonslayer", "daemonslayer",
    "thief",       "assassin",  "bard",        "merchant",    "priest",       "tinker",
    "paladin",     "healer",    "druid",       "runemaster",  "shaman",       "elementalist",
    "defiler",     "archmage",  "necromancer", "pyromancer",  "summoner",     "alchemist",
    "illusionist", "icemage",   "lichelord",   "sage",        "monk"};

// Only the compared part of a word is cut to this length. The loop that walks a condition steps on
// by the position of the real blank, so the tail of an overlong word is not read as a further
// term.
constexpr std::size_t kMaxKeywordLength = 255;

// The list takes its element type from the first argument, so callers can write the values in
// plain braces.
bool IsOneOf(auto value, std::initializer_list<decltype(value)> values) {
  return std::ranges::find(values, value) != values.end();
}

bool IsGoodClass(HeroClass c) { return IsOneOf(c, {HeroClass::kPaladin, HeroClass::kHealer}); }
bool IsEvilClass(HeroClass c) {
  return IsOneOf(c, {HeroClass::kDeathKnight, HeroClass::kAssassin, HeroClass::kDefiler,
                     HeroClass::kNecromancer, HeroClass::kLichelord});
}
bool IsGoodRace(Race r) { return IsOneOf(r, {Race::kKnight, Race::kHighElf, Race::kFey}); }
bool IsEvilRace(Race r) {
  return IsOneOf(r, {Race::kUndead, Race::kOrc, Race::kDarkElf, Race::kDaemon, Race::kSwarm,
                     Race::kBlightfolk});
}
bool IsImmortalRace(Race r) {
  return IsOneOf(r, {Race::kUndead, Race::kHighElf, Race::kWoodElf, Race::kDarkElf, Race::kFey,
                     Race::kDaemon});
}

// Class outweighs race for good and evil: an orc paladin is good and not evil, a knight
// necromancer is evil and not good, and a dwarf warrior is neither. Nothing is returned for a word
// that names no group, which keeps "unknown" apart from "false" until the caller joins the two.
std::optional<bool> TestGroupKeyword(std::string_view word, const ConversationHero& hero) {
  const Race race = hero.race;
  const HeroClass heroClass = hero.heroClass;
  if (EqualsNoCase(word, "evil")) {
    return IsEvilClass(heroClass) || (IsEvilRace(race) && !IsGoodClass(heroClass));
  }
  if (EqualsNoCase(word, "good")) {
    return IsGoodClass(heroClass) || (IsGoodRace(race) && !IsEvilClass(heroClass));
  }
  // A hero without a race is neither mortal nor immortal, hence the extra test here.
  if (EqualsNoCase(word, "mortal")) return !IsImmortalRace(race) && race != Race::kNone;
  if (EqualsNoCase(word, "immortal")) return IsImmortalRace(race);
  // The ranges include both ends and lean on the order of the class numbers: 6 to 9 runs from
  // thief to merchant, 14 to 27 from druid to sage, and monk at 28 falls outside. A class inserted
  // in between would shift these groups without any compile error.
  const int number = static_cast<int>(heroClass);
  if (EqualsNoCase(word, "wizard")) return number >= 14 && number <= 27;
  if (EqualsNoCase(word, "rogue")) return number >= 6 && number <= 9;
  return std::nullopt;
}

// Takes a prefix word and its blank off the front of the text.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  // The prefix carries its own blank, so "orc" is not mistaken for "or" followed by "c". Without a
  // match the text stays as it was.
  if (!StartsWithNoCase(text, prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::string Cut(std::string_view text, std::size_t length, std::string_view what) {
  if (text.size() > length) {
    WriteLogLine("Conversation: a %s is cut to %d characters", what, static_cast<int>(length));
    text = text.substr(0, length);
  }
  return std::string(text);
}

// Tries the archive as it stands first, and mounts it only when that gives nothing. An archive
// mounted here is also closed here, so the call leaves the set of mounted archives as it found it.
std::optional<std::string> ReadArchiveEntry(std::string_view name) {
  XcrManager& archives = TheArchives();
  const std::string archive = GetCampaignArchivePath();
  if (std::optional<Bytes> bytes = archives.ReadWholeEntry(archive, name)) {
    return std::string(bytes->begin(), bytes->end());
  }
  // The campaign's archive is mounted only while the campaign's world is read.
  const ArchiveId mounted = archives.OpenXcrArchive(archive);
  if (mounted == ArchiveId::kNone) return std::nullopt;
  std::optional<Bytes> bytes = archives.ReadWholeEntry(mounted, name);
  // Closing comes before the test of the result, so that a missing entry does not leave the
  // archive mounted.
  archives.CloseXcrArchiveByIndex(mounted);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

// Races are tried first, then classes, then groups, and the first table that knows the word
// decides. A race or class word that is not the hero's returns false at once and never reaches the
// groups.
bool TestConversationKeyword(std::string_view keyword, const ConversationHero& hero) {
  if (keyword.empty()) return true;
  for (std::size_t i = 0; i < kRaceWords.size(); ++i) {
    if (EqualsNoCase(keyword, kRaceWords[i]))
      return static_cast<int>(hero.race) == static_cast<int>(i);
  }
  for (std::size_t i = 0; i < kClassWords.size(); ++i) {
    if (EqualsNoCase(keyword, kClassWords[i])) {
      return static_cast<int>(hero.heroClass) == static_cast<int>(i);
    }
  }
  return TestGroupKeyword(keyword, hero).value_or(false);
}

// There is no precedence and no bracket. For a dwarf, "knight or dwarf" goes from true to false at
// "knight", then back to true at "or dwarf". "knight or dwarf and good" therefore means (knight or
// dwarf) and good.
bool EvaluateConversationCondition(std::string_view condition, const ConversationHero& hero) {
  bool result = true;
  std::string_view rest = condition;
  while (!rest.empty()) {
    // Prefixes are taken in this fixed order, each at most once. A term with both "or" and "and"
    // joins by AND.
    const bool orTerm = TakePrefix(rest, "or ");
    const bool andTerm = TakePrefix(rest, "and ");
    const bool negated = TakePrefix(rest, "not ");
    const std::size_t blank = rest.find(' ');
    const std::string_view keyword = rest.substr(0, std::min(blank, kMaxKeywordLength));
    // Comparing with the negation flag flips the value when "not" was read, so "not" before an
    // unknown word gives true. A doubled blank between terms yields an empty word, which is true
    // and leaves an AND unchanged.
    const bool value = TestConversationKeyword(keyword, hero) != negated;
    result = orTerm && !andTerm ? result || value : result && value;
    if (blank == std::string_view::npos) break;
    rest.remove_prefix(blank + 1);
  }
  return result;
}

// Children are taken in document order, and that order is kept for the messages. A root without
// any message still gives a script, only an empty one.
std::optional<ConversationScript> ReadConversationScript(std::string_view text) {
  XmlDocument document;
  if (!document.LoadXmlText(text)) return std::nullopt;
  const XmlElement* root = document.FindXmlElement("NIS");
  if (root == nullptr) return std::nullopt;
  ConversationScript script;
  for (const XmlElement* child : root->Children()) {
    if (child->name == "Character") {
      const int id = GetXmlAttributeInt(child, "id");
      if (id < 0 || id >= ConversationScript::kMaxCharacters) {
        WriteLogLine("Conversation: character %d is not one of 0 to 7", id);
        continue;
      }
      // A second character with the same id replaces the first. Ids that the script leaves out
      // stay empty in the array.
      script.characters[static_cast<std::size_t>(id)] =
          ConversationCharacter{.portrait = GetXmlAttributeInt(child, "portrait"),
                                .name = Cut(GetXmlElementText(child).value_or(""),
                                            ConversationScript::kMaxNameLength, "name")};
      // Ids 1 and 5 alone give a count of 6, so the count does not tell how many slots are filled.
      script.characterCount = std::max(script.characterCount, id + 1);
    } else if (child->name == "Message") {
      script.messages.push_back(
          {.condition = std::string(GetXmlAttribute(child, "condition").value_or("")),
           .character = GetXmlAttributeInt(child, "character"),
           .text = Cut(GetXmlElementText(child).value_or(""), ConversationScript::kMaxTextLength,
                       "message")});
    } else if (child->name == "Flag" && !script.flag) {
      // The first flag in range wins. One out of range leaves the field empty, so a later element
      // may still fill it.
      const int flag = GetXmlAttributeInt(child, "id");
      if (flag >= 0 && flag <= ConversationScript::kMaxFlag) {
        script.flag = flag;
      } else {
        WriteLogLine("Conversation: flag %d is not one of 0 to 15", flag);
      }
    }
  }
  return script;
}

// The first hit wins and nothing is parsed here, so an entry in the archive hides a loose file of
// the same name even when its text turns out to be no script.
FoundConversationScript FindConversationScript(std::string_view name) {
  // This has to come before any reading, because the name is joined to folder paths below.
  if (!IsBareFileName(name)) {
    WriteLogLine("Conversation: %s is no plain file name", name);
    return {};
  }
  if (std::optional<std::string> text = ReadArchiveEntry(name)) {
    return {ConversationScriptSource::kArchive, std::string(name), std::move(*text)};
  }
  // The order of this list is the order of precedence among loose files.
  for (const FolderIndex folder :
       {FolderIndex::kCampaign, FolderIndex::kInstallation, FolderIndex::kUser}) {
    std::string path = JoinPath(GetScenarioFolder(folder), name);
    if (std::optional<std::string> text = ReadTextFile(path)) {
      return {ConversationScriptSource::kLooseFile, std::move(path), std::move(*text)};
    }
  }
  return {};
}

}  // namespace kv
