// Reading the campaign's world from its archive and the loose files beside it, the global
// variables and bonuses, the links between the records, and the hints.

#include <algorithm>
#include <array>
#include <utility>

#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/scenario_files.h"
#include "campaign/xml_fields.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/language.h"
#include "core/xml/xml_document.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

using namespace campaign;

// Fills the campaign's tables from an archive and from loose files in the campaign folder, then
// ties the records together. The record loaders pass each text to a reader that appends a row,
// while global variables and bonuses are placed by the index written in the file.
// ResolveCampaignReferences looks codes up in the filled tables, so it has to run after the
// loaders. Hints are not kept: each request reads their file again and tests its conditions
// against the current location and variables.
struct BonusWord {
  std::string_view word;
  int kind;
  // True compares the word without regard to case, false letter by letter.
  bool anyCase;
};

// The older words must be written in lower case; the newer ones in any.
constexpr BonusWord kBonusWords[] = {
    {"armor", 24, false},
    {"combat", 1, false},
    {"resistance", 6, false},
    {"vision", 45, false},
    {"speed attack", 47, false},
    {"mana regen", 33, false},
    {"immunity disease", 57, false},
    {"speed", 5, false},
    {"hero skill", 99, false},
    {"cold resistance", 88, false},
    {"fire resistance", 80, true},
    {"electricity resistance", 89, true},
    {"magic resistance", 81, true},
    {"morale", 7, true},
    {"spell casting", 28, true},
    {"spell range", 32, true},
    {"mana discount", 36, true},
    {"assassin", 34, true},
    {"vampirism", 60, true},
    {"critical hit", 27, true},
    {"immunity poison", 58, true},
    {"life regen", 44, true},
    {"none", 0, true},
};

// Whole words are compared, so "speed" never matches "speed attack" and the order of the table
// does not matter. "Armor" gives kEmpty, as that entry needs lower case, while "Morale" is found.
EffectKind BonusKind(std::string_view word) {
  for (const BonusWord& entry : kBonusWords) {
    if (entry.anyCase ? EqualsNoCase(entry.word, word) : entry.word == word) {
      return static_cast<EffectKind>(entry.kind);
    }
  }
  return EffectKind::kEmpty;
}

std::string CampaignFolder() { return GetScenarioFolder(FolderIndex::kCampaign); }

// These names belong to temporary copies of archive entries, never to records: one that was left
// in the folder is not read.
bool IsLeftoverCopy(std::string_view name) {
  constexpr std::array<std::string_view, 4> kCopies{"TempLoc.loc", "TempAct.act", "TempAmb.amb",
                                                    "TempMap.map"};
  return std::ranges::any_of(kCopies,
                             [&](std::string_view copy) { return EqualsNoCase(copy, name); });
}

using RecordReader = bool (*)(std::string_view);

// Copies byte for byte, with no change of encoding or line ends.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Entries are parsed where they lie in memory, so a read-only installation loses nothing.
void LoadRecordFiles(ArchiveId archive, std::string_view extension, RecordReader read) {
  XcrManager& archives = TheArchives();
  // An archive whose entries cannot be counted is treated as having none, and the loose files are
  // still read.
  const int entries = archives.GetXcrEntryCount(archive).value_or(0);
  for (int i = 0; i < entries; ++i) {
    const std::optional<std::string> name = archives.GetXcrEntryName(archive, i);
    // The archive can hold all kinds of records together; the extension alone decides which of
    // them this reader gets.
    if (!name || !EndsWithNoCase(*name, extension)) continue;
    const std::optional<Bytes> bytes = archives.ReadWholeEntry(archive, *name);
    if (!bytes || bytes->empty()) {
      WriteLogLine("Campaign: cannot read %s", *name);
      continue;
    }
    // The reader's result is dropped on purpose: a text that does not parse, or a full table,
    // costs that one record and not the rest of the load.
    static_cast<void>(read(AsText(*bytes)));
  }
  // The loose files come second, so their rows stand after the archive's, and when the table is
  // nearly full it is they that find no room.
  const std::string pattern = JoinPath(CampaignFolder(), std::string("*") + std::string(extension));
  for (const std::string& name : ListFolder(pattern)) {
    if (IsLeftoverCopy(name)) {
      WriteLogLine("Campaign: %s is a leftover copy and is not read", name);
      continue;
    }
    const std::optional<std::string> text = ReadTextFile(JoinPath(CampaignFolder(), name));
    if (text) static_cast<void>(read(*text));
  }
}

// The loose file replaces the archive's entry; a missing entry leaves the table empty.
void LoadGlobalFile(ArchiveId archive, std::string_view name, RecordReader read) {
  // Having a loose file is enough to settle the choice: if its text does not parse, the archive's
  // entry is still not tried.
  if (const auto loose = ReadTextFile(JoinPath(CampaignFolder(), name))) {
    static_cast<void>(read(*loose));
    return;
  }
  if (const auto bytes = TheArchives().ReadWholeEntry(archive, name)) {
    static_cast<void>(read(AsText(*bytes)));
  } else {
    WriteLogLine("Campaign: no %s is read", name);
  }
}

void ResolveConditions(std::vector<CampaignCondition>& conditions) {
  for (CampaignCondition& condition : conditions) {
    // A diplomacy condition is about a side and not a variable, so there is no name to look up.
    if (condition.kind == CampaignConditionKind::kDiplomacy) continue;
    // True when the name is among the global variables, so these must be loaded first. A name that
    // is not found there is left marked as not global.
    condition.global = FindCampaignGlobalVariable(condition.variable) >= 0;
  }
}

// Needs every link's target to be resolved. Where both directions are written, the location with
// the lower index sets the time: if 0 to 2 takes 3 and 2 to 0 takes 5, the visit to 0 sets the way
// back to 3, and the visit to 2 then copies 3 again.
void MakeLinksTwoWay(CampaignState& state) {
  for (std::size_t i = 0; i < state.locations.size(); ++i) {
    for (std::size_t j = 0; j < state.locations[i].links.size(); ++j) {
      // A copy, so that adding to a list of links below cannot leave it dangling.
      const CampaignLink forward = state.locations[i].links[j];
      // A negative target marks a code that names no known location; such a link has no other end
      // to write to.
      if (forward.target < 0) continue;
      CampaignLocation& target = state.locations[static_cast<std::size_t>(forward.target)];
      const auto back = std::ranges::find(target.links, static_cast<int>(i), &CampaignLink::target);
      if (back != target.links.end()) {
        // Only the time is made equal; the text and the land or sea of the written way back are
        // kept.
        back->travelTime = forward.travelTime;
      } else if (target.links.size() < kMaxLinks) {
        // A way written only one way round is taken by sea on the way back.
        target.links.push_back({.code = state.locations[i].code,
                                .text = state.locations[i].name,
                                .travelTime = forward.travelTime,
                                .target = static_cast<int>(i),
                                .byLand = false});
      }
    }
  }
}

}  // namespace

std::string GetCampaignArchivePath() { return LanguageFile("Campaign.xcr"); }

bool ReadCampaignVariablesFile(std::string_view text) {
  XmlDocument document;
  if (!document.LoadXmlText(text)) return false;
  const XmlElement* root = document.FindXmlElement("Globals");
  for (const XmlElement* entry : ChildrenNamed(root, "Variable")) {
    // Rows are placed by index, so a second entry with the same index overwrites the first. This
    // is also why reading does not depend on the order in the file.
    CampaignVariable* row =
        RowAt(TheCampaign().globals, NumberOf(entry, "index"), kMaxGlobalVariables, "variable");
    if (row != nullptr) *row = {AttributeOf(entry, "id", kCodeSize), NumberOf(entry, "value")};
  }
  // A document without "Globals" still counts as read, as false is kept for text that is no XML.
  return true;
}

bool ReadCampaignBonusesFile(std::string_view text) {
  XmlDocument document;
  if (!document.LoadXmlText(text)) return false;
  const XmlElement* root = document.FindXmlElement("Bonuses");
  for (const XmlElement* entry : ChildrenNamed(root, "Bonus")) {
    CampaignBonus* row =
        RowAt(TheCampaign().bonuses, NumberOf(entry, "index"), kMaxBonuses, "bonus");
    if (row == nullptr) continue;
    row->name = TextOf(FirstChildNamed(entry, "Name"), kNameSize);
    row->description = TextOf(FirstChildNamed(entry, "Description"), kLineSize);
    // Without a Data element the row keeps the data, level and type it already had.
    if (const XmlElement* data = FirstChildNamed(entry, "Data")) {
      row->data = NumberOf(data, "data");
      row->level = NumberOf(data, "level");
      row->type = BonusKind(GetXmlAttribute(data, "type").value_or(""));
    }
  }
  return true;
}

bool LoadCampaignLocationFiles(ArchiveId archive) {
  // A record that cannot be read does not show in the result; the loop logs or skips it and goes
  // on.
  LoadRecordFiles(archive, ".loc", ReadCampaignLocationFile);
  return true;
}

bool LoadCampaignActionFiles(ArchiveId archive) {
  LoadRecordFiles(archive, ".act", ReadCampaignActionFile);
  return true;
}

bool LoadCampaignAmbushFiles(ArchiveId archive) {
  LoadRecordFiles(archive, ".amb", ReadCampaignAmbushFile);
  return true;
}

bool LoadCampaignBattleMapFiles(ArchiveId archive) {
  LoadRecordFiles(archive, ".map", ReadCampaignBattleMapFile);
  return true;
}

bool LoadCampaignVariables(ArchiveId archive) {
  LoadGlobalFile(archive, "Global.var", ReadCampaignVariablesFile);
  return true;
}

bool LoadCampaignBonuses(ArchiveId archive) {
  LoadGlobalFile(archive, "Global.bon", ReadCampaignBonusesFile);
  return true;
}

void ResolveCampaignReferences() {
  CampaignState& state = TheCampaign();
  for (CampaignLocation& location : state.locations) {
    // The codes are looked up again on each call, so the indices follow the tables as they are
    // now.
    for (CampaignLink& link : location.links) link.target = FindCampaignLocation(link.code);
    for (CampaignAmbushRef& ambush : location.ambushes)
      ambush.index = FindCampaignAmbush(ambush.code);
    for (CampaignActionRef& action : location.actions)
      action.index = FindCampaignAction(action.code);
    ResolveConditions(location.conditions);
  }
  for (CampaignAction& action : state.actions) {
    ResolveConditions(action.conditions);
    // Only battle actions name a map; for other types the index is left alone.
    if (action.type == CampaignActionType::kBattle) {
      action.battleMap = FindCampaignBattleMap(action.battleMapCode);
    }
  }
  for (CampaignAmbush& ambush : state.ambushes) {
    ambush.battleMap = FindCampaignBattleMap(ambush.battleMapCode);
    ResolveConditions(ambush.conditions);
  }
  // Comes last, as it follows the link targets set in the first loop.
  MakeLinksTwoWay(state);
}

// Children are taken in document order and the first condition that holds ends the search, so a
// hint's text has to stand before its conditions to be returned. One condition is enough; they are
// not joined by "and". If none holds, conditionHeld stays false while levels and text keep what
// was last read.
CampaignHint ReadCampaignHintFile(std::string_view text, int level) {
  CampaignHint hint;
  XmlDocument document;
  if (!document.LoadXmlText(text)) return hint;
  const int here = TheCampaign().current.index;
  for (const XmlElement* entry : ChildrenNamed(document.FindXmlElement("Hints"), "Hint")) {
    hint.levels = NumberOf(entry, "levels");
    for (const XmlElement* child : entry->Children()) {
      if (child->name == "Text" && NumberOf(child, "level") == level) {
        hint.text = TextOf(child, kParagraphSize);
      } else if (child->name == "Condition") {
        CampaignCondition condition;
        ReadCampaignCondition(*child, condition);
        // The condition was read just now and never passed through ResolveCampaignReferences, so
        // its mark is set here before the test.
        condition.global = FindCampaignGlobalVariable(condition.variable) >= 0;
        if (TestCampaignCondition(here, condition)) {
          hint.conditionHeld = true;
          return hint;
        }
      }
    }
  }
  return hint;
}

CampaignHint GetCampaignHint(int level) {
  if (const auto loose = ReadTextFile(JoinPath(CampaignFolder(), "Global.hnt"))) {
    return ReadCampaignHintFile(*loose, level);
  }
  XcrManager& archives = TheArchives();
  const ArchiveId mounted = archives.OpenXcrArchive(GetCampaignArchivePath());
  const std::optional<Bytes> bytes =
      archives.ReadWholeEntry(GetCampaignArchivePath(), "Global.hnt");
  // The entry's bytes are already held in `bytes`, so the archive can be closed before they are
  // parsed, and it is closed on the failing path too.
  archives.CloseXcrArchiveByIndex(mounted);
  if (!bytes) return {};
  return ReadCampaignHintFile(AsText(*bytes), level);
}

}  // namespace kv
