/*
 * Checks how province data is put together from a master file, a hero's own copy and a text file,
 * and which race may use a unit as a result. Each test writes its files, calls LoadProvinceData
 * and then asks IsProvinceUnitAvailable or GetProvinceRecord. The loaded provinces and the current
 * hero outlive a test, so the fixture sets the hero before the load and clears both afterwards. A
 * file has to be written before the load that is meant to see it.
 */
#include <gtest/gtest.h>

#include "campaign/campaign_entry.h"
#include "campaign/province_data.h"
#include "core/files/folders.h"
#include "core/text/language.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr std::int16_t kGrantsUnit = ProvinceRecord::kGrantsUnit;

// With the owner alone, bonus kind and value are 0 and the record grants no unit. The fixed name
// lets a test see whether a text line has replaced it.
ProvinceRecord Province(std::int16_t owner, std::int16_t bonusKind = 0, int unit = 0) {
  ProvinceRecord record;
  record.name = "Old name";
  record.ownerRace = owner;
  record.bonusKind = bonusKind;
  record.bonusValue = unit;
  return record;
}

Bytes Records(const std::vector<ProvinceRecord>& records) {
  Bytes bytes;
  for (const ProvinceRecord& record : records) {
    const auto stored = WriteRecord(record);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  }
  return bytes;
}

// The ending is the hero's file name, so it must stay the same as the fileName that SetUp gives
// the current hero.
std::string CopyPath() { return JoinPath(GetSavedGamesFolder(), "Quovane.Orla"); }

class ProvinceDataTest : public testing::Test {
 protected:
  void SetUp() override {
    CreateUserFolders();
    SetCurrentHero(HeroRecord{.fileName = "Orla", .name = "Orla", .race = Race::kDwarf});
    // LoadProvinceData fails without this file, so it is written for each test even though no test
    // looks at its contents.
    ScratchHome::Write("Data\\Quovane.prv", Bytes(800 * 600, 255));
  }
  void TearDown() override {
    FreeProvinceData();
    SetCurrentHero({});
  }

  static void WriteMaster(const std::vector<ProvinceRecord>& records) {
    ScratchHome::Write("Data\\Quovane.cmp", Records(records));
  }

  ScratchHome home_;
};

TEST_F(ProvinceDataTest, TheFirstProvinceThatGrantsAUnitDecidesForItsOwnerAlone) {
  // Unit 40 is granted by record 1 for owner 1 and by record 2 for owner 5. The search ends at
  // record 1, so the dwarfs get the unit and the orcs do not. Unit 41 belongs to owner 2 and is
  // closed to the dwarfs.
  WriteMaster({Province(3), Province(1, kGrantsUnit, 40), Province(5, kGrantsUnit, 40),
               Province(2, kGrantsUnit, 41)});
  ASSERT_TRUE(LoadProvinceData());
  EXPECT_TRUE(IsProvinceUnitAvailable(Race::kDwarf, 40));
  EXPECT_FALSE(IsProvinceUnitAvailable(Race::kOrc, 40)) << "the second grant never counts";
  EXPECT_FALSE(IsProvinceUnitAvailable(Race::kDwarf, 41));
  EXPECT_TRUE(IsProvinceUnitAvailable(Race::kOrc, 77)) << "a unit that no province grants";
}

TEST_F(ProvinceDataTest, AHeroGetsOneCopyWhoseOwnersWinOverTheMaster) {
  WriteMaster({Province(1, kGrantsUnit, 40), Province(3)});
  ASSERT_TRUE(LoadProvinceData());
  const std::optional<Bytes> copy = ReadWholeFile(CopyPath());
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->size(), 2 * ProvinceRecord::kStoredSize + 4);
  // Four bytes follow the two stored records, and none of them may be zero.
  for (std::size_t i = copy->size() - 4; i < copy->size(); ++i) EXPECT_GE((*copy)[i], 1);

  // The hero's world has moved on: the granting province fell to the orcs.
  ScratchHome::Write(CopyPath(), [&] {
    // Record 0 differs from the master in its owner and also in its bonus, which is 0 here. That
    // shows which of the two fields the next load takes from the copy. The four closing bytes are
    // carried over unchanged.
    Bytes changed = Records({Province(static_cast<std::int16_t>(Race::kOrc)), Province(3)});
    changed.insert(changed.end(), copy->end() - 4, copy->end());
    return changed;
  }());
  WriteMaster({Province(1, kGrantsUnit, 40), Province(3)});
  ASSERT_TRUE(LoadProvinceData());
  EXPECT_TRUE(IsProvinceUnitAvailable(Race::kOrc, 40));
  EXPECT_FALSE(IsProvinceUnitAvailable(Race::kDwarf, 40));
  EXPECT_EQ(GetProvinceRecord(0)->bonusKind, kGrantsUnit) << "only the owner comes from the copy";
  EXPECT_EQ(ReadWholeFile(CopyPath())->size(), copy->size()) << "the copy is made only once";
}

TEST_F(ProvinceDataTest, TextLinesFillTheFieldsThatTheirKeysName) {
  // Six records make 5 the highest valid number, so the key ending in 006 points just past the
  // end.
  WriteMaster(std::vector<ProvinceRecord>(6, Province(0)));
  ScratchHome::Write(LanguageFile("Quovane.cfg"),
                     "[CAMP_PROVNAME_005]\tThe Fens of Ask\n"
                     "[CAMP_PROVDESC_  5] Reeds and fog.\n"
                     "[CAMP_SCENVIC2_005]\tHold the causeway.\n"
                     "[CAMP_SCENRUL0_001]\tNo towers.\n"
                     "[CAMP_PROVNAME_006]\tNowhere\n"
                     "[CAMP_SCENVIC3_005]\tNo such scenario\n"
                     "[CAMP_PROVNAME_00x]\tBroken\n");
  ASSERT_TRUE(LoadProvinceData());
  ASSERT_EQ(CountProvinceRecords(), 6);
  // The number at the end of a key is the record index, padded with zeros or blanks, and the digit
  // after SCENVIC or SCENRUL picks the scenario. CAMP_SCENVIC2_005 therefore sets
  // scenarios[2].victory of record 5.
  const ProvinceRecord& fens = *GetProvinceRecord(5);
  EXPECT_EQ(fens.name.View(), "The Fens of Ask");
  EXPECT_EQ(fens.description.View(), "Reeds and fog.");
  EXPECT_EQ(fens.scenarios[2].victory.View(), "Hold the causeway.");
  EXPECT_EQ(fens.scenarios[0].victory.View(), "");
  EXPECT_EQ(GetProvinceRecord(1)->scenarios[0].rules.View(), "No towers.");
  // The key ending in 00x is dropped as a whole. Had its leading zeros been read as 0, this name
  // would now be "Broken".
  EXPECT_EQ(GetProvinceRecord(0)->name.View(), "Old name");
}

TEST_F(ProvinceDataTest, WithoutItsFilesNothingIsKeptAndEveryUnitIsFree) {
  WriteMaster({Province(1, kGrantsUnit, 40)});
  // A successful load comes first so that the failing one has records to clear. Unit 40 is then
  // open to the orcs, because no province is left to grant it.
  ASSERT_TRUE(LoadProvinceData());
  ASSERT_TRUE(DeleteFileByName("Data\\Quovane.prv"));
  EXPECT_FALSE(LoadProvinceData());
  EXPECT_EQ(CountProvinceRecords(), 0);
  EXPECT_TRUE(IsProvinceUnitAvailable(Race::kOrc, 40));
}

}  // namespace
}  // namespace kv
