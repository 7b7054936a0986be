/*
 * Checks how Army.cfg rows and the type records in archives become the army and hero tables.
 * ArmyCfg builds the table text, WriteSide mounts a side archive with the file that names its
 * types, and LoadArmyTable reads both, so each test writes its files before loading. Armies come
 * first and heroes follow in the same index range. The last two tests need no installation: they
 * check the line reader and the byte offsets of a stored record directly.
 */
#include "data/types/army_table.h"

#include <vector>

#include "core/text/format.h"
#include "data/types/cfg_table.h"
#include "installation_fixture.h"

namespace kv {
namespace {

using enum TypeListEntry::Kind;

// Appends one hero, AHHX, to whatever armies are passed in, so a load counts one row more than the
// caller wrote. The marks at columns 18 and 60 would set flags in an army row; for the hero they
// are expected to have no effect.
std::string ArmyCfg(std::string_view armies, std::string_view list = "") {
  return "[LIST]\n" + std::string(list) + "[HEADINGS]\n000 Foot\n[ARMIES]\n" + std::string(armies) +
         "[HEROES]\n" + Columns({{4, "AHHX"}, {9, "MGH"}, {18, "X"}, {60, "X"}}) + "[END]\n";
}

// The numbers are the columns at which each piece starts. M and A each appear twice in "MGA-LIAM",
// yet seven different flags come out, so a letter's meaning depends on its place. The F at 35 ties
// the missile EMTF to fire damage, and " 3: 120" is read as the pair 3 and 120.
const std::string kArcher = Columns({{4, "AHMX"},
                                     {9, "MGA-LIAM"},
                                     {18, "X-X"},
                                     {35, "F EMTF"},
                                     {42, " 3: 120"},
                                     {50, "X"},
                                     {52, " 40: 15"},
                                     {60, "X"},
                                     {62, "Archer"}});
// Ends after column 40 and has a missile code but no damage letter at 35. Columns beyond the end
// must read as unset, and the code alone must not give an override.
const std::string kCutShort = Columns({{4, "AHBX"}, {37, "EMA1"}});

class ArmyTableTest : public InstallationTest {
 protected:
  // Names AHMX, AZZZ and AHHX but not AHBX, so a test can have a table row without a type and a
  // named type without a row.
  static void WriteSide(const std::vector<TestEntry>& records) {
    TestArchives::Mount("Assets\\Sides\\Knights.xcr", records);
    ScratchHome::Write("Assets\\Sides\\Knights.en",
                       R"(<Side><Army id="AHMX" name="Longbowman of the Marches"/>
                          <Army id="AZZZ" name="Stranger"/><Army id="AHHX" name="Lord"/></Side>)");
  }
};

TEST_F(ArmyTableTest, ReadsRowsByColumn) {
  WriteSystemTable("Army.cfg", ArmyCfg("/ a comment\n" + kArcher + "   \n" + kCutShort));
  ASSERT_EQ(LoadArmyTable(), 3);
  EXPECT_EQ(ArmyTypeCount(), 2);
  EXPECT_EQ(HeroTypeCount(), 1);

  using enum ArmyFlag;
  EXPECT_EQ(GetArmyAbilityBits("AHMX"_cc),
            (ArmyFlags{kMedium, kGood, kDwarf, kWalking, kInfantry, kElite, kMissile}));
  EXPECT_TRUE(GetArmyFlagColumn(0, Race::kUndead));
  EXPECT_FALSE(GetArmyFlagColumn(0, Race::kDwarf));
  EXPECT_EQ(std::tuple(GetArmyPairA1(0), GetArmyPairA2(0), GetArmyPairB1(0), GetArmyPairB2(0)),
            std::tuple(3, 120, 40, 15));
  EXPECT_TRUE(IsArmyGeneral(0) && IsArmyAutoAbility(0));
  EXPECT_EQ(GetArmyMissileOverride("AHMX"_cc, {.damageType = DamageType::kFire}), "EMTF"_cc);
  EXPECT_FALSE(GetArmyMissileOverride("AHMX"_cc, {.damageType = DamageType::kIce}));

  EXPECT_FALSE(IsArmyGeneral(1) || IsArmyAutoAbility(1));
  EXPECT_FALSE(GetArmyMissileOverride("AHBX"_cc, {}));

  EXPECT_EQ(FindArmyIndex("AHHX"_cc), 2);
  EXPECT_TRUE(GetArmyAbilityBits("AHHX"_cc).IsEmpty());
  EXPECT_FALSE(IsArmyGeneral(2) || GetArmyFlagColumn(2, Race::kKnight));
  // An unknown code gives index 0, which is also the archer's index, so the result alone does not
  // prove a match.
  EXPECT_EQ(FindArmyIndex("AZZZ"_cc), 0);
  EXPECT_FALSE(GetArmyCode(3) || GetArmyCode(-1));
}

TEST_F(ArmyTableTest, ListSeparatesHeadingsAndSkipsHeroes) {
  WriteSystemTable("Army.cfg",
                   ArmyCfg(kArcher + kCutShort, "HEADING 3\n AHBX\n AHHX\nHEADING 4\n AHMX\n"));
  LoadArmyTable();
  std::vector<TypeListEntry> list;
  for (int n = 0; n < GetArmyListCount(); ++n) list.push_back(GetArmyListEntry(n));
  // The separator goes in front of a heading that has entries before it, not in front of the
  // first. Types carry their row index, not their place in the list, and the hero AHHX is left
  // out.
  EXPECT_EQ(list, (std::vector<TypeListEntry>{
                      {kHeading, 3}, {kType, 1}, {kSeparator}, {kHeading, 4}, {kType, 0}}));
}

TEST_F(ArmyTableTest, LoadsTypesUnderTheirEntriesCodesAndPrefersThePatch) {
  // The record carries the code XXXX but lies under AHMX.ARM, and the entry name decides. The
  // values set below are out of range on purpose: a step of {0, 0} has to come out with
  // denominator 1, and behaviour 7 as 2.
  ArmyType patched = MakeArmyType("XXXX"_cc);
  patched.combat = 77;
  patched.straightStep = {0, 0};
  patched.defaultBehaviour = 7;
  WriteSystemTable("Army.cfg", ArmyCfg(kArcher + kCutShort));
  WriteSide({RecordEntry("AHMX.ARM", MakeArmyType({})), RecordEntry("AHHX.ARM", MakeArmyType({}))});
  TestArchives::Mount("PatchData.xcr", {RecordEntry("AHMX.ARM", patched)});
  ASSERT_EQ(LoadArmyTable(), 3);

  const ArmyType* archer = GetArmyType("AHMX"_cc);
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->combat, 77);
  // The name comes from the side file, not from the record, and is cut to 19 characters.
  EXPECT_EQ(archer->name.View(), "Longbowman of the M");
  EXPECT_EQ(archer->straightStep.denominator, 1);
  EXPECT_EQ(archer->defaultBehaviour, 2);

  // Row 1, AHBX, has no type, yet the hero's type still sits at index 2: types keep the index of
  // their row.
  EXPECT_EQ(GetArmyType("AHHX"_cc), &GetArmyTypeAt(2));
  EXPECT_EQ(FindArmyTypeIndex("AHHX"_cc), std::nullopt);
  EXPECT_EQ(FindHeroTypeIndex("AHHX"_cc), 2);
  EXPECT_EQ(GetArmyType("AHBX"_cc), nullptr) << "no side file names it";
  EXPECT_EQ(GetArmyType({}), nullptr);
}

TEST_F(ArmyTableTest, StopsAtADamagedType) {
  ArmyType oversized = MakeArmyType({});
  oversized.footprint.height = 200;
  WriteSystemTable("Army.cfg", ArmyCfg(kArcher));
  // The patch copy is too short, so the loader goes on to the side archive, where the height of
  // 200 is refused as well. Both attempts are logged. The load then reports 0, but AHMX, read
  // earlier, stays available.
  TestArchives::Mount("PatchData.xcr", {{"AHHX.ARM", "cut short"}});
  WriteSide({RecordEntry("AHMX.ARM", MakeArmyType({})), RecordEntry("AHHX.ARM", oversized)});
  EXPECT_EQ(LoadArmyTable(), 0);
  EXPECT_NE(GetArmyType("AHMX"_cc), nullptr);
  EXPECT_EQ(GetArmyType("AHHX"_cc), nullptr);
  ExpectLogged("AHHX.ARM in PatchData.xcr");
  ExpectLogged("AHHX.ARM in Knights.xcr");
}

TEST_F(ArmyTableTest, AnUnclosedSectionLeavesTheTableEmpty) {
  // Put in beforehand to show that a failed load also clears the types that were there before it.
  types_.AddArmy(MakeArmyType("AHBX"_cc));
  std::string text = ArmyCfg(kArcher);
  // A section is closed by the next bracketed line, so cutting off [END] leaves [HEROES] open. The
  // armies before it were complete and are dropped all the same.
  text.resize(text.find("[END]"));
  WriteSystemTable("Army.cfg", text);
  EXPECT_EQ(LoadArmyTable(), 0);
  EXPECT_EQ(GetArmyCount() + ArmyTypeCount(), 0);
  EXPECT_EQ(GetArmyType("AHBX"_cc), nullptr);
  ExpectLogged("Army.cfg: the section [HEROES]");
}

TEST_F(ArmyTableTest, LeavesOutRowsBeyondItsSlots) {
  std::string rows;
  // Runs one past the limit: with 200 slots, A000 to A199 fit and A200 does not. The hero section
  // comes later, so AHHX finds no slot either.
  for (int n = 0; n <= kMaxArmyTypes; ++n) rows += Format("    A%03d\n", n);
  WriteSystemTable("Army.cfg", ArmyCfg(rows));
  EXPECT_EQ(LoadArmyTable(), kMaxArmyTypes);
  ExpectLogged("Army.cfg: no room for A200");
  ExpectLogged("no room for AHHX");
}

// The offsets are the file format's, whatever the field list says.
TEST(CfgSectionTest, OnlyTheLineEndIsTakenOffAndALongLineKeepsItsFirst510) {
  const std::string longest(510, 'x');
  struct Case {
    std::string line;
    std::string_view kept;
  };
  // Trailing spaces belong to the row. A line over 510 characters loses its tail, and the tail
  // must not turn up as a second row, hence the check for one row below.
  for (const auto& [line, kept] : std::vector<Case>{{"AHBX\r\n", "AHBX"},
                                                    {"AHBX\n", "AHBX"},
                                                    {"AHBX \n", "AHBX "},
                                                    {longest + "\n", longest},
                                                    {longest + "y\r\n", longest},
                                                    {longest + "yz\n", longest}}) {
    const std::string text = "[ARMIES]\n" + line + "[END]\n";
    const auto rows = FindCfgSection(text, "[ARMIES]");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().From(0), kept) << line.size();
  }
}

TEST(ArmyTypeTest, ReadsItsFieldsFromTheirPlaces) {
  // All other bytes stay zero. Each value is small enough for a single byte at the field's lowest
  // address, so a field that moves by even one byte reads something else. For example, the byte at
  // 54 has to become an attack range of 7.
  Bytes bytes(ArmyType::kStoredSize);
  for (const auto& [offset, value] : {std::pair{36, 90},
                                      {54, 7},
                                      {57, 2},
                                      {98, 33},
                                      {128, 50},
                                      {132, 15},
                                      {202, 4},
                                      {256, 2},
                                      {278, 9},
                                      {328, 11}}) {
    bytes[offset] = static_cast<std::uint8_t>(value);
  }
  ArmyType type;
  ASSERT_TRUE(ReadRecord(bytes, type));
  EXPECT_EQ(std::tuple(type.hitPoints, type.attack.range, type.footprint.height, type.retinueCost),
            std::tuple(90, 7, 2, 4));
  EXPECT_EQ(type.cost, (ResourceAmounts{.crystal = 33}));
  EXPECT_EQ(type.abilities[1].id, AbilityId::kBuild);
  EXPECT_EQ(type.abilities[1].value, 15);
  EXPECT_TRUE(ReachesAir(type.targets) && !ReachesGround(type.targets));
  EXPECT_EQ(type.launchOffsets.Towards(Direction::kEast), (Point{0, 9}));
  EXPECT_EQ(type.positionOffsets.Towards(Direction::kNorthWest), (Point{11, 0}));
}

}  // namespace
}  // namespace kv
