// Every table that the game reads is written by someone, and some day one arrives damaged: cut
// off, malformed or larger than its room. Each loader must then say in the log which file and which
// entry it could not take, keep what it could, and go on.
#include <functional>
#include <string>
#include <vector>

#include "core/text/format.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "data/quests/quest_file.h"
#include "data/texts/help_texts.h"
#include "data/texts/name_tables.h"
#include "data/types/building_table.h"
#include "data/types/feature_table.h"
#include "installation_fixture.h"

namespace kv {
namespace {

// One damaged file and what must come of it. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores. Where the load function builds its own
// bytes, write does nothing. The logged text need only occur somewhere in the log.
struct DamagedTable {
  std::string name;
  std::function<void()> write;
  std::function<int()> load;  // What the loader kept.
  int kept;
  std::string logged;
};

// The tables emptied here are global and outlive a test, so without this the rows of one case
// would still be there for the next.
class DamagedTablesTest : public InstallationTest,
                          public testing::WithParamInterface<DamagedTable> {
 protected:
  ~DamagedTablesTest() override {
    FreeHelpTexts();
    FreeNameTables();
    SetBuildingTable({});
    SetItemTable({});
    SetMercenaryTable({});
  }
};

// The order matters: the file must exist before the loader runs, and the log is read last because
// the loader is what writes to it.
TEST_P(DamagedTablesTest, IsLoggedByFileAndEntryAndKeepsWhatFits) {
  GetParam().write();
  EXPECT_EQ(GetParam().load(), GetParam().kept);
  ExpectLogged(GetParam().logged);
}

// The sections before [BUILDINGS] stay empty. Passing an empty end leaves [BUILDINGS] open, which
// is the damage that the first case needs.
std::string BuildingTable(const std::string& rows, std::string_view end = "[END]\n") {
  return "[HEADINGS]\n[LIST]\n[PRODUCTION]\n[CONSTRUCTION]\n[DEPENDENCIES]\n[RULES]\n[BUILDINGS]"
         "\n" +
         rows + std::string(end);
}

void WriteBuildingCfg(const std::string& text) {
  ScratchHome::Write("Assets\\Data\\System.xcr", MakeArchive({{"Building.cfg", text}}));
}

// The code BKK0 has to agree in three places: the row in Building.cfg, the name of the record in
// the side's archive and the id in the side file. Both callers pass a ten-byte record, too short
// to be read, and differ only in whether the side file can be parsed.
void WriteKeepAndSide(ByteSpan record, std::string_view sideFile) {
  WriteBuildingCfg(BuildingTable(Columns({{4, "BKK0"}})));
  TestArchives::Mount("Assets\\Sides\\Knights.xcr", {{"BKK0.BUI", record}});
  ScratchHome::Write("Assets\\Sides\\Knights.en", sideFile);
}

// Numbering starts at 0, so 321 rows end with B320, the first one beyond 320 slots. Codes keep
// their four characters up to a count of 1000.
std::string ManyBuildings(int count) {
  std::string rows;
  for (int n = 0; n < count; ++n) rows += Columns({{4, Format("B%03d", n)}});
  return rows;
}

// Each feature needs both a record in the archive and an id in the list beside it. With 222 of
// them the last is F221, the first beyond the limit of 221.
void WriteFeatures(int count) {
  std::vector<TestEntry> records;
  std::string file = "<Features name=\"Rocks\">";
  for (int n = 0; n < count; ++n) {
    const FourCc code = FourCc::FromText(Format("F%03d", n));
    records.push_back(RecordEntry(code.Text() + ".FEA", SceneryType{code}));
    file += Format("<Feature id=\"%s\"/>", code.Text());
  }
  TestArchives::Mount("Assets\\Features\\Rocks.xcr", records);
  ScratchHome::Write("Assets\\Features\\Rocks.en", file + "</Features>");
}

// Nine items, and sets of the members given.
void WriteItems(const std::vector<int>& setSizes) {
  std::string xml = "<Items>";
  for (int n = 0; n < 9; ++n) xml += "<Item/>";
  xml += "</Items><Sets>";
  for (int set = 0; set < std::ssize(setSizes); ++set) {
    xml += Format("<Set><Name>Set %d</Name>", set);
    // Item ids count from 1, so a set of nine names items 1 to 9, which all exist among the nine
    // written above. Only the room in the set can then refuse one, and item 8 is the first.
    for (int item = 1; item <= setSizes[set]; ++item) xml += Format("<Item id=\"%d\"/>", item);
    xml += "</Set>";
  }
  ScratchHome::Write(LanguageFile("Items.xcr"), MakeArchive({{"Items.xml", xml + "</Sets>"}}));
}

// A refused load gives -1, which keeps it apart from a load that succeeds with empty sets. Nine
// sets of one member come to 8 and one set of nine comes to 7.
int CountSetMembers() {
  if (!LoadItemsXml()) return -1;
  int members = 0;
  for (int set = 0; set < GetItemSetCount(); ++set) members += std::ssize(GetItemSet(set).items);
  return members;
}

void WriteMercenaries(std::string_view xml) {
  ScratchHome::Write(LanguageFile("Mercenaries.xcr"), MakeArchive({{"Mercenaries.xml", xml}}));
}

int LoadMercenaries() { return LoadMercenaryTable() ? GetMercenaryCount() : -1; }

// Two gathering quests, with the count that the file claims, cut to `size` bytes.
int ParseQuests(int claimed, std::size_t size, QuestKind secondKind = QuestKind::kGather) {
  // The header has the count in bytes 6 and 7 and, from byte 8, one flag per quest. That leaves
  // room for 200 flags, the number at which a claim of 300 is cut off.
  constexpr std::size_t kHeader = 208;
  Bytes bytes(kHeader, 0);
  // The count is stored low byte first in 16 bits. 300 becomes 0x2c, 0x01, and -3 becomes 0xfd,
  // 0xff, which the parser must read back as a signed number.
  bytes[6] = static_cast<std::uint8_t>(claimed & 0xff);
  bytes[7] = static_cast<std::uint8_t>((claimed >> 8) & 0xff);
  for (const QuestKind kind : {QuestKind::kGather, secondKind}) {
    QuestFileEntry entry;
    entry.terms.kind = kind;
    // The index of the flag follows from the records appended so far: 0 for the first and 1 for
    // the second. It must therefore be worked out before this record is inserted.
    bytes[8 + (bytes.size() - kHeader) / QuestFileEntry::kStoredSize] = 1;
    const auto stored = WriteRecord(entry);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  }
  // A size only ever shortens the file, so 1000 leaves it whole. 208 + 102 + 50 keeps the header,
  // the first quest and part of the second, while 100 ends inside the header.
  bytes.resize(std::min(size, bytes.size()));
  const auto file = ParseQuestFile(bytes, "BQST.dat in Quest.xcr");
  if (!file) return -1;
  // Counting enabled entries shows which quests survived, since a quest that was dropped must not
  // stay enabled. A claim of 300 still gives 2, because only two flags are set.
  return static_cast<int>(std::ranges::count(file->entries, true, &QuestFile::Entry::enabled));
}

// Damage is contained at different depths. An unclosed section loses all its rows, so two
// buildings give 0. A short record loses its building, but a malformed side file leaves that same
// building in place, giving 1. For quests, a bad second one leaves the first, giving 1.
const std::vector<DamagedTable> kDamagedTables = {
    {"BuildingsSectionNeverClosed", [] { WriteBuildingCfg(BuildingTable(ManyBuildings(2), "")); },
     LoadBuildingTable, 0, "Building.cfg: the section [BUILDINGS] is missing or never closed"},
    {"MoreBuildingsThanSlots", [] { WriteBuildingCfg(BuildingTable(ManyBuildings(321))); },
     LoadBuildingTable, 320, "Building.cfg: no room for B320, since the limit is 320"},
    {"BuildingRecordCutShort",
     [] { WriteKeepAndSide(Bytes(10, 0), R"(<Side><Building id="BKK0"/></Side>)"); },
     LoadBuildingTable, 0, "BKK0.BUI in Knights.xcr is cut short"},
    {"SideFileMalformed", [] { WriteKeepAndSide(Bytes(10, 0), R"(<Side><Building id="BKK0")"); },
     LoadBuildingTable, 1, "Knights.en is malformed"},
    {"MoreFeaturesThanSlots", [] { WriteFeatures(222); }, LoadFeatureTable, 221 + 2,
     "Assets\\Features\\Rocks.xcr: no room for F221, since the limit is 221"},
    {"MoreSetsThanRoom", [] { WriteItems(std::vector(9, 1)); }, CountSetMembers, 8,
     "Items.xml: no room for another set, since the limit is 8"},
    {"SetOfTooManyItems", [] { WriteItems({9}); }, CountSetMembers, 7,
     "Items.xml: no room for item 8 of Set 0, since the limit is 7"},
    {"MercenariesMalformed", [] { WriteMercenaries("<Mercenaries><Mercenary></Oops>"); },
     LoadMercenaries, -1, "Mercenaries.xml is malformed"},
    {"MoreMercenariesThanRoom",
     [] {
       std::string xml = "<Mercenaries>";
       // The bands run from 0 to 255, so the one that finds no room is Band 255, the 256th.
       for (int n = 0; n < 256; ++n)
         xml += Format("<Mercenary><Name>Band %d</Name></Mercenary>", n);
       WriteMercenaries(xml + "</Mercenaries>");
     },
     LoadMercenaries, 255, "Mercenaries.xml: no room for Band 255, since the limit is 255"},
    {"NameWithoutItsKey",
     [] {
       // The second key lacks its closing bracket, and the log must quote that line in full. The
       // load as a whole still counts as a success, so the 1 expected here means true and is not a
       // number of names.
       ScratchHome::Write(LanguageFile("Names.cfg"), "[ARMY_NAME000] Archer\n[ARMY_NAME001 Pike");
     },
     [] { return LoadNameTables() ? 1 : 0; }, 1,
     "Names.cfg: no key in brackets begins \"[ARMY_NAME001 Pike\""},
    {"HelpLineWithoutItsKey",
     [] { ScratchHome::Write(LanguageFile("Help.cfg"), "[BWG0_Name] Wall\nBWG0_Desc Of stone"); },
     [] { return LoadHelpTexts(Race::kKnight); }, 10,
     "Help.cfg: no key in brackets begins \"BWG0_Desc Of stone\""},
    {"QuestFileCutInItsSecondQuest", [] {}, [] { return ParseQuests(2, 208 + 102 + 50); }, 1,
     "BQST.dat in Quest.xcr is cut short at quest 1"},
    {"QuestFileClaimingTooMany", [] {}, [] { return ParseQuests(300, 1000); }, 2,
     "BQST.dat in Quest.xcr claims 300 quests, of which 200 are read"},
    {"QuestFileOfANegativeCount", [] {}, [] { return ParseQuests(-3, 1000); }, 0,
     "BQST.dat in Quest.xcr claims -3 quests, of which 0 are read"},
    {"QuestOfNoKnownKind", [] {}, [] { return ParseQuests(2, 1000, QuestKind{10}); }, 1,
     "BQST.dat in Quest.xcr: quest 1 is of no known kind"},
    {"QuestFileWithoutItsHeader", [] {}, [] { return ParseQuests(2, 100); }, -1,
     "BQST.dat in Quest.xcr is too short for its own header"},
};

// Naming the cases makes a failure show its DamagedTable name instead of an index.
INSTANTIATE_TEST_SUITE_P(EveryLoader, DamagedTablesTest, testing::ValuesIn(kDamagedTables),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kv
