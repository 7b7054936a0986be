// The installation must have all the content that the code names by number.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/text/game_text.h"
#include "core/text/language.h"
#include "core/text/scanning.h"
#include "core/xml/xml_document.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "platform/files.h"
#include "support/game_driver.h"

namespace kv {
namespace {

// Named by code that nothing reaches yet. The lint also fails once one of these exists.
const std::set<std::string> kExceptions{
    "SurfaceId 102",  // The battle's icon sheet.
    "SurfaceId 321",  // The small marks over units.
    "SurfaceId 392",  // The command panel's page of combat details.
    // The minimap's layers and marks.
    "SurfaceId 94",
    "SurfaceId 95",
    "SurfaceId 96",
    "SurfaceId 97",
    "SurfaceId 98",
    "SurfaceId 105",
    "SurfaceId 106",
    "SurfaceId 107",
    "SurfaceId 282",
};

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
