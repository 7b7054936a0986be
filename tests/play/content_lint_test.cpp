// The installation must have all the content that the code names by number.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "battle/panel/power_up_sheets.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "core/archives/xcr_manager.h"
#include "core/colour_packing.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "core/text/scanning.h"
#include "core/xml/xml_document.h"
#include "data/items/item_powers.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "data/quests/quest_file.h"
#include "data/research/research_costs.h"
#include "data/table_files.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "display/surfaces/bmp_image.h"
#include "heroes/current_hero.h"
#include "heroes/hero_looks.h"
#include "heroes/hero_record.h"
#include "platform/files.h"
#include "support/game_driver.h"

namespace kv {
namespace {

// Named by code that nothing reaches yet. The lint also fails once one of these exists.
const std::set<std::string> kExceptions{};

const std::map<std::string, std::function<bool(int)>> kContentKinds{
    {"TextId", [](int n) { return !GetGameString(TextId{n}).empty(); }},
    {"ControlId",
     [](int n) { return TheInterface().FindControlDefinition(ControlId{n}) != nullptr; }},
    {"SurfaceId", [](int n) { return TheDisplay().EnsureSurfaceLoaded(SurfaceId{n}); }},
    {"ScreenId",
     [](int n) {
       const XciScreen* const screen = TheInterface().GetInterfaceScreen(ScreenId{n});
       return screen != nullptr && !screen->items.empty();
     }},
    {"StringTableId",
     [](int n) {
       const XciStringTable* const table = TheInterface().GetStringTable(StringTableId{n});
       return table != nullptr && !table->empty();
     }},
    // The records that only fill a gap in the numbers have no identifier.
    {"FontId",
     [](int n) {
       const auto* const font = TheDisplay().GetGraphicsConfig().FindBitmapFont(FontId{n});
       return font != nullptr && font->identifier == n;
     }},
    {"CursorId",
     [](int n) {
       const auto* const cursor = TheDisplay().GetGraphicsConfig().FindCursor(CursorId{n});
       return cursor != nullptr && cursor->identifier == n;
     }},
};

// Finds "TextId{12}" and "TextId kName{12}".
std::set<int> NumbersNamed(std::string_view code, std::string_view kind) {
  constexpr std::string_view kNameLetters =
      " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::set<int> numbers;
  for (std::size_t at = code.find(kind); at != code.npos; at = code.find(kind, at + 1)) {
    const std::string_view rest = code.substr(code.find_first_not_of(kNameLetters, at), 12);
    if (rest.starts_with('{') && LeadingInt(rest.substr(1)) > 0) {
      numbers.insert(LeadingInt(rest.substr(1)));
    }
  }
  return numbers;
}

TEST(ContentLint, EverythingThatTheCodeNamesExists) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  std::string code;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(RepositoryFolder() / "src")) {
    code += ReadTextFile(entry.path().native()).value_or("");
  }

  std::set<std::string> missing;
  for (const auto& [kind, exists] : kContentKinds) {
    const std::set<int> numbers = NumbersNamed(code, kind);
    EXPECT_FALSE(numbers.empty()) << kind;
    for (const int number : numbers) {
      if (!exists(number)) missing.insert(kind + " " + std::to_string(number));
    }
  }
  EXPECT_THAT(missing, testing::ContainerEq(kExceptions));
}

// Every portrait that a race offers is a picture that fills the hero screens' portrait boxes.
TEST(ContentLint, EveryPortraitThatARaceOffersIsThere) {
  constexpr Size kPortraitBox{98, 98};
  GameDriver game;
  ASSERT_TRUE(game.Start());
  std::set<std::string> faults;
  for (const Race race : kAllRaces) {
    for (const int portrait : GetRacePortraits(race)) {
      const std::string name = PortraitFileName(portrait);
      const std::optional<Bytes> file = TheArchives().ReadWholeEntry("Portraits.xcr", name);
      const std::optional<PixelBuffer> picture =
          file ? DecodeBmp(*file, PixelFormat::k565) : std::nullopt;
      if (!picture) {
        faults.insert(name + " is missing");
      } else if (picture->Extent() != kPortraitBox) {
        faults.insert(name + " has the wrong size");
      }
    }
  }
  EXPECT_THAT(faults, testing::IsEmpty());
}

// Every place of every race's research list has a picture, big and small, and the big one a dimmed
// copy below it that is darker, as the production list shows what cannot be bought yet.
TEST(ContentLint, EveryRacesResearchListHasAPicture) {
  constexpr int kBig = 90;
  constexpr Size kSmall{32, 50};
  GameDriver game;
  ASSERT_TRUE(game.Start());
  const auto read = [](const std::string& name) -> std::optional<PixelBuffer> {
    const std::optional<Bytes> file = TheArchives().ReadWholeEntry("Graphics.xcr", name);
    return file ? DecodeBmp(*file, PixelFormat::k565) : std::nullopt;
  };
  const auto pixelAt = [](const PixelBuffer& sheet, Point at) {
    return sheet.Pixels()[static_cast<std::size_t>(at.y) * sheet.Extent().width + at.x];
  };
  // Painted: nearly all of the cell is not the colour key, and it is not one flat colour.
  const auto painted = [&](const PixelBuffer& sheet, Rect cell) {
    const Pixel key = PackColor565From8(kMagenta.red, kMagenta.green, kMagenta.blue);
    int covered = 0;
    std::set<Pixel> colours;
    for (int y = cell.y; y < cell.Bottom(); ++y) {
      for (int x = cell.x; x < cell.Right(); ++x) {
        const Pixel pixel = pixelAt(sheet, {x, y});
        covered += pixel != key ? 1 : 0;
        colours.insert(pixel);
      }
    }
    return covered * 10 > cell.width * cell.height * 9 && colours.size() > 20;
  };
  const auto brightness = [&](const PixelBuffer& sheet, Rect cell) {
    long sum = 0;
    for (int y = cell.y; y < cell.Bottom(); ++y) {
      for (int x = cell.x; x < cell.Right(); ++x) {
        const Pixel pixel = pixelAt(sheet, {x, y});
        sum += UnpackRed565(pixel) + UnpackGreen565(pixel) + UnpackBlue5(pixel);
      }
    }
    return sum;
  };
  std::set<std::string> faults;
  for (const Race race : kAllRaces) {
    const int places = static_cast<int>(GetRaceUpgradeList(race).size());
    const std::optional<PixelBuffer> big = read(PowerUpSheetFile(race, false));
    const std::optional<PixelBuffer> small = read(PowerUpSheetFile(race, true));
    if (!big || !small) {
      faults.insert(PowerUpSheetFile(race, false) + " or its small sheet is missing");
      continue;
    }
    if (big->Extent().width < kBig * places || big->Extent().height < 2 * kBig ||
        small->Extent().width < kSmall.width * places || small->Extent().height < kSmall.height) {
      faults.insert(PowerUpSheetFile(race, false) + " is too small for its list");
      continue;
    }
    for (int i = 0; i < places; ++i) {
      const std::string place = PowerUpSheetFile(race, false) + " place " + std::to_string(i);
      const Rect top{kBig * i, 0, kBig, kBig};
      if (!painted(*big, top) || !painted(*small, Rect::At({kSmall.width * i, 0}, kSmall))) {
        faults.insert(place + " has no picture");
      } else if (brightness(*big, top.Moved({0, kBig})) * 5 > brightness(*big, top) * 4) {
        faults.insert(place + " is not dimmed below");
      }
    }
  }
  EXPECT_THAT(faults, testing::IsEmpty());
}

// Codes of units and buildings that the code names, which are no types: chunk tags of saved
// games and scenarios, and the voices that four races' standard heroes speak with.
const std::set<std::string> kCodesThatAreNoTypes{"ARMH", "ARMU", "BLDH", "BLDU",
                                                 "AXH0", "AXH2", "AXH5", "AXH7"};

// Codes of a hero's looks that have no row: the voices that belong to no race, and the Knight
// hero's second figure, whose picture is read from its race's archive by the code alone.
const std::set<std::string> kHeroLooksThatAreNoTypes{"AHH0", "AXH0", "AXH1", "AXH2", "AXH3",
                                                     "AXH4", "AXH5", "AXH6", "AXH7"};

// The ships, which no unit can board: the army table has no room for them.
const std::set<std::string> kShips{"ASFC", "ASFM", "ASFP", "ASWC", "ASWM", "ASWP"};

// The unit and building codes that the code names, as "AHBX"_cc.
std::set<std::string> TypeCodesNamed(std::string_view code) {
  std::set<std::string> codes;
  for (std::size_t at = code.find("\"_cc"); at != code.npos; at = code.find("\"_cc", at + 1)) {
    if (at < 5 || code[at - 5] != '"') continue;
    const std::string text(code.substr(at - 4, 4));
    if (text[0] == 'A' || text[0] == 'B') codes.insert(text);
  }
  return codes;
}

// As the game mounts them, the side files give every row of both tables its type, and every unit
// and building that the code names has its row.
TEST(ContentLint, EveryTypeThatTheCodeNamesHasItsRow) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_GT(LoadArmyTable(), 0);
  ASSERT_GT(LoadBuildingTable(), 0);
  for (int row = 0; row < GetArmyCount() + GetHeroCount(); ++row) {
    EXPECT_NE(GetArmyType(GetArmyCode(row)), nullptr) << GetArmyCode(row).Text();
  }
  for (int row = 0; row < GetBuildingCount(); ++row) {
    EXPECT_NE(GetBuildingType(GetBuildingCode(row)), nullptr) << GetBuildingCode(row).Text();
  }
  std::string code;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(RepositoryFolder() / "src")) {
    code += ReadTextFile(entry.path().native()).value_or("");
  }
  std::set<std::string> missing;
  for (const std::string& text : TypeCodesNamed(code)) {
    const FourCc type = FourCc::FromText(text);
    if (GetArmyType(type) == nullptr && GetBuildingType(type) == nullptr) missing.insert(text);
  }
  std::set<std::string> exceptions = kCodesThatAreNoTypes;
  exceptions.insert(kShips.begin(), kShips.end());
  exceptions.insert(kHeroLooksThatAreNoTypes.begin(), kHeroLooksThatAreNoTypes.end());
  EXPECT_THAT(missing, testing::ContainerEq(exceptions));
  FreeArmyTable();
  FreeBuildingTable();
}

// Every quest site of the rules has quests to offer, each with its title and offer, and a picture
// that fills the quest panel's frame: a site without them only ever says that it has nothing.
TEST(ContentLint, EveryQuestSiteOffersQuestsWithTheirPictures) {
  constexpr Size kPictureFrame{128, 160};
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_GT(LoadBuildingTable(), 0);
  const std::string texts = ReadLanguageText("Quest.cfg").value_or("");
  std::set<std::string> faults;
  int sites = 0;
  for (int row = 0; row < GetBuildingCount(); ++row) {
    if (!IsBuildingSpecialSite(row)) continue;
    ++sites;
    const std::string site = GetBuildingCode(row).Text();
    const std::optional<Bytes> bytes = TheArchives().ReadWholeEntry("Quest.xcr", site + ".dat");
    const std::optional<QuestFile> file =
        bytes ? ParseQuestFile(*bytes, site + ".dat") : std::nullopt;
    if (!file || file->entries.empty()) {
      faults.insert(site + " has no quests");
      continue;
    }
    for (int index = 0; index < std::ssize(file->entries); ++index) {
      const QuestDefinition quest =
          BuildQuestDefinition(file->entries[index].terms, site, index, texts);
      const std::string which = site + " quest " + std::to_string(index);
      if (quest.name.View().empty() || quest.texts[QuestText::kOffer].View().empty()) {
        faults.insert(which + " has no title or offer");
      }
      const std::string picture = quest.setting.code.Text() + ".bmp";
      const std::optional<Bytes> image = TheArchives().ReadWholeEntry("Graphics.xcr", picture);
      const std::optional<PixelBuffer> decoded =
          image ? DecodeBmp(*image, PixelFormat::k565) : std::nullopt;
      if (!decoded || decoded->Extent() != kPictureFrame) {
        faults.insert(which + " has no picture " + picture + " of 128 x 160");
      }
    }
  }
  EXPECT_GT(sites, 0);
  EXPECT_THAT(faults, testing::IsEmpty());
  FreeBuildingTable();
}

// Every race has bands of each quality, of its own kind, and enough of the first two that each side
// of a campaign battle and its two companions can be given a different one.
TEST(ContentLint, EveryRaceHasMercenariesOfEveryQuality) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_GT(LoadArmyTable(), 0);
  ASSERT_TRUE(LoadMercenaryTable());
  std::map<std::pair<Race, int>, int> offers;
  for (int offer = 2; offer <= GetMercenaryCount(); ++offer) {
    const MercenaryRecord& band = GetMercenaryRecord(offer);
    ++offers[{band.race, band.quality}];
    for (const MercenaryUnits& units : band.units) {
      EXPECT_NE(GetArmyType(units.code), nullptr) << band.name;
    }
  }
  std::map<int, int> byQuality;
  for (const Race race : kAllRaces) {
    for (int quality = 0; quality < 3; ++quality) {
      const int count = offers[std::pair(race, quality)];
      EXPECT_GT(count, 0) << ToIndex(race) << " " << quality;
      byQuality[quality] += count;
    }
  }
  constexpr int kCompanions = 2;
  EXPECT_GT(byQuality[0], kSideCount + kCompanions);
  EXPECT_GT(byQuality[1], kSideCount + kCompanions);
  FreeArmyTable();
}

// The words that the item file may give a power, as the loader knows them.
constexpr auto kPowerKeywords = std::to_array<std::string_view>({"combat",
                                                                 "speed",
                                                                 "resistance",
                                                                 "morale",
                                                                 "command",
                                                                 "discount",
                                                                 "none",
                                                                 "armor",
                                                                 "critical hit",
                                                                 "spell casting",
                                                                 "spell range",
                                                                 "mana regen",
                                                                 "assassin",
                                                                 "mana discount",
                                                                 "life regen",
                                                                 "vision",
                                                                 "speed attack",
                                                                 "slow attack",
                                                                 "slow",
                                                                 "immunity disease",
                                                                 "immunity poison",
                                                                 "vampirism",
                                                                 "fire resistance",
                                                                 "magic resistance",
                                                                 "cold resistance",
                                                                 "electricity resistance",
                                                                 "piercing",
                                                                 "slashing",
                                                                 "crushing",
                                                                 "fire",
                                                                 "ice",
                                                                 "electricity",
                                                                 "magic",
                                                                 "spell failure",
                                                                 "cast spell",
                                                                 "hero skill"});

// The shipped items: every one is named, described and worn somewhere, every power that the file
// can name is given by some item or set, and shops and treasure can draw from every class.
TEST(ContentLint, TheItemsUseEveryPowerAndFillEveryClass) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(LoadItemsXml());
  ASSERT_GE(GetItemCount(), 120);
  std::set<EffectKind> given;
  std::set<std::string> names;
  std::map<ItemRarity, int> byRarity;
  for (int item = 1; item <= GetItemCount(); ++item) {
    const ItemRecord& record = GetItemRecord(item);
    SCOPED_TRACE(record.name);
    EXPECT_NE(record.name, "unnamed");
    EXPECT_TRUE(names.insert(record.name).second) << "named twice";
    EXPECT_FALSE(record.description.empty());
    EXPECT_TRUE(record.iconRow >= 0 && record.iconRow <= 10) << "worn nowhere";
    EXPECT_GT(record.powerCount, 0);
    EXPECT_GT(record.value, 1);
    for (int power = 0; power < record.powerCount; ++power) {
      const ItemPower& made = record.powers[power];
      EXPECT_NE(made.kind, EffectKind::kEmpty) << power;
      if (made.kind != EffectKind::kNone) {
        EXPECT_FALSE(made.text.empty()) << power;
      }
      given.insert(made.kind);
    }
    ++byRarity[record.rarity];
  }
  ASSERT_GT(GetItemSetCount(), 0);
  for (int set = 0; set < GetItemSetCount(); ++set) {
    const ItemSet& worn = GetItemSet(set);
    EXPECT_GE(worn.items.size(), 3u) << worn.name;
    EXPECT_FALSE(worn.power.text.empty()) << worn.name;
    given.insert(worn.power.kind);
    for (const int item : worn.items) EXPECT_EQ(FindItemSetOfItem(item), set) << worn.name;
  }
  for (const std::string_view keyword : kPowerKeywords) {
    const std::optional<EffectKind> kind = FindPowerKind(keyword);
    ASSERT_TRUE(kind.has_value()) << keyword;
    EXPECT_TRUE(given.contains(*kind)) << keyword << " is given by nothing";
  }
  for (const ItemRarity rarity : {ItemRarity::kCursed, ItemRarity::kMinor, ItemRarity::kLesser,
                                  ItemRarity::kGreater, ItemRarity::kArtifact, ItemRarity::kSet}) {
    EXPECT_GT(byRarity[rarity], 0) << static_cast<int>(rarity);
  }
  // The computer's heroes are sometimes given one of these as their special thing.
  for (const int special : {7, 8, 9, 15}) {
    EXPECT_EQ(GetItemRecord(special).rarity, ItemRarity::kArtifact) << special;
  }
  SetItemTable({});
}

// A place's menu is narrow in English however long its captions, so every action and every way
// has to fit the row button of the narrow menu.
TEST(ContentLint, EveryCampaignCaptionFitsItsMenuRow) {
  constexpr FontId kCaptionFont{27};
  constexpr int kRowWidth = 163;
  GameDriver game;
  ASSERT_TRUE(game.Start());
  SetCurrentHero(HeroRecord{.fileName = "Reader", .name = "Reader", .race = Race::kKnight});
  SetCampaignHeroName("Reader");
  ASSERT_TRUE(StartNewCampaign());
  std::vector<std::string> captions;
  for (const CampaignAction& action : TheCampaign().actions) captions.push_back(action.name);
  for (const CampaignLocation& place : TheCampaign().locations) {
    for (const CampaignLink& link : place.links) captions.push_back(link.text);
  }
  ASSERT_FALSE(captions.empty());
  for (const std::string& caption : captions) {
    EXPECT_LE(TheDisplay().MeasureTextWidth(kCaptionFont, caption), kRowWidth) << caption;
  }
  SetCampaignHeroName("");
  ClearCampaignState();
  SetCurrentHero({});
}

TEST(ContentLint, EveryTipFitsItsFiveRows) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  XmlDocument tips;
  tips.SetXmlDocumentFile(LanguageFile("TipOfTheDay.xml"));
  ASSERT_TRUE(tips.LoadXmlDocument());
  for (const XmlElement* const tip : tips.FindXmlElement("Tips")->Children()) {
    EXPECT_EQ(FormatWrappedText({*GetXmlElementText(tip)}, FontId{23}, 280)[5], "");
  }
}

}  // namespace
}  // namespace kv
