/*
 * Feeds small item and mercenary XML files through the loaders and reads them back as records,
 * power texts, set links and random draws. A reading test writes its archive, loads it and only
 * then asks by number, because the lookups read tables that live outside the fixture. Items and
 * mercenaries are numbered from 1, sets from 0. The test of weighted item draws fills the item
 * table directly, so that its weights and rarities are exact.
 */
#include "data/items/item_table.h"

#include <map>

#include "core/text/game_text.h"
#include "data/mercenaries.h"
#include "installation_fixture.h"

namespace kv {
namespace {

class ItemTableTest : public InstallationTest {
 protected:
  // The tables and texts outlive a test, so they are emptied here; the next test would otherwise
  // start with this one's items.
  ~ItemTableTest() override {
    SetItemTable({});
    SetMercenaryTable({});
    FreeGameTexts();
  }

  // Passes the loader's own result on, so that a test can also expect a failure.
  static bool LoadItems(std::string_view xml) {
    WriteLanguageArchive("Items.xcr", {"Items.xml", xml});
    return LoadItemsXml();
  }

  // Tallies 4000 draws by the number drawn. A number that never comes up has no key, so a match on
  // the whole map also shows which entries stayed out.
  static std::map<int, int> CountDraws(const auto& draw) {
    std::map<int, int> counts;
    for (int n = 0; n < 4000; ++n) ++counts[draw()];
    return counts;
  }
};

TEST_F(ItemTableTest, ReadsItemsAndSets) {
  // The power texts are made from these formats, so they are loaded ahead of the items.
  ScratchHome::Write(LanguageFile(kGameTextFile),
                     "700\n[0437] %d%% faster\n[0474] Illusion %d\n[0692] %d is %.2f off\n");
  ASSERT_TRUE(LoadGameTexts());
  // The first item is bare to show the defaults. The ring has one power more than its three
  // places, and the set names an item that does not exist.
  ASSERT_TRUE(LoadItems(R"(<Items><Item/>
      <Item><Name>Ring</Name><Image iconrow="5" iconcol="2"/>
        <Data value="40" set="7" rarity="3" level="artifact"/>
        <Power id="0" type="Speed Attack" data="2"/><Power id="1" type="discount" data="10"/>
        <Power id="2" type="hero skill" data="13" level="4"/><Power id="3" type="combat"/></Item>
      </Items>
      <Sets><Set><Name>Regalia</Name><Power type="armor" data="5">Sturdy</Power>
        <Item id="2"/><Item id="300"/></Set></Sets>)"));

  ASSERT_EQ(GetItemCount(), 2);
  EXPECT_EQ(std::tuple(GetItemName(1), GetItemValue(1)), std::tuple("unnamed", 1));
  const ItemRecord& ring = GetItemRecord(2);
  // The weight of 3 comes from the rarity attribute; the rarity of the record comes from the level
  // attribute instead.
  EXPECT_EQ(std::tuple(ring.iconRow, ring.iconColumn, ring.value, ring.weight, ring.powerCount),
            std::tuple(5, 2, 40, 3, 3));
  EXPECT_EQ(ring.rarity, ItemRarity::kArtifact);
  EXPECT_EQ(ring.powers[0].text, "20% faster");
  // The 16.67 equals 100 - 100 / 1.2: a discount divides the price rather than subtracting from
  // it.
  EXPECT_EQ(ring.powers[1].text, "10 is 16.67 off");
  EXPECT_EQ(ring.powers[2].text, "Illusion 4");
  // For a hero skill the data number says which skill, so 13 finds level 4 and 14 finds nothing.
  EXPECT_EQ(GetItemEffectLevel(2, EffectKind::kHeroSkill, 13), 4);
  EXPECT_EQ(GetItemEffectLevel(2, EffectKind::kHeroSkill, 14), 0);

  // The file gave the ring set 7, but its place in the list of sets decides: set 0 is stored in
  // the item as 1.
  EXPECT_EQ(ring.setNumber, 1);
  EXPECT_EQ(FindItemSetOfItem(2), 0);
  EXPECT_EQ(GetItemSet(0).items, std::vector{2});
  EXPECT_EQ(GetItemSet(0).power.text, "Sturdy");
  EXPECT_EQ(GetItemSetEffectKind(0), EffectKind::kArmour);
  EXPECT_EQ(GetItemEffectKind(99, 7), EffectKind::kEmpty);
  ExpectLogged("Ring cannot have a power 3");
  ExpectLogged("unknown item 300");
}

TEST_F(ItemTableTest, AMalformedOrOversizedFileIsLogged) {
  std::string many = "<Items>";
  // Runs to kMaxItems inclusive, which makes one item more than the table holds. The load still
  // succeeds without it.
  for (int n = 0; n <= kMaxItems; ++n) many += "<Item/>";
  EXPECT_TRUE(LoadItems(many + "</Items>"));
  EXPECT_EQ(GetItemCount(), kMaxItems);
  ExpectLogged("Items.xml: no room");

  // A malformed file also clears the full table left by the load above.
  EXPECT_FALSE(LoadItems("<Items><Item/></Oops>"));
  EXPECT_EQ(GetItemCount(), 0);
  ExpectLogged("Items.xml is malformed");
  EXPECT_FALSE(LoadMercenaryTable());
  ExpectLogged("Cannot read Mercenaries.xml");
}

TEST_F(ItemTableTest, DrawsByWeightAmongTheAllowed) {
  using enum ItemRarity;
  using testing::_, testing::AllOf, testing::ElementsAre, testing::Gt, testing::Lt, testing::Pair;
  // Item numbers are positions plus one: the cursed item is 1 and the set item is 6.
  SetItemTable({.items = {{.weight = 9, .rarity = kCursed},
                          {.weight = 1, .rarity = kMinor},
                          {.weight = -5, .rarity = kMinor},
                          {.weight = 3, .rarity = kLesser},
                          {.weight = 4, .rarity = kGreater},
                          {.weight = 1, .rarity = kSet}}});
  // Weights 1 and 3 remain, so item 2 should come up in about 1000 of 4000 draws. The negative
  // weight is never drawn, nor is the cursed item for all its weight of 9.
  EXPECT_THAT(CountDraws([] { return RollRandomItem(false, false).item; }),
              ElementsAre(Pair(2, AllOf(Gt(800), Lt(1200))), Pair(4, _)));
  // By weight alone item 6 would have one draw in nine, about 444; the bound of 100 demands that
  // set items be much rarer.
  EXPECT_THAT(CountDraws([] { return RollRandomItem(true, true).item; }),
              ElementsAre(Pair(2, _), Pair(4, _), Pair(5, _), Pair(6, Lt(100))));
  // No artifact is in the table, and the answer is then item 1.
  EXPECT_EQ(PickRandomItem({.artifact = true}), 1);
}

TEST_F(ItemTableTest, ReadsAndDrawsMercenaries) {
  // Bones lists four units where three are kept, and race 16 does not exist.
  WriteLanguageArchive("Mercenaries.xcr", {"Mercenaries.xml", R"(<Mercenaries>
      <Mercenary rarity="5" quality="3"/>
      <Mercenary cost="120" rarity="1" race="2" quality="1"><Name>Bones</Name>
        <Unit id="AUI" number="4" level="2" name="Rattle">Four of them</Unit>
        <Unit id="AUJX"/><Unit id="AUKX"/><Unit id="AULX"/></Mercenary>
      <Mercenary rarity="1" race="5"/>
      <Mercenary rarity="9" race="16"><Name>Nobody</Name></Mercenary></Mercenaries>)"});
  ASSERT_TRUE(LoadMercenaryTable());
  const MercenaryRecord& bones = GetMercenaryRecord(2);
  EXPECT_EQ(std::tuple(bones.name, bones.cost, bones.units.size()), std::tuple("Bones", 120, 3u));
  const MercenaryUnits& first = bones.units.at(0);
  EXPECT_EQ(std::tuple(first.code.Text(), first.count, first.level, first.name, first.text),
            std::tuple("AUI", 4, 2, "Rattle", "Four of them"));

  // Race::kNone asks for no particular race, so records of races 2 and 5 both come up.
  EXPECT_THAT(CountDraws([] {
                return PickRandomMercenary({true, true, true}, Race::kNone);
              }),
              testing::ElementsAre(testing::Key(2), testing::Key(3)));
  EXPECT_EQ(PickRandomMercenary({true, true, true}, Race::kOrc), 3);
  // With the first flag off no orc record qualifies, and record 1 is the fallback.
  EXPECT_EQ(PickRandomMercenary({false, true, true}, Race::kOrc), 1);
  ExpectLogged("Nobody is of no known race");
}

}  // namespace
}  // namespace kv
