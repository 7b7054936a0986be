/*
 * Turns each source under "quests" into one binary site file of fixed size, and gathers the words
 * of all of them into a single text file. PlanQuests walks the sources and has ReadEntry fill a
 * record for each quest. The record's place in the site's list is both its slot in the binary file
 * and the number in its text keys, so the two outputs must be counted in step.
 */
#include "content/quests/quest_stage.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/text/format.h"
#include "data/quests/quest_file.h"

namespace kv::content {
namespace {

constexpr std::string_view kArchive = "Quest.xcr";
constexpr std::string_view kTextsFile = "English/Quest.cfg";
constexpr std::size_t kCountOffset = 6;
constexpr std::size_t kFlagsOffset = 8;
// Room for the flags of a full site is always kept, so where a record lies depends on its slot
// alone and not on how many quests the site has.
constexpr std::size_t kEntriesOffset = kFlagsOffset + QuestFile::kMaxEntries;
constexpr std::size_t kFileSize =
    kEntriesOffset + QuestFile::kMaxEntries * QuestFileEntry::kStoredSize;
constexpr std::size_t kLongestText = 254;  // As the game reads a line of the texts.
constexpr std::size_t kLongestName = 79;

constexpr std::array<Named<QuestKind>, 10> kKinds{{
    {"gather", QuestKind::kGather},
    {"kill units", QuestKind::kKillUnits},
    {"raze buildings", QuestKind::kRazeBuildings},
    {"capture buildings", QuestKind::kCaptureBuildings},
    {"riddle", QuestKind::kAnswer},
    {"kill heroes", QuestKind::kKillHeroes},
    {"kill units of type", QuestKind::kKillUnitsOfType},
    {"raze buildings of type", QuestKind::kRazeBuildingsOfType},
    {"build", QuestKind::kBuildType},
    {"own", QuestKind::kOwnType},
}};

// The words of a quest, by the suffix of their key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kTexts{{
    {"name", "NAME"},
    {"offer", "NEWQ"},
    {"instruction", "INST"},
    {"under_way", "CONT"},
    {"fulfilled", "CMPL"},
    {"reminder", "REPT"},
    {"answer", "ANSW"},
}};

// A code of four letters or digits, as a picture's file or an army code is named.
bool IsPlainCode(std::string_view code) {
  return code.size() == 4 && std::ranges::all_of(code, [](unsigned char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

std::string Code(const Source& value) {
  const std::string code = value.Text();
  if (!IsPlainCode(code)) value.Complain("a code is four capital letters or digits");
  return code;
}

// A reward's flag is set by the mere presence of its table: an empty `resources` still counts as
// given, with four zeros. Rewards left out keep the values that QuestTerms starts with, and
// several may be given together.
void ReadRewards(const Source& rewards, QuestTerms& terms) {
  rewards.AllowOnly({"resources", "unit", "troop", "research", "item"});
  if (const Source resources = rewards["resources"]) {
    resources.AllowOnly({"gold", "metal", "crystal", "stone"});
    terms.givesResources = true;
    terms.resources.gold = resources["gold"].Int(0);
    terms.resources.metal = resources["metal"].Int(0);
    terms.resources.crystal = resources["crystal"].Int(0);
    terms.resources.stone = resources["stone"].Int(0);
  }
  if (const Source unit = rewards["unit"]) {
    unit.AllowOnly({"code", "experience"});
    terms.givesNamedUnit = true;
    terms.namedUnitCode = Code(unit["code"]);
    terms.namedUnitExperience = unit["experience"].Int(0);
  }
  if (const Source troop = rewards["troop"]) {
    troop.AllowOnly({"code", "count", "experience"});
    terms.givesTroop = true;
    terms.troopCode = Code(troop["code"]);
    terms.troopCount = troop["count"].Int(1);
    terms.troopExperience = troop["experience"].Int(0);
  }
  if (const Source research = rewards["research"]) {
    terms.givesResearch = true;
    terms.researchCode = Code(research);
  }
  if (const Source item = rewards["item"]) {
    terms.givesItem = true;
    // No fallback is passed here, unlike for the amounts above, as an item has no natural default.
    terms.item = item.Int();
  }
}

QuestFileEntry ReadEntry(const Source& quest) {
  QuestFileEntry entry;
  entry.setting.timeLimit = quest["time"].Int(300);
  entry.setting.coolDown = quest["cool_down"].Int(120);
  entry.setting.code = Code(quest["picture"]);
  entry.setting.namingSet = quest["naming_set"].Int(0);
  entry.terms.kind = quest["kind"].OneOf(kKinds).value;
  entry.terms.amount = quest["amount"].Int(0);
  // A quest without a target keeps the one QuestTerms starts with.
  if (const Source target = quest["target"]) entry.terms.target = target.Text(15);
  if (const Source rewards = quest["rewards"]) ReadRewards(rewards, entry.terms);
  for (auto& row : entry.terms.raceTable) row.fill(100);  // Offered to every race.
  return entry;
}

// Expects no more than kMaxEntries entries, which PlanQuests sees to: one more would put its flag
// into the first record and its own record past the end of the buffer. The buffer starts as zeros,
// so unused slots have a flag of 0, and a site without quests still gets a file of full size.
Bytes WriteSiteFile(const std::vector<QuestFileEntry>& entries) {
  Bytes file(kFileSize, 0);
  const auto count = WriteRecord(static_cast<std::int16_t>(entries.size()));
  std::ranges::copy(count, file.begin() + kCountOffset);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Marks the slot as taken. The third quest, i = 2, has its flag at byte 10 and its record two
    // stored sizes after kEntriesOffset.
    file[kFlagsOffset + i] = 1;
    const auto stored = WriteRecord(entries[i]);
    std::ranges::copy(stored, file.begin() + static_cast<std::ptrdiff_t>(
                                                 kEntriesOffset + i * QuestFileEntry::kStoredSize));
  }
  return file;
}

}  // namespace

// The words of all sites share one string, which is added once after the loop. Site codes must
// differ between sources, because the code alone names the .dat file and sets one site's text keys
// apart from another's.
void PlanQuests(Workshop& workshop) {
  std::string texts = "// The words of the sites' quests, keyed by site, place and use.\n";
  for (const Source& file : workshop.ReadSources("quests")) {
    file.AllowOnly({"site", "quest"});
    const std::string site = Code(file["site"]);
    std::vector<QuestFileEntry> entries;
    for (const Source& quest : file["quest"].Items()) {
      std::vector<std::string_view> keys{"picture", "time",   "cool_down", "naming_set",
                                         "kind",    "amount", "target",    "rewards"};
      // Taken from kTexts, so that a new row there is accepted as a key and written out without a
      // change here.
      for (const auto& [key, suffix] : kTexts) keys.push_back(key);
      quest.AllowOnly(keys);
      const int index = static_cast<int>(entries.size());
      // Checked before the entry is read, so that the index stays within the slots of the file.
      // The quests before it are still written. The message spells the limit out, so it has to
      // change together with kMaxEntries.
      if (index == QuestFile::kMaxEntries) {
        quest.Complain("a site holds at most 200 quests");
        break;
      }
      entries.push_back(ReadEntry(quest));
      for (const auto& [key, suffix] : kTexts) {
        const Source text = quest[key];
        // A text that is left out gets no line at all, rather than an empty one.
        if (!text) continue;
        const std::string words = text.Text(key == "name" ? kLongestName : kLongestText);
        // For site AB12, the name of its first quest is keyed [AB12_000_NAME].
        texts += Format("[%s_%03d_%s] %s\n", site, index, suffix, words);
      }
    }
    workshop.Add(Product::Entry(std::string(kArchive), site + ".dat", WriteSiteFile(entries)));
  }
  workshop.Add(Product::TextFile(std::string(kTextsFile), texts));
}

}  // namespace kv::content
